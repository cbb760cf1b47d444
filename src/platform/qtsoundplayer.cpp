#include "qtsoundplayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(std::function<void()> beep, QObject *parent)
    : QObject(parent)
    , m_effect(new QSoundEffect(this))
    , m_beep(beep ? std::move(beep) : std::function<void()>(&QApplication::beep))
{
    connect(m_effect, &QSoundEffect::statusChanged, this, &QtSoundPlayer::onStatusChanged);
}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const QString &wavFile)
{
    m_effect->stop();
    if (wavFile.isEmpty() || !QFileInfo(wavFile).isFile()) {
        m_beep();
        return;
    }

    const QUrl source = QUrl::fromLocalFile(QFileInfo(wavFile).absoluteFilePath());
    // Setting the same source again does not reload it; a file that failed before may have been replaced
    // since, and only a reload reports its status again.
    if (source == m_effect->source() && m_effect->status() == QSoundEffect::Error)
        m_effect->setSource(QUrl());
    m_effect->setSource(source);
    // Plays once loading has finished; loading happens off the caller's thread.
    m_effect->play();
}

void QtSoundPlayer::onStatusChanged()
{
    if (m_effect->status() == QSoundEffect::Error)
        m_beep();
}

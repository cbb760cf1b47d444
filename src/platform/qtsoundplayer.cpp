#include "platform/qtsoundplayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(std::function<void()> beep, QObject *parent)
    : QObject(parent)
    , m_beep(beep ? std::move(beep) : std::function<void()>(&QApplication::beep))
{ }

QtSoundPlayer::~QtSoundPlayer() = default;

QSoundEffect *QtSoundPlayer::effect()
{
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        connect(m_effect, &QSoundEffect::statusChanged, this, &QtSoundPlayer::onStatusChanged);
    }
    return m_effect;
}

void QtSoundPlayer::play(const QString &wavFile)
{
    if (m_effect)
        m_effect->stop();
    if (wavFile.isEmpty() || !QFileInfo(wavFile).isFile()) {
        m_beep();
        return;
    }
    effect();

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

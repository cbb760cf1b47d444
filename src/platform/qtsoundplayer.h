#pragma once

#include "platform/soundplayer.h"

#include <QObject>
#include <functional>

class QSoundEffect;

/// Plays WAV files through one QSoundEffect shared by the whole program, so a new sound cuts off the
/// one still playing, as the chime and the reminder sound expect.
class QtSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    /// `beep` replaces the desktop's beep (QApplication::beep) for a file that cannot be played.
    explicit QtSoundPlayer(std::function<void()> beep = {}, QObject *parent = nullptr);
    ~QtSoundPlayer() override;

    void play(const QString &wavFile) override;

private:
    QSoundEffect *effect();
    void onStatusChanged();

    // Made on the first sound: opening the audio device costs memory and threads the clock does not
    // need between chimes.
    QSoundEffect *m_effect = nullptr;
    std::function<void()> m_beep;
};

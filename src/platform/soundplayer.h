#pragma once

#include <QString>

/// Asynchronous playback of WAV files; a new sound cuts off the one still playing.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    /// Returns at once. A missing or unplayable file gives the desktop's beep.
    virtual void play(const QString &wavFile) = 0;
};

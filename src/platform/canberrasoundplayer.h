#pragma once

#include "platform/soundplayer.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

struct ca_context;

/// Plays WAV files through the desktop's event-sound library (libcanberra), which hands them to the sound
/// server. The library is loaded for a sound and let go of a while after the last one ended: a clock
/// chimes once an hour, and in between it keeps no connection to the sound server and none of the
/// library's own code. (The sound server's client library, once loaded, cannot be unloaded.) One sound
/// plays at a time: a new sound cuts off the one still playing.
class CanberraSoundPlayer : public QObject, public SoundPlayer
{
    Q_OBJECT
public:
    /// `beep` replaces the desktop's beep (QApplication::beep) for a file that cannot be played;
    /// `library` is the shared library to load.
    explicit CanberraSoundPlayer(std::function<void()> beep = {},
        QString library = QStringLiteral("libcanberra.so.0"), QObject *parent = nullptr);
    ~CanberraSoundPlayer() override;

    void play(const QString &wavFile) override;
    /// How long after the last sound ended the library is let go of.
    void setReleaseDelay(std::chrono::milliseconds delay);

private:
    struct Library;
    bool open();
    void finished(quint32 id, int error);
    void release();
    void unload();
    static void onFinished(ca_context *context, quint32 id, int error, void *player);

    std::function<void()> m_beep;
    QString m_libraryName;
    Library *m_library = nullptr;
    bool m_openFailed = false;
    ca_context *m_context = nullptr;
    // The id of the sound playing now, 0 for none, and the last id given out.
    quint32 m_playing = 0;
    quint32 m_lastId = 0;
    QTimer m_releaseTimer;
};

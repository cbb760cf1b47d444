#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

/// The program's icon in the notification area.
///
/// It shows from construction to destruction and has no tooltip. Releasing the right mouse button over it
/// asks for the clock menu; left clicks do nothing. While a reminder waits it can be animated through the
/// ringing frames, one per second. Without a notification area it stays quiet and works all the same, and
/// shows once one appears where the platform reports that.
class ClockTrayIcon : public QObject
{
    Q_OBJECT

public:
    /// Time each ringing frame stays on.
    static constexpr int FrameInterval = 1000;

    /// An icon with the frames of ImageList1().
    explicit ClockTrayIcon(QObject *parent = nullptr);
    /// An icon with the given frames; frame 0 is the resting picture, the others are cycled when animated.
    explicit ClockTrayIcon(const QList<QIcon> &frames, QObject *parent = nullptr);

    bool isAnimated() const { return m_animated; }
    int currentFrame() const { return m_frame; }
    int frameCount() const { return int(m_frames.size()); }
    /// The icon that is shown now.
    QIcon currentIcon() const;
    QSystemTrayIcon *systemTrayIcon() const { return m_tray; }
    /// The timer that steps the frames while animated.
    const QTimer *frameTimer() const { return m_timer; }

public slots:
    /// On: the ringing frames follow one another every FrameInterval, starting at once with frame 1.
    /// Off: back to the resting frame 0.
    void setAnimated(bool on);
    /// Shows the next ringing frame (after the last comes frame 1 again); nothing while not animated.
    void advanceFrame();
    /// What the notification area reported; the context reason asks for the menu at the pointer.
    void handleActivation(QSystemTrayIcon::ActivationReason reason);

signals:
    /// The menu should open at `globalPos`, the pointer's position.
    void menuRequested(const QPoint &globalPos);

private:
    void showFrame(int index);

    QSystemTrayIcon *m_tray = nullptr;
    QList<QIcon> m_frames;
    QTimer *m_timer = nullptr;
    int m_frame = 0;
    bool m_animated = false;
};

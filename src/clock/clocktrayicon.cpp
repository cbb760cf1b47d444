/*
 * Wraps a QSystemTrayIcon with a list of frames and a timer that steps through them while
 * animated. showFrame is the one place that sets the shown icon and remembers its index.
 */
#include "clock/clocktrayicon.h"

#include "clock/trayimages.h"

#include <QCursor>

ClockTrayIcon::ClockTrayIcon(QObject *parent)
    : ClockTrayIcon(ImageList1(), parent)
{ }

ClockTrayIcon::ClockTrayIcon(const QList<QIcon> &frames, QObject *parent)
    : QObject(parent)
    , m_tray(new QSystemTrayIcon(this))
    , m_frames(frames)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(FrameInterval);
    connect(m_timer, &QTimer::timeout, this, &ClockTrayIcon::advanceFrame);
    connect(m_tray, &QSystemTrayIcon::activated, this, &ClockTrayIcon::handleActivation);
    showFrame(0);
    // Shown even when no notification area is there yet: where the platform can tell, the icon moves in
    // when one appears.
    m_tray->show();
}

QIcon ClockTrayIcon::currentIcon() const
{
    return m_frames.value(m_frame);
}

void ClockTrayIcon::setAnimated(bool on)
{
    if (on == m_animated)
        return;
    m_animated = on;
    if (on) {
        m_timer->start();
        advanceFrame();
    } else {
        m_timer->stop();
        showFrame(0);
    }
}

void ClockTrayIcon::advanceFrame()
{
    // Frame 0 is left out of the cycle. With 4 frames and frame 3 shown, 3 % 3 + 1 gives frame 1.
    // With one frame or none, nothing changes.
    const int ringingFrames = frameCount() - 1;
    if (!m_animated || ringingFrames < 1)
        return;
    showFrame(m_frame % ringingFrames + 1);
}

void ClockTrayIcon::handleActivation(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Context)
        emit menuRequested(QCursor::pos());
}

void ClockTrayIcon::showFrame(int index)
{
    m_frame = index;
    // An index past the list is remembered without changing the icon, and currentIcon then returns
    // an empty QIcon.
    if (index < m_frames.size())
        m_tray->setIcon(m_frames.at(index));
}

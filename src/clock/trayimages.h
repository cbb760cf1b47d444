#pragma once

#include <QIcon>
#include <QList>

/// The notification-area icon's pictures: frame 0 is the resting clock face, the frames after it are the
/// ringing alarm clock the planner cycles through while a reminder waits.
///
/// Every frame holds one pixmap per tray size (16, 22, 24, 32, 48 and 64 pixels), each drawn for its size.
QList<QIcon> ImageList1();

namespace TrayImages {
/// The pixel sizes each frame is drawn at.
QList<int> sizes();
/// Number of ringing frames after the resting frame.
constexpr int RingingFrameCount = 4;
/// One frame at one size; frame 0 is the resting face, 1..RingingFrameCount the ringing clock.
QPixmap frame(int index, int size);
} // namespace TrayImages

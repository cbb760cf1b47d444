#pragma once

#include <QString>

class QColor;
class QEvent;
class QMouseEvent;
class QPainter;
class QWidget;

/// The title bar of a window that draws the clock family's skinned frame itself: the frame with its caption,
/// the close button's hover and click, and a drag on the bar that moves the window through the window
/// manager. The window forwards its paint and mouse events.
class SkinnedTitleBar
{
public:
    explicit SkinnedTitleBar(QWidget &window);

    void paint(QPainter &painter, const QColor &frameColor, const QString &caption) const;
    /// True when the press was the title bar's (the close button, or the start of a move).
    bool mousePress(QMouseEvent *event);
    /// True when the release ended a press on the close button; a release over it closes the window.
    bool mouseRelease(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void leave();

private:
    QWidget &m_window;
    bool m_closeHovered = false;
    bool m_closePressed = false;
};

/*
 * Runs the skinned title bar of a window that forwards its paint and mouse events here. paint()
 * draws the frame with the close button lit by the hover state that mouseMove() and leave() keep.
 * A left press on the bar either arms the close button or starts a system move. mouseRelease()
 * closes the window only when the armed press ends over the button.
 */
#include "appearance/skinnedtitlebar.h"

#include "appearance/clockappearance.h"
#include "appearance/facepainting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

SkinnedTitleBar::SkinnedTitleBar(QWidget &window)
    : m_window(window)
{ }

void SkinnedTitleBar::paint(QPainter &painter, const QColor &frameColor, const QString &caption) const
{
    FacePainting::drawSkinnedFrame(painter, m_window.rect(), frameColor, true, caption, m_closeHovered);
}

bool SkinnedTitleBar::mousePress(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Only left presses within the top 1 + TitleBarHeight rows belong to the bar; any other press
    // returns false and is left to the window.
    if (event->button() != Qt::LeftButton || at.y() >= 1 + TitleBarHeight)
        return false;
    if (FacePainting::closeButtonRect(m_window.rect()).contains(at)) {
        m_closePressed = true;
        return true;
    }
    // A window without a native handle yet cannot be moved, but the press is still taken as the
    // bar's.
    if (QWindow *handle = m_window.windowHandle())
        handle->startSystemMove();
    return true;
}

bool SkinnedTitleBar::mouseRelease(QMouseEvent *event)
{
    if (!m_closePressed || event->button() != Qt::LeftButton)
        return false;
    m_closePressed = false;
    if (FacePainting::closeButtonRect(m_window.rect()).contains(event->position().toPoint()))
        m_window.close();
    return true;
}

void SkinnedTitleBar::mouseMove(QMouseEvent *event)
{
    const QRect button = FacePainting::closeButtonRect(m_window.rect());
    const bool hovered = button.contains(event->position().toPoint());
    if (hovered != m_closeHovered) {
        m_closeHovered = hovered;
        // Only the button grown by 2 pixels on each side is repainted, not the whole window, and
        // only when the hover state flips.
        m_window.update(button.adjusted(-2, -2, 2, 2));
    }
}

void SkinnedTitleBar::leave()
{
    if (m_closeHovered) {
        m_closeHovered = false;
        m_window.update(FacePainting::closeButtonRect(m_window.rect()).adjusted(-2, -2, 2, 2));
    }
}

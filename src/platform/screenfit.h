#pragma once

#include <QObject>
#include <QRect>

class QWidget;

/// Keeps a window inside the available area of its screen (the screen less the panels) each time it is
/// shown: it shrinks to fit where its minimum size allows, and is moved so that it lies whole on the screen.
/// A window larger than the area even at its minimum keeps its top-left corner on the screen.
class ScreenFit : public QObject
{
public:
    /// Fits `window` at each showing from now on; the fitter lives as long as the window.
    static void keepOnScreen(QWidget *window);

    /// Where a window at `geometry` goes within `available`, no smaller than `minimum`.
    static QRect fitted(const QRect &geometry, const QSize &minimum, const QRect &available);

    /// Where a window of `size` goes beside the window at `anchor` without covering it: at its right edge,
    /// else below it, else above it, shifted sideways to stay within `available`; at the right edge when
    /// none of these has room.
    static QPoint beside(const QRect &anchor, const QSize &size, const QRect &available);

    /// Where the window at `anchor` goes so that a window of `size` finds room beside it (see beside()):
    /// where it is when there is room already or the two cannot lie side by side within `available`,
    /// else moved as little as it takes for both to lie there side by side.
    static QPoint makeRoomBeside(const QRect &anchor, const QSize &size, const QRect &available);

    /// Fits the window now.
    static void fit(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScreenFit(QWidget *window);

    QWidget *m_window;
};

#pragma once

#include "appearance/clockappearance.h"

#include <QRect>
#include <QTextLayout>

class QColor;
class QFont;
class QPainter;

/// The time text centred in a rectangle, laid out once. The clock draws a new text every second, and a
/// styled text is drawn in up to three layers: its bounds and every layer come from this one layout, so
/// the text is shaped once a tick instead of once for each of them.
class FaceText
{
public:
    FaceText(const QRect &rect, const QString &text, const QFont &font);

    /// The area draw() may paint, its style's offsets and shadow included.
    QRect bounds() const;
    /// The area where this text's drawing may differ from `before`'s. Where the two differ only from
    /// some glyph on, with the glyphs before it in the same places, that is the area from the leftmost
    /// ink of the differing glyphs on; otherwise both texts' bounds.
    QRect changedFrom(const FaceText &before) const;
    void draw(QPainter &painter, const QColor &color, TextStyle style) const;

private:
    void drawLayer(QPainter &painter, const QPointF &offset, const QColor &color) const;
    void drawLine(QPainter &painter, const QPointF &offset) const;
    void drawSoftShadow(QPainter &painter, const QPoint &offset, const QColor &color) const;

    QRect m_rect;
    QTextLayout m_layout;
    // The line's box, centred in m_rect as Qt centres a single line of text.
    QRectF m_box;
    int m_reach = 0;
};

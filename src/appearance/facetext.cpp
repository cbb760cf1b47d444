/*
 * Lays out one string once, as a single unwrapped line centred in a rectangle, and serves bounds,
 * repaint areas and drawing from that one layout. The constructor flattens line breaks, shapes the
 * line, centres its box and fixes a reach margin for offsets and shadow. changedFrom() compares
 * the glyph runs of two texts to narrow the repaint area. draw() paints the style's layers first
 * and the text colour last, each through drawLine(), which clips only when the text overflows its
 * rectangle.
 */
#include "appearance/facetext.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLine>

#include <limits>

namespace {

// A small separable box blur of the alpha channel, run twice, which is close enough to a Gaussian for a
// shadow.
void blurAlpha(QImage &image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    // One buffer of max(w, h) serves both the row pass and the column pass.
    QVector<int> line(qMax(w, h));
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            // The row is copied out first because it is overwritten in place while its neighbours
            // are still being read.
            for (int x = 0; x < w; ++x)
                line[x] = qAlpha(row[x]);
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += line[qBound(0, x + k, w - 1)];
                // Each alpha becomes the mean of 2r+1 neighbours, with the edge pixel repeated
                // past the border; with radius 1, alphas 0, 255, 0 give 85 in the middle. The
                // colour is left black, and drawSoftShadow tints it afterwards.
                row[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = qAlpha(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
            for (int y = 0; y < h; ++y) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += line[qBound(0, y + k, h - 1)];
                reinterpret_cast<QRgb *>(image.scanLine(y))[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
            }
        }
    }
}

} // namespace

FaceText::FaceText(const QRect &rect, const QString &text, const QFont &font)
    : m_rect(rect)
    , m_layout(text, font)
{
    // With empty text m_box stays null, so bounds() is empty and draw() paints nothing.
    if (text.isEmpty())
        return;
    // One line that never wraps: line breaks in a user's format show as spaces.
    QString line = text;
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator)
            c = u' ';
    }
    m_layout.setText(line);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine textLine = m_layout.createLine();
    textLine.setLineWidth(0x01000000);
    textLine.setPosition(QPointF(0, 0));
    m_layout.endLayout();

    const QSizeF size(textLine.naturalTextWidth(), textLine.height());
    // Centring example: a 100-pixel-wide rect and 40-pixel-wide text put the box 30 pixels in.
    m_box = QRectF(
        QPointF(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2),
        size);
    // The shadow's blur margin and offset, the widest reach of any style; italics may lean a little further.
    m_reach = 6 + QFontMetrics(font).averageCharWidth() / 2;
}

QRect FaceText::bounds() const
{
    if (m_box.isNull())
        return QRect();
    return m_box.toAlignedRect().adjusted(-m_reach, -m_reach, m_reach, m_reach);
}

QRect FaceText::changedFrom(const FaceText &before) const
{
    const QRect both = bounds() | before.bounds();
    // A moved rectangle, box or reach shifts every glyph, so no prefix can be kept.
    if (m_rect != before.m_rect || m_box != before.m_box || m_reach != before.m_reach)
        return both;
    // Text in one font only: a fallback font for some characters makes runs whose glyphs are not
    // compared here.
    const QList<QGlyphRun> nowRuns = m_layout.glyphRuns();
    const QList<QGlyphRun> thenRuns = before.m_layout.glyphRuns();
    if (nowRuns.size() != 1 || thenRuns.size() != 1
        || nowRuns.front().rawFont() != thenRuns.front().rawFont())
        return both;
    const QGlyphRun &now = nowRuns.front();
    const QGlyphRun &then = thenRuns.front();
    const QList<quint32> nowGlyphs = now.glyphIndexes();
    const QList<quint32> thenGlyphs = then.glyphIndexes();
    const QList<QPointF> nowPositions = now.positions();
    const QList<QPointF> thenPositions = then.positions();
    // Counts the leading glyphs that match in both index and position.
    qsizetype same = 0;
    while (same < nowGlyphs.size() && same < thenGlyphs.size() && nowGlyphs[same] == thenGlyphs[same]
        && nowPositions[same] == thenPositions[same])
        ++same;
    if (same == nowGlyphs.size() && same == thenGlyphs.size())
        return QRect();
    // Ink may reach left of a glyph's origin; the style's layers and shadow reach further still.
    qreal left = std::numeric_limits<qreal>::max();
    auto reachLeft = [&left](const QGlyphRun &run, const QList<quint32> &glyphs,
                         const QList<QPointF> &positions, qsizetype from) {
        const QRawFont font = run.rawFont();
        for (qsizetype i = from; i < glyphs.size(); ++i)
            left = qMin(left, positions[i].x() + qMin(0.0, font.boundingRect(glyphs[i]).left()));
    };
    reachLeft(now, nowGlyphs, nowPositions, same);
    reachLeft(then, thenGlyphs, thenPositions, same);
    QRect changed = both;
    // Glyph positions are relative to the layout origin drawn at m_box's top left. Example:
    // "12:34:59" becoming "12:35:00" keeps the glyphs up to the first differing digit, and the
    // area starts at that digit's leftmost ink minus the reach. The top, bottom and right edges
    // stay those of both bounds.
    changed.setLeft(qMax(both.left(), qFloor(m_box.x() + left) - m_reach));
    return changed;
}

void FaceText::draw(QPainter &painter, const QColor &color, TextStyle style) const
{
    if (m_box.isNull())
        return;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QColor highlight(255, 255, 255);
    const QColor shadow(0, 0, 0, 120);
    // Style layers go first so the text colour is painted on top of them.
    switch (style) {
    case TextStyle::Normal:
        break;
    case TextStyle::Raised:
        drawLayer(painter, QPointF(-1, -1), highlight);
        drawLayer(painter, QPointF(1, 1), shadow);
        break;
    case TextStyle::Recessed:
        drawLayer(painter, QPointF(-1, -1), shadow);
        drawLayer(painter, QPointF(1, 1), highlight);
        break;
    case TextStyle::Shadowed:
        drawSoftShadow(painter, QPoint(2, 2), QColor(0, 0, 0, 150));
        break;
    }
    drawLayer(painter, QPointF(0, 0), color);
    painter.restore();
}

void FaceText::drawLayer(QPainter &painter, const QPointF &offset, const QColor &color) const
{
    painter.setPen(color);
    drawLine(painter, offset);
}

void FaceText::drawLine(QPainter &painter, const QPointF &offset) const
{
    // A text wider or taller than its rectangle is cut at the rectangle's edges.
    const QRectF clip = QRectF(m_rect).translated(offset);
    // The clip moves with the offset, so each layer is cut at the same place relative to its own
    // text.
    const bool overflows = !clip.contains(m_box.translated(offset));
    if (overflows) {
        // The save/restore pair undoes the clip, so later layers are not cut by it.
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
    }
    m_layout.draw(&painter, m_box.topLeft() + offset);
    if (overflows)
        painter.restore();
}

void FaceText::drawSoftShadow(QPainter &painter, const QPoint &offset, const QColor &color) const
{
    const int margin = 4;
    // A painter with no device is treated as ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Blur only around the text itself: the label can be far larger than its text, and this runs every tick.
    const QRect area = m_box.toAlignedRect()
                           .adjusted(-margin, -margin, margin, margin)
                           .intersected(m_rect.adjusted(-margin, -margin, margin, margin));
    if (area.isEmpty())
        return;
    // The mask is in device pixels: a 50×20 area at ratio 2 gives a 100×40 image.
    QImage mask((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return;
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    {
        // This painter must end, at the closing brace, before blurAlpha touches the image.
        QPainter m(&mask);
        m.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        m.setPen(Qt::black);
        // Shifting by the area's corner puts the text into mask coordinates.
        drawLine(m, -QPointF(area.topLeft()));
    }
    // The blur radius scales with the ratio, at least 1; ratio 1.5 rounds to 2.
    blurAlpha(mask, qMax(1, qRound(ratio)));
    {
        QPainter tint(&mask);
        // SourceIn keeps the blurred alpha and replaces the black with `color`.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(0, 0), area.size()), color);
    }
    painter.drawImage(area.topLeft() + offset, mask);
}

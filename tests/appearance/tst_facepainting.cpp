/*
 * Tests the face drawing helpers (gradients, frame lines, named textures, the skinned frame with
 * its title bar and close button) and FaceText, by painting into RGB32 images pre-filled with a
 * known colour and checking pixels. The helpers in the anonymous namespace fix the geometry:
 * blank() makes the canvas, at() reads one pixel, changedArea() finds the bounding box of
 * everything drawn, and the render functions wrap one drawing call each. Data-driven slots take
 * their rows from the matching _data slot through QFETCH. Most checks compare against the
 * background, or against a second render of the same inputs.
 */
#include "appearance/facepainting.h"
#include "appearance/facetext.h"

#include <QFont>
#include <QPainter>
#include <QTest>

namespace {

// Magenta background fill: any pixel a drawing call touches is expected to differ from it, so
// changedArea(image, Sentinel) shows exactly what was drawn.
const QColor Sentinel(0xFF, 0x00, 0xFF);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor PanelGrey(0xE7, 0xE7, 0xE7);

// RGB32 has no alpha, so pixel() values can be compared directly with QColor::rgb(), which is
// opaque.
QImage blank(const QSize &size, const QColor &fill = Sentinel)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Converts the raw QRgb so QCOMPARE can print both colours when a check fails.
QColor at(const QImage &image, int x, int y)
{
    return QColor::fromRgb(image.pixel(x, y));
}

// The bounding box of the pixels that differ from `background`.
QRect changedArea(const QImage &image, const QColor &background)
{
    // Starts null; uniting a null QRect with a 1x1 rect gives that rect. The result therefore
    // stays QRect() when no pixel differs, which the skinned-frame test relies on.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background.rgb())
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QFont clockFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(18);
    return font;
}

// The text rectangle is inset 5 pixels on every side of a 130x50 canvas, so its centre is (65,
// 25). The text colour defaults to black.
QImage renderText(TextStyle style, const QColor &background, const QColor &color = Qt::black)
{
    QImage image = blank(QSize(130, 50), background);
    QPainter painter(&image);
    FaceText(QRect(5, 5, 120, 40), QStringLiteral("12:34:56"), clockFont()).draw(painter, color, style);
    return image;
}

// By default the texture covers the whole 64x64 canvas from the origin.
// textureStartsAtTheLayerCorner passes a shifted rectangle and a larger canvas.
QImage renderTexture(const QString &name, const QColor &dark, const QColor &light, const QColor &normal,
    const QRect &rect = QRect(0, 0, 64, 64), const QSize &size = QSize(64, 64))
{
    QImage image = blank(size);
    QPainter painter(&image);
    FacePainting::drawTexture(painter, rect, name, dark, light, normal);
    return image;
}

// The frame rectangle (5,5,30,20) puts its outer edges at x = 5 and 34 and at y = 5 and 24, with a
// 5-pixel margin that must stay Sentinel. The line colour and face colour both default to the
// panel grey.
QImage renderFrame(FrameStyle style, const QColor &color = PanelGrey, const QColor &face = PanelGrey)
{
    QImage image = blank(QSize(40, 30));
    QPainter painter(&image);
    FacePainting::drawFrameLine(painter, QRect(5, 5, 30, 20), style, color, face);
    return image;
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data supplies rows to the slot of the
// same name without the suffix.
class TestFacePainting : public QObject
{
    Q_OBJECT

private slots:
    void gradientEdgesAndCentre_data();
    void gradientEdgesAndCentre();
    void gradientStaysInItsRectangle();
    void frameStyleWidths_data();
    void frameStyleWidths();
    void frameShading_data();
    void frameShading();
    void frameStylesLookDifferent();
    void flatFramesUseTheFrameColour();
    void texturesDrawDistinctPatterns();
    void texturesFollowTheirColours();
    void textureStartsAtTheLayerCorner();
    void unknownTextureFillsTheNormalColour();
    void normalTextIsCentredInItsColour();
    void textDrawsAsACentredLineOfQt_data();
    void textDrawsAsACentredLineOfQt();
    void textStylesDifferFromNormal_data();
    void textStylesDifferFromNormal();
    void raisedAndRecessedAreLitFromOppositeSides();
    void shadowFallsDownRight();
    void skinnedFrameLineAndTitleBar();
    void skinnedFrameWithoutTitleBar();
    void closeButtonTurnsRedWhenHovered();
};

// Each direction is tried at even and odd sizes, because the centre is one pixel line or two
// depending on parity.
void TestFacePainting::gradientEdgesAndCentre_data()
{
    QTest::addColumn<GradientDirection>("direction");
    QTest::addColumn<QSize>("size");

    // 120 x 40 is the inside of the built-in clock; odd sizes have a single centre line.
    QTest::newRow("vertical centre, even") << GradientDirection::VerticalCenter << QSize(120, 40);
    QTest::newRow("vertical centre, odd") << GradientDirection::VerticalCenter << QSize(121, 41);
    QTest::newRow("horizontal centre, even") << GradientDirection::HorizontalCenter << QSize(120, 40);
    QTest::newRow("horizontal centre, odd") << GradientDirection::HorizontalCenter << QSize(121, 41);
    QTest::newRow("square box, even") << GradientDirection::SquareBox << QSize(120, 40);
    QTest::newRow("square box, odd") << GradientDirection::SquareBox << QSize(121, 41);
}

void TestFacePainting::gradientEdgesAndCentre()
{
    QFETCH(GradientDirection, direction);
    QFETCH(QSize, size);

    QImage image = blank(size);
    {
        QPainter painter(&image);
        FacePainting::drawGradient(painter, image.rect(), direction, Silver, White);
    }
    const int w = size.width();
    const int h = size.height();
    // For w = 120, cx = 59 and w - 1 - cx = 60, so the two middle columns are both checked. For w
    // = 121, both give 60, the single centre column.
    const int cx = (w - 1) / 2;
    const int cy = (h - 1) / 2;

    switch (direction) {
    case GradientDirection::VerticalCenter:
        for (int y : { 0, cy, h - 1 }) {
            QCOMPARE(at(image, 0, y), Silver);
            QCOMPARE(at(image, w - 1, y), Silver);
            QCOMPARE(at(image, cx, y), White);
            QCOMPARE(at(image, w - 1 - cx, y), White);
            // Brighter towards the centre, the same down each column.
            QVERIFY(at(image, w / 4, y).red() > Silver.red());
            QVERIFY(at(image, w / 4, y).red() < White.red());
            // Compares against row 0 so each checked row matches the top one, meaning a
            // vertical-centre gradient only varies across x.
            QCOMPARE(at(image, w / 4, y), at(image, w / 4, 0));
        }
        break;
    case GradientDirection::HorizontalCenter:
        for (int x : { 0, cx, w - 1 }) {
            QCOMPARE(at(image, x, 0), Silver);
            QCOMPARE(at(image, x, h - 1), Silver);
            QCOMPARE(at(image, x, cy), White);
            QCOMPARE(at(image, x, h - 1 - cy), White);
            QVERIFY(at(image, x, h / 4).red() > Silver.red());
            QVERIFY(at(image, x, h / 4).red() < White.red());
            QCOMPARE(at(image, x, h / 4), at(image, 0, h / 4));
        }
        break;
    case GradientDirection::SquareBox:
        // Every pixel of all four borders is checked, not just samples, because the box gradient
        // must reach the edge colour all the way round.
        for (int x = 0; x < w; ++x) {
            QCOMPARE(at(image, x, 0), Silver);
            QCOMPARE(at(image, x, h - 1), Silver);
        }
        for (int y = 0; y < h; ++y) {
            QCOMPARE(at(image, 0, y), Silver);
            QCOMPARE(at(image, w - 1, y), Silver);
        }
        QCOMPARE(at(image, cx, cy), White);
        QCOMPARE(at(image, w - 1 - cx, h - 1 - cy), White);
        // Rings: equal distance from the border, equal colour.
        QCOMPARE(at(image, 5, h / 2), at(image, w / 2, 5));
        QVERIFY(at(image, 5, h / 2).red() > Silver.red());
        QVERIFY(at(image, 5, h / 2).red() < White.red());
        break;
    }
}

void TestFacePainting::gradientStaysInItsRectangle()
{
    // Loops over every entry of DirectionTable: no direction may paint outside its target or leave
    // any of it unpainted.
    for (const GradientDirection direction : DirectionTable) {
        QImage image = blank(QSize(50, 30));
        {
            QPainter painter(&image);
            FacePainting::drawGradient(painter, QRect(7, 4, 30, 20), direction, Qt::red, Qt::blue);
        }
        // Equality with the target rectangle means every row and column of it changed and nothing
        // outside it did. The corner pixel must carry the first (edge) colour.
        QCOMPARE(changedArea(image, Sentinel), QRect(7, 4, 30, 20));
        QCOMPARE(at(image, 7, 4), QColor(Qt::red));
    }
}

void TestFacePainting::frameStyleWidths_data()
{
    QTest::addColumn<FrameStyle>("style");
    QTest::addColumn<int>("width");

    // Indexed by the integer value of FrameStyle, so entries must stay in enum order and there
    // must be exactly FrameStyleCount of them.
    const int widths[FrameStyleCount] = { 0, 1, 2, 2, 1, 2, 1, 2, 1, 1, 2, 2 };
    for (int i = 0; i < FrameStyleCount; ++i)
        QTest::newRow(qPrintable(frameStyleNames().at(i))) << FrameStyle(i) << widths[i];
}

void TestFacePainting::frameStyleWidths()
{
    QFETCH(FrameStyle, style);
    QFETCH(int, width);

    QCOMPARE(FacePainting::frameStyleWidth(style), width);

    const QRect rect(5, 5, 30, 20);
    const QImage image = renderFrame(style);
    // The band of `width` pixels just inside `rect` is the only place allowed to change; inside it
    // the face is left untouched.
    const QRect inside = rect.adjusted(width, width, -width, -width);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool changed = image.pixel(x, y) != Sentinel.rgb();
            // Outside the frame rectangle, or inside the inner rectangle, any change fails at
            // once, and the failing pixel is reported.
            if (!rect.contains(x, y) || inside.contains(x, y)) {
                if (changed)
                    QFAIL(qPrintable(QStringLiteral("drawn outside the frame width at %1,%2").arg(x).arg(y)));
            } else if (changed) {
                ++drawn;
            }
        }
    }
    // The 30x20 frame has a 100-pixel outline; the bound 2 * (30 + 20) - 8 = 92 lets up to 8 outer
    // pixels stay unpainted, room for clipped corners.
    if (style == FrameStyle::None)
        QCOMPARE(drawn, 0);
    else
        QVERIFY2(drawn >= 2 * (rect.width() + rect.height()) - 8, "the frame line should run all round");
}

void TestFacePainting::frameShading_data()
{
    QTest::addColumn<FrameStyle>("style");
    QTest::addColumn<bool>("outerTopLeftLighter");

    QTest::newRow("Groove") << FrameStyle::Groove << false;
    QTest::newRow("Bump") << FrameStyle::Bump << true;
    QTest::newRow("Lowered") << FrameStyle::Lowered << false;
    QTest::newRow("ButtonDown") << FrameStyle::ButtonDown << false;
    QTest::newRow("Raised") << FrameStyle::Raised << true;
    QTest::newRow("ButtonUp") << FrameStyle::ButtonUp << true;
    QTest::newRow("Status") << FrameStyle::Status << false;
    QTest::newRow("Popup") << FrameStyle::Popup << true;
}

void TestFacePainting::frameShading()
{
    QFETCH(FrameStyle, style);
    QFETCH(bool, outerTopLeftLighter);

    const QImage image = renderFrame(style);
    // These sample the middle of each outer edge: left column 5, top row 5, right column 34 (5 +
    // 30 - 1), bottom row 24 (5 + 20 - 1).
    const int left = qGray(image.pixel(5, 15));
    const int top = qGray(image.pixel(20, 5));
    const int right = qGray(image.pixel(34, 15));
    const int bottom = qGray(image.pixel(20, 24));
    QCOMPARE(left, top);
    QCOMPARE(right, bottom);
    // Top and left share one shade and bottom and right the other, and the expected row decides
    // which of the two is lighter.
    QCOMPARE(left > right, outerTopLeftLighter);
    QVERIFY(left != right);
    // Shades come from the frame colour: one side brighter than it, or the other darker.
    QVERIFY(qMax(left, right) > PanelGrey.red() || qMin(left, right) < PanelGrey.red());

    // Two-pixel styles get a second check one pixel further in, at columns 6 and 33.
    if (FacePainting::frameStyleWidth(style) == 2) {
        const int innerLeft = qGray(image.pixel(6, 15));
        const int innerRight = qGray(image.pixel(33, 15));
        QVERIFY(innerLeft != innerRight);
        // Groove and Bump turn over between their two lines; the buttons do not.
        const bool etched = style == FrameStyle::Groove || style == FrameStyle::Bump;
        QCOMPARE(innerLeft > innerRight, etched ? !outerTopLeftLighter : outerTopLeftLighter);
    }
}

void TestFacePainting::frameStylesLookDifferent()
{
    QList<QImage> renders;
    // Every style is drawn with the same colours and rectangle, so any two equal images mean two
    // styles draw identically. The failure message names the pair.
    for (int i = 0; i < FrameStyleCount; ++i)
        renders << renderFrame(FrameStyle(i));
    for (int i = 0; i < FrameStyleCount; ++i) {
        for (int j = i + 1; j < FrameStyleCount; ++j) {
            QVERIFY2(renders.at(i) != renders.at(j),
                qPrintable(frameStyleNames().at(i) + QStringLiteral(" = ") + frameStyleNames().at(j)));
        }
    }
}

void TestFacePainting::flatFramesUseTheFrameColour()
{
    const QColor red(0xC0, 0x20, 0x20);
    // With a colour unlike the panel, flat styles use it unchanged on all four edge midpoints.
    for (const FrameStyle style : { FrameStyle::Flat, FrameStyle::FlatBold }) {
        const QImage image = renderFrame(style, red);
        QCOMPARE(at(image, 5, 15), red);
        QCOMPARE(at(image, 34, 15), red);
        QCOMPARE(at(image, 20, 5), red);
        QCOMPARE(at(image, 20, 24), red);
    }
    // FlatBold is two pixels wide, so its inner line at column 6 carries the colour too.
    QCOMPARE(at(renderFrame(FrameStyle::FlatBold, red), 6, 15), red);
    // A flat line in the panel's own colour would not show; it is drawn a shade darker.
    for (const FrameStyle style : { FrameStyle::Flat, FrameStyle::FlatBold, FrameStyle::FlatRounded })
        QVERIFY(qGray(renderFrame(style, PanelGrey, PanelGrey).pixel(20, 5)) < PanelGrey.red() - 40);
    // Rounded: straight runs in the frame colour, but the very corner is left out.
    const QImage rounded = renderFrame(FrameStyle::FlatRounded, red);
    QCOMPARE(at(rounded, 20, 5), red);
    QCOMPARE(at(rounded, 5, 15), red);
    // The outer corner pixels stay Sentinel, while the edge midpoints above are painted.
    QCOMPARE(at(rounded, 5, 5), Sentinel);
    QCOMPARE(at(rounded, 34, 24), Sentinel);
}

void TestFacePainting::texturesDrawDistinctPatterns()
{
    // A plain panel-grey fill, used to check that each texture draws more than the normal colour.
    const QImage flat = blank(QSize(64, 64), PanelGrey);
    QList<QImage> renders;
    for (const QString &name : FillType::textureNames()) {
        const QImage image = renderTexture(name, Silver, White, PanelGrey);
        QVERIFY2(image != flat, qPrintable(name));
        // The whole 64x64 canvas must change, so each texture covers its rectangle completely.
        QVERIFY2(changedArea(image, Sentinel) == image.rect(), qPrintable(name));
        // A pattern shows both a darker and a lighter mark over the normal colour.
        bool darker = false;
        bool lighter = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int g = qGray(image.pixel(x, y));
                // The margin of 8 grey levels ignores small rounding, so a pattern needs marks
                // visibly darker and lighter than 231.
                darker = darker || g < PanelGrey.red() - 8;
                lighter = lighter || g > PanelGrey.red() + 8;
            }
        }
        QVERIFY2(darker && lighter, qPrintable(name));
        // Drawn the same way every time.
        QCOMPARE(renderTexture(name, Silver, White, PanelGrey), image);
        renders << image;
    }
    // renders follows the order of textureNames(), so index i names the same texture in the
    // failure message.
    for (int i = 0; i < renders.size(); ++i) {
        for (int j = i + 1; j < renders.size(); ++j) {
            QVERIFY2(renders.at(i) != renders.at(j),
                qPrintable(
                    FillType::textureNames().at(i) + QStringLiteral(" = ") + FillType::textureNames().at(j)));
        }
    }
}

void TestFacePainting::texturesFollowTheirColours()
{
    for (const QString &name : FillType::textureNames()) {
        const QImage grey = renderTexture(name, Silver, White, PanelGrey);
        // Each of the three colours is changed in turn; a texture that ignored one of them would
        // equal the grey render.
        QVERIFY2(renderTexture(name, QColor(0x80, 0x20, 0x20), White, PanelGrey) != grey, qPrintable(name));
        QVERIFY2(renderTexture(name, Silver, QColor(0xFF, 0xF0, 0xA0), PanelGrey) != grey, qPrintable(name));
        QVERIFY2(renderTexture(name, Silver, White, QColor(0xD0, 0xE0, 0xF0)) != grey, qPrintable(name));
    }
    // Names are matched without regard to case.
    QCOMPARE(renderTexture(QStringLiteral("hOLLYWOOD"), Silver, White, PanelGrey),
        renderTexture(QStringLiteral("Hollywood"), Silver, White, PanelGrey));
}

void TestFacePainting::textureStartsAtTheLayerCorner()
{
    for (const QString &name : FillType::textureNames()) {
        const QImage atOrigin = renderTexture(name, Silver, White, PanelGrey);
        const QImage moved
            = renderTexture(name, Silver, White, PanelGrey, QRect(7, 3, 64, 64), QSize(80, 80));
        // The cut-out must match the render made at the origin, so the pattern is laid from the
        // rectangle's top-left, not from the painter's origin.
        QVERIFY2(moved.copy(7, 3, 64, 64) == atOrigin, qPrintable(name));
        // Drawn only inside the shifted 64x64 rectangle; the rest of the 80x80 canvas stays
        // Sentinel.
        QCOMPARE(changedArea(moved, Sentinel), QRect(7, 3, 64, 64));
    }
}

void TestFacePainting::unknownTextureFillsTheNormalColour()
{
    const QImage image = renderTexture(QStringLiteral("Atlantis"), Silver, White, PanelGrey);
    // A name that matches no texture yields exactly a solid fill of the normal colour over the
    // whole rectangle.
    QCOMPARE(image, blank(QSize(64, 64), PanelGrey));
}

void TestFacePainting::normalTextIsCentredInItsColour()
{
    const QColor red(0xD0, 0x10, 0x10);
    const QImage image = renderText(TextStyle::Normal, White, red);
    // The text is drawn on white, so every changed pixel is ink, either solid or blended.
    const QRect ink = changedArea(image, White);
    QVERIFY(!ink.isEmpty());
    QVERIFY(QRect(5, 5, 120, 40).contains(ink));
    // 65 and 25 are the centre of the text rectangle (5,5,120,40). The tolerances of 2 and 3
    // pixels allow for glyph shapes and font metrics.
    QVERIFY2(qAbs(ink.center().x() - 65) <= 2, qPrintable(QString::number(ink.center().x())));
    QVERIFY2(qAbs(ink.center().y() - 25) <= 3, qPrintable(QString::number(ink.center().y())));
    // Pixels exactly in the text colour count as solid; any other non-white pixel is a blend,
    // which only antialiased text produces.
    int solid = 0;
    int partial = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == red.rgb())
                ++solid;
            else if (p != White.rgb())
                ++partial;
        }
    }
    QVERIFY(solid > 50);
    QVERIFY2(partial > 20, "the text should be antialiased");
}

void TestFacePainting::textDrawsAsACentredLineOfQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QRect>("rect");
    QFont italic = clockFont();
    italic.setItalic(true);
    italic.setPointSize(30);
    // Rows cover a fitting time, an odd rectangle, text wider or taller than its rectangle, wide
    // characters and a newline, which a single-line layout must not break on.
    QTest::newRow("time") << QStringLiteral("12:34:56") << clockFont() << QRect(5, 5, 120, 40);
    QTest::newRow("odd rectangle") << QStringLiteral("08:00") << clockFont() << QRect(3, 2, 111, 33);
    QTest::newRow("wider than its rectangle")
        << QStringLiteral("2026-12-14 08:00:00") << clockFont() << QRect(20, 10, 90, 30);
    QTest::newRow("taller than its rectangle") << QStringLiteral("12:34") << italic << QRect(10, 15, 110, 20);
    QTest::newRow("chinese") << QStringLiteral(u"星期一 12:34") << clockFont() << QRect(5, 5, 120, 40);
    QTest::newRow("line break") << QStringLiteral("12:34\n56") << clockFont() << QRect(5, 5, 120, 40);
}

void TestFacePainting::textDrawsAsACentredLineOfQt()
{
    // The face lays its text out once and draws every layer from that layout; each must land where Qt
    // draws a centred single line, cut at the rectangle as Qt cuts it, and every style stays in bounds().
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(QRect, rect);
    const QColor ink(0x20, 0x30, 0x90);
    // The reference is QPainter::drawText with centre alignment and a single line, on an
    // antialiased painter with the same font and pen.
    QImage expected = blank(QSize(130, 50), White);
    {
        QPainter painter(&expected);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    // One layout is built here and reused for the plain comparison and for every style below.
    const FaceText laidOut(rect, text, font);
    QImage drawn = blank(QSize(130, 50), White);
    {
        QPainter painter(&drawn);
        laidOut.draw(painter, ink, TextStyle::Normal);
    }
    // Pixel-for-pixel equality: FaceText in Normal style must reproduce Qt's own rendering,
    // clipping included.
    QCOMPARE(drawn, expected);

    for (const TextStyle style :
        { TextStyle::Normal, TextStyle::Raised, TextStyle::Recessed, TextStyle::Shadowed }) {
        // The canvas is larger and the painter is shifted by 35, so offset layers that reach up or
        // left of the rectangle still land on the canvas and can be measured.
        QImage styled = blank(QSize(200, 120), White);
        QPainter painter(&styled);
        painter.translate(35, 35);
        laidOut.draw(painter, ink, style);
        // Painting is ended before the pixels are read.
        painter.end();
        // Translating back by -35 puts the painted area in the layout's own coordinates, the same
        // space as bounds().
        const QRect painted = changedArea(styled, White).translated(-35, -35);
        QVERIFY2(laidOut.bounds().contains(painted), qPrintable(QString::number(int(style))));
    }
}

void TestFacePainting::textStylesDifferFromNormal_data()
{
    QTest::addColumn<TextStyle>("style");
    QTest::newRow("Raised") << TextStyle::Raised;
    QTest::newRow("Recessed") << TextStyle::Recessed;
    QTest::newRow("Shadowed") << TextStyle::Shadowed;
}

void TestFacePainting::textStylesDifferFromNormal()
{
    QFETCH(TextStyle, style);
    const QColor grey(0x90, 0x90, 0x90);
    // Both renders use a grey background with black text, so a highlight shows lighter than the
    // background and a shadow darker.
    const QImage normal = renderText(TextStyle::Normal, grey);
    const QImage styled = renderText(style, grey);
    int differing = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x)
            differing += normal.pixel(x, y) != styled.pixel(x, y);
    }
    // More than 100 changed pixels, so the style adds visible layers rather than a few rounding
    // differences.
    QVERIFY2(differing > 100, qPrintable(QString::number(differing)));
    for (const TextStyle other : { TextStyle::Raised, TextStyle::Recessed, TextStyle::Shadowed }) {
        if (other != style)
            QVERIFY(renderText(other, grey) != styled);
    }
}

void TestFacePainting::raisedAndRecessedAreLitFromOppositeSides()
{
    const QColor grey(0x90, 0x90, 0x90);
    // In the top row of the ink, only the offset layer above the text shows: the highlight of raised text,
    // the shadow of recessed text. The bottom row shows the other layer.
    auto rowBalance = [&](const QImage &image, bool topRow) {
        // Changed pixels are measured against the grey background, so the box includes the offset
        // layers as well as the text.
        const QRect ink = changedArea(image, grey);
        const int y = topRow ? ink.top() : ink.bottom();
        int balance = 0;
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const int g = qGray(image.pixel(x, y));
            // Scores +1 for each pixel lighter than the grey and -1 for each darker one; the sign
            // of the sum shows which layer dominates that row.
            balance += g > grey.red() ? 1 : g < grey.red() ? -1 : 0;
        }
        return balance;
    };
    const QImage raised = renderText(TextStyle::Raised, grey);
    const QImage recessed = renderText(TextStyle::Recessed, grey);
    QVERIFY(rowBalance(raised, true) > 0);
    QVERIFY(rowBalance(raised, false) < 0);
    QVERIFY(rowBalance(recessed, true) < 0);
    QVERIFY(rowBalance(recessed, false) > 0);
}

void TestFacePainting::shadowFallsDownRight()
{
    // Both renders have a white background and black text, so the Shadowed box can be compared
    // directly with the plain ink box.
    const QRect normal = changedArea(renderText(TextStyle::Normal, White), White);
    const QRect shadowed = changedArea(renderText(TextStyle::Shadowed, White), White);
    QVERIFY2(shadowed.bottom() >= normal.bottom() + 2, "shadow below the text");
    QVERIFY2(shadowed.right() >= normal.right() + 2, "shadow right of the text");
    // Allows at most one pixel of growth up or left, while the shadow must reach at least two
    // pixels further down and right.
    QVERIFY2(shadowed.top() >= normal.top() - 1, "nothing above the text");
    QVERIFY2(shadowed.left() >= normal.left() - 1, "nothing left of the text");
}

void TestFacePainting::skinnedFrameLineAndTitleBar()
{
    const QColor frame(0x7F, 0x7F, 0x7F);
    // The 130x73 canvas gives a one-pixel border, a title bar of TitleBarHeight rows and a panel
    // area below it.
    QImage image = blank(QSize(130, 73));
    {
        QPainter painter(&image);
        FacePainting::drawSkinnedFrame(painter, image.rect(), frame, true, QStringLiteral("Tarrowin"), false);
    }
    for (int x = 0; x < 130; ++x) {
        QCOMPARE(at(image, x, 0), frame);
        QCOMPARE(at(image, x, 72), frame);
    }
    for (int y = 0; y < 73; ++y) {
        QCOMPARE(at(image, 0, y), frame);
        QCOMPARE(at(image, 129, y), frame);
    }
    // The bar takes rows 1 to 23 and leaves the panel below it alone.
    for (int x = 1; x < 129; ++x) {
        for (int y = 1; y <= TitleBarHeight; ++y)
            QVERIFY(image.pixel(x, y) != Sentinel.rgb());
        for (int y = TitleBarHeight + 1; y < 72; ++y)
            QVERIFY(image.pixel(x, y) == Sentinel.rgb());
    }
    // Light and flat, with a caption drawn in the middle.
    QVERIFY(qGray(image.pixel(100, 3)) > 0xE0);
    // Searches a 60x20 strip of the bar against the bar colour sampled at (35, 12); any differing
    // pixel is caption ink.
    const QRect caption = changedArea(image.copy(35, 2, 60, 20), at(image, 35, 12));
    QVERIFY(!caption.isEmpty());
    // Adding 35 maps the strip's x back to the canvas, where 65 is the middle of the 130-pixel
    // width.
    QVERIFY(qAbs(caption.center().x() + 35 - 65) <= 3);

    const QRect button = FacePainting::closeButtonRect(image.rect());
    // The button must lie inside the bar below the top border and away from the side borders, and
    // be at least 10x10.
    QVERIFY(QRect(1, 1, 128, TitleBarHeight).contains(button));
    QVERIFY(button.width() >= 10 && button.height() >= 10);
}

void TestFacePainting::skinnedFrameWithoutTitleBar()
{
    const QColor frame(0x12, 0x34, 0x56);
    QImage image = blank(QSize(130, 50));
    {
        QPainter painter(&image);
        FacePainting::drawSkinnedFrame(
            painter, image.rect(), frame, false, QStringLiteral("Tarrowin"), false);
    }
    QCOMPARE(at(image, 0, 0), frame);
    QCOMPARE(at(image, 129, 49), frame);
    QCOMPARE(at(image, 64, 0), frame);
    // With the bar off, the whole 128x48 interior stays Sentinel and only the one-pixel border is
    // drawn.
    QCOMPARE(changedArea(image.copy(1, 1, 128, 48), Sentinel), QRect());
}

void TestFacePainting::closeButtonTurnsRedWhenHovered()
{
    auto render = [](bool hovered) {
        QImage image = blank(QSize(200, 80));
        QPainter painter(&image);
        FacePainting::drawSkinnedFrame(
            painter, image.rect(), Qt::gray, true, QStringLiteral("Tarrowin"), hovered);
        return image;
    };
    const QImage idle = render(false);
    const QImage hovered = render(true);
    // Computed from the frame rectangle alone, so it does not depend on the hover flag.
    const QRect button = FacePainting::closeButtonRect(idle.rect());
    QRect difference;
    for (int y = 0; y < idle.height(); ++y) {
        for (int x = 0; x < idle.width(); ++x) {
            // Builds the bounding box of every pixel that hovering changes; all of it must fall
            // inside the button.
            if (idle.pixel(x, y) != hovered.pixel(x, y))
                difference |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!difference.isEmpty());
    QVERIFY(button.contains(difference));
    // Sampled three pixels inside the button's top-left corner. The red channel must beat green
    // and blue by more than 60 each.
    const QColor red = at(hovered, button.left() + 3, button.top() + 3);
    QVERIFY2(red.red() > red.green() + 60 && red.red() > red.blue() + 60, qPrintable(red.name()));
    const QColor neutral = at(idle, button.left() + 3, button.top() + 3);
    // When idle the same pixel is near neutral, red within 20 of green, so the red tint comes only
    // from hovering.
    QVERIFY(qAbs(neutral.red() - neutral.green()) < 20);
}

QTEST_MAIN(TestFacePainting)
#include "tst_facepainting.moc"

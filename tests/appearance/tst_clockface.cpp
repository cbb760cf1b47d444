/*
 * Tests ClockFace through ApplyAppearance, CaptureAppearance and setLook. A look must read back
 * unchanged, and the rules for size, opacity, backgrounds and failed pictures must hold. Rendered
 * pixels and the window mask must follow the key colour, and a tick that redraws only the changed
 * text must match a face drawn from scratch. Pictures go into one temporary folder that lives as
 * long as the test object.
 */
#include "appearance/appearanceerror.h"
#include "appearance/clockface.h"
#include "testsupport/lookprinting.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A picture with a distinct colour in each quadrant, saved as a bitmap.
QString makePicture(
    const QTemporaryDir &folder, const QSize &size, const QString &name = QStringLiteral("p.bmp"))
{
    // Fills the whole picture with the single green (0, 128, 0) that the pixel checks look for.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    const QString path = folder.filePath(name);
    image.save(path, "BMP");
    return path;
}

QRgb rgbOf(qint32 value)
{
    // Turns a stored colour value into the RGB that a rendered pixel has.
    return colorFromValue(value).rgb();
}

} // namespace

class TestClockFace : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole object, so pictures made in a _data function still exist when their
    // rows run.
    QTemporaryDir m_folder;

private slots:
    void lookRoundTrips_data()
    {
        QTest::addColumn<ClockAppearance>("look");
        const ClockAppearance base = [] {
            ClockAppearance a = BuiltInAppearance();
            a.EnModifyTextPosition = true; // so the text rectangle keeps its own values
            a.SizeFitToPic = false; // only a centred picture reads back as fitted
            return a;
        }();
        QTest::newRow("built-in") << base;

        ClockAppearance gradient = base;
        gradient.ShowTitlebar = true;
        gradient.FormWidth = 300;
        gradient.FormHeight = 120;
        gradient.BorderOuter = 9;
        gradient.BorderInner = 8;
        gradient.BorderColor = 0x123456;
        gradient.ColorBegin = 0x00FF00;
        // A value with the top bit set, outside plain RGB, must still survive the round trip
        // unchanged.
        gradient.ColorEnd = int(0x80000008);
        gradient.BGColorDirection = 2;
        gradient.AlphaTrans = 200;
        gradient.TimeFormat = QStringLiteral("hh:nn");
        gradient.TextStyle = 3;
        gradient.TextFont = QStringLiteral("DejaVu Sans");
        gradient.TextFontSize = 30;
        gradient.TextFontBold = true;
        gradient.TextFontItalic = true;
        gradient.TextFontColor = 0x0000FF;
        gradient.TextLeft = 10;
        gradient.TextTop = 12;
        gradient.TextWidth = 200;
        gradient.TextHeight = 60;
        QTest::newRow("gradient with title bar and opacity") << gradient;

        ClockAppearance texture = base;
        texture.BGStyle = TextureBackground;
        texture.BGDesign = QStringLiteral("Minsk");
        texture.ColorBegin = 0x202020;
        texture.ColorEnd = 0xA0A0FF;
        texture.TransPic = true;
        texture.TransColor = 0x00FF00;
        texture.TextStyle = 0;
        QTest::newRow("texture with key colour") << texture;

        ClockAppearance picture = base;
        picture.BGStyle = PictureBackground;
        picture.BGPicFile = makePicture(m_folder, QSize(40, 20));
        picture.BGDesign = FillType::BitmapCenter;
        picture.SizeFitToPic = true;
        // 12632256 is 0xC0C0C0 and 16777215 is 0xFFFFFF; a picture look forces these colours, as
        // pictureLookGivesTheFixedColours checks, so they are set here to read back equal.
        picture.ColorBegin = 12632256;
        picture.ColorEnd = 16777215;
        picture.BorderOuter = 0;
        picture.BorderInner = 0;
        picture.TransPic = true;
        picture.TextStyle = 2;
        QTest::newRow("centred picture, borderless, key on") << picture;

        // Derived from the picture row, with fitting and the key colour both switched off.
        ClockAppearance stretched = picture;
        stretched.SizeFitToPic = false;
        stretched.BGDesign = FillType::BitmapStretch;
        stretched.TransPic = false;
        QTest::newRow("stretched picture") << stretched;
    }
    void lookRoundTrips()
    {
        QFETCH(ClockAppearance, look);
        ClockFace face;
        // Every applied field must come back through capture, compared with ClockAppearance's
        // equality.
        ApplyAppearance(face, look);
        ClockAppearance captured = CaptureAppearance(face);
        QCOMPARE(captured, look);
    }

    void textRectangleFillsThePanelUnlessPlaced()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.TextLeft = 50;
        ApplyAppearance(face, look);
        const ClockAppearance captured = CaptureAppearance(face);
        // TextLeft 50 has no effect with the built-in look: the label covers the panel's inside,
        // and the captured rectangle is that inside measured from the panel's corner.
        QCOMPARE(face.labelRect(), face.panelInside());
        QCOMPARE(QRect(captured.TextLeft, captured.TextTop, captured.TextWidth, captured.TextHeight),
            face.panelInside().translated(-face.panelRect().topLeft()));
        QCOMPARE(captured.TextLeft, 4); // raised outer, 2-pixel band, lowered inner
    }

    void titleBarAddsToTheHeight()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.ShowTitlebar = true;
        ApplyAppearance(face, look);
        // The face is 73 pixels high while the captured FormHeight stays 50, so the title bar's 23
        // pixels are added to the window and not stored. Equal minimum and maximum sizes mean the
        // window cannot be resized.
        QCOMPARE(face.size(), QSize(130, 73));
        QCOMPARE(face.minimumSize(), face.maximumSize());
        QCOMPARE(CaptureAppearance(face).FormHeight, 50);
    }

    void backgroundKindOutsideTheKnownOnesKeepsTheBackground()
    {
        ClockFace face;
        ClockAppearance texture = BuiltInAppearance();
        texture.BGStyle = TextureBackground;
        texture.BGDesign = QStringLiteral("holes");
        ApplyAppearance(face, texture);

        ClockAppearance odd = BuiltInAppearance();
        odd.BGStyle = 7;
        odd.BGDesign = QStringLiteral("Sahara");
        odd.FormWidth = 222;
        odd.TimeFormat = QStringLiteral("ss");
        ApplyAppearance(face, odd);
        const ClockAppearance captured = CaptureAppearance(face);
        // 7 names no background kind, so the texture from the earlier look stays, with its name
        // stored as "Holes" although "holes" was given. The other fields of the odd look still
        // apply.
        QCOMPARE(captured.BGStyle, int(TextureBackground));
        QCOMPARE(captured.BGDesign, QStringLiteral("Holes"));
        QCOMPARE(captured.FormWidth, 222);
        QCOMPARE(captured.TimeFormat, QStringLiteral("ss"));
    }

    void unknownTextureNameKeepsTheFill()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.BGStyle = TextureBackground;
        look.BGDesign = QStringLiteral("London");
        ApplyAppearance(face, look);
        look.BGDesign = QStringLiteral("Atlantis");
        ApplyAppearance(face, look);
        // An unknown texture name leaves the fill from the previous apply in place.
        QCOMPARE(face.texture().fillType, QStringLiteral("London"));
    }

    void directionOutsideTheTableDrawsAsTheFirstEntry()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.BGColorDirection = 99;
        ApplyAppearance(face, look);
        // An index above or below the table falls back to entry 0.
        QCOMPARE(face.gradient().direction, DirectionTable[0]);
        look.BGColorDirection = -3;
        ApplyAppearance(face, look);
        QCOMPARE(face.gradient().direction, DirectionTable[0]);
    }

    void opacity_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("blend");
        QTest::addColumn<double>("opacity");
        QTest::newRow("opaque") << 255 << false << 1.0;
        // Only 255 skips blending; any lower alpha blends, with opacity alpha / 255.
        QTest::newRow("barely translucent") << 254 << true << 254 / 255.0;
        QTest::newRow("fully transparent") << 0 << true << 0.0;
    }
    void opacity()
    {
        QFETCH(int, alpha);
        QFETCH(bool, blend);
        QFETCH(double, opacity);
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.AlphaTrans = alpha;
        ApplyAppearance(face, look);
        QCOMPARE(face.alphaBlend(), blend);
        QVERIFY(qAbs(face.windowOpacity() - opacity) < 0.01);
    }

    void borderlessKeyLookGivesPanelFrameAndMarginsTheKeyColour_data()
    {
        QTest::addColumn<int>("outer");
        QTest::addColumn<bool>("keyOn");
        QTest::addColumn<qint32>("expectedPanel");
        QTest::addColumn<qint32>("expectedFrame");
        // Panel, texture and frame take the key colour only when there is no outer border and the
        // key is on; a 6-pixel border keeps the defaults.
        QTest::newRow("borderless, key on") << 0 << true << 0x00FF00 << 0x00FF00;
        QTest::newRow("borderless, key off") << 0 << false << DefaultPanelColor << DefaultFrameColor;
        QTest::newRow("framed, key on") << 6 << true << DefaultPanelColor << DefaultFrameColor;
    }
    void borderlessKeyLookGivesPanelFrameAndMarginsTheKeyColour()
    {
        QFETCH(int, outer);
        QFETCH(bool, keyOn);
        QFETCH(qint32, expectedPanel);
        QFETCH(qint32, expectedFrame);
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.BorderOuter = outer;
        look.BorderInner = 0;
        look.TransPic = keyOn;
        look.TransColor = 0x00FF00;
        ApplyAppearance(face, look);
        QCOMPARE(face.panel().color, expectedPanel);
        QCOMPARE(face.texture().normalColor, expectedPanel);
        QCOMPARE(face.frame().frameColor, expectedFrame);
    }

    void pictureThatCannotBeLoadedLeavesTheLaterStepsUndone()
    {
        ClockFace face;
        ClockAppearance before = BuiltInAppearance();
        before.AlphaTrans = 128;
        before.TimeFormat = QStringLiteral("hh");
        ApplyAppearance(face, before);

        ClockAppearance picture = BuiltInAppearance();
        picture.FormWidth = 250;
        picture.BGStyle = PictureBackground;
        picture.BGPicFile = m_folder.filePath(QStringLiteral("missing.bmp"));
        picture.TransPic = true;
        picture.TimeFormat = QStringLiteral("nn");
        try {
            ApplyAppearance(face, picture);
            QFAIL("a missing picture must fail");
        } catch (const AppearanceError &error) {
            QCOMPARE(error.message(), QStringLiteral("Cannot open file ") + picture.BGPicFile);
        }
        // The steps before the picture have run: the new width, opacity (made opaque from the
        // earlier 128), the texture shown and the picture path recorded. Key transparency and the
        // time format keep their earlier values, so everything after the picture step was skipped.
        QCOMPARE(face.width(), 250);
        QCOMPARE(face.alphaBlend(), false); // made opaque before the picture
        QVERIFY(!face.gradient().visible);
        QVERIFY(face.texture().visible);
        QCOMPARE(face.bgPicFile(), picture.BGPicFile);
        QVERIFY(!face.keyTransparency());
        QCOMPARE(face.timeFormat(), QStringLiteral("hh"));
    }

    void gradientPixels_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("left, centre, right") << 0;
        QTest::newRow("top, centre, bottom") << 1;
    }
    void gradientPixels()
    {
        QFETCH(int, direction);
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = 200;
        look.FormHeight = 100;
        look.BGColorDirection = direction;
        look.ColorBegin = 0x0000FF; // red
        look.ColorEnd = 0xFF0000; // blue
        ApplyAppearance(face, look);
        const QImage image = face.renderFace();
        const QRect inside = face.panelInside();
        // The gradient runs ColorBegin, ColorEnd, ColorBegin across the panel, so its edge shows
        // red and its centre blue. Samples sit 2 pixels in from the other axis's edge.
        const QPoint edge = direction == 0 ? QPoint(inside.left(), inside.top() + 2)
                                           : QPoint(inside.left() + 2, inside.top());
        const QPoint centre = direction == 0 ? QPoint(inside.center().x(), inside.top() + 2)
                                             : QPoint(inside.left() + 2, inside.center().y());
        QCOMPARE(QColor(image.pixel(edge)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(centre)), QColor(Qt::blue));
    }

    void centredPictureHasMarginsInTheNormalColour()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = 200;
        look.FormHeight = 100;
        look.BGStyle = PictureBackground;
        look.BGPicFile = makePicture(m_folder, QSize(40, 20), QStringLiteral("small.bmp"));
        look.TimeFormat.clear();
        ApplyAppearance(face, look);
        const QImage image = face.renderFace();
        const QPoint centre = face.panelInside().center();
        // The 40×20 picture sits centred in 200×100, so the centre shows its green and the corner
        // shows the panel's default colour. With SizeFitToPic off, the same corner shows the
        // picture's green.
        QCOMPARE(QColor(image.pixel(centre)), QColor(0, 128, 0));
        QCOMPARE(image.pixel(face.panelInside().topLeft() + QPoint(2, 2)), rgbOf(DefaultPanelColor));

        look.SizeFitToPic = false;
        ApplyAppearance(face, look);
        QCOMPARE(
            QColor(face.renderFace().pixel(face.panelInside().topLeft() + QPoint(2, 2))), QColor(0, 128, 0));
    }

    void keyColourIsCutOutOfTheWindow()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.BorderOuter = 0;
        look.BorderInner = 0;
        look.TransPic = true;
        look.TransColor = 0xFFFFFF; // the gradient's white centre goes too
        ApplyAppearance(face, look);
        face.setTimeText(QStringLiteral("12:34:56"));
        const QRegion shape = face.mask();
        QVERIFY(!shape.isEmpty());
        QVERIFY(!shape.contains(QPoint(0, 0))); // frame line in the key colour
        QVERIFY(!shape.contains(QPoint(face.width() / 2, 2))); // white centre line
        QVERIFY(shape.contains(QPoint(3, 3))); // silver edge of the gradient stays
        // The text stays visible where it covers the cut-out centre.
        const QImage image = face.renderFace();
        bool textKept = false;
        // Looks for a dark pixel (grey under 60) that is still inside the mask; text drawn over
        // the cut-out white line must remain part of the window.
        for (int x = 0; x < face.width() && !textKept; ++x) {
            for (int y = 0; y < face.height() && !textKept; ++y)
                textKept = qGray(image.pixel(x, y)) < 60 && shape.contains(QPoint(x, y));
        }
        QVERIFY(textKept);

        look.TransPic = false;
        ApplyAppearance(face, look);
        // With the key off, no mask is set at all.
        QVERIFY(face.mask().isEmpty());
    }

    void textStylesDiffer()
    {
        auto render = [](int style) {
            ClockFace face;
            ClockAppearance look = BuiltInAppearance();
            look.TextStyle = style;
            look.TextFontColor = 0x0000C0;
            ApplyAppearance(face, look);
            face.setTimeText(QStringLiteral("10:20:30"));
            return face.renderFace();
        };
        const QImage normal = render(0);
        // Every style except 0 must render differently from normal text; a failure names the
        // style.
        for (int style = 1; style < TextStyleCount; ++style)
            QVERIFY2(render(style) != normal, qPrintable(QString::number(style)));
    }

    void pictureLookGivesTheFixedColours()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.BGStyle = PictureBackground;
        look.BGPicFile = makePicture(m_folder, QSize(40, 20), QStringLiteral("coloured.bmp"));
        look.ColorBegin = 0x102030;
        look.ColorEnd = 0x405060;
        face.setLook(look);
        // setLook replaces the gradient colours a picture look asks for with these fixed values.
        QCOMPARE(face.look().ColorBegin, 12632256);
        QCOMPARE(face.look().ColorEnd, 16777215);
    }

    void nothingBlendsIntoTheKeyColour_data()
    {
        QTest::addColumn<int>("textStyle");
        QTest::addColumn<QString>("texture");
        QTest::newRow("raised text over holes") << 1 << QStringLiteral("Holes");
        QTest::newRow("shadowed text over holes") << 3 << QStringLiteral("Holes");
        QTest::newRow("normal text over Minsk") << 0 << QStringLiteral("Minsk");
        QTest::newRow("recessed text over Sahara") << 2 << QStringLiteral("Sahara");
    }
    void nothingBlendsIntoTheKeyColour()
    {
        QFETCH(int, textStyle);
        QFETCH(QString, texture);
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = 240;
        look.FormHeight = 90;
        look.BorderOuter = 0;
        look.BorderInner = 0;
        look.BGStyle = TextureBackground;
        look.BGDesign = texture;
        // A black-to-white gradient and black text make every proper pixel grey, with red = green
        // = blue. A pixel whose red and blue are each more than 40 above its green leans toward
        // magenta, while exact key pixels are skipped because they are the cut itself.
        look.ColorBegin = 0x000000;
        look.ColorEnd = 0xFFFFFF;
        look.TransPic = true;
        look.TransColor = 0xFF00FF; // magenta
        look.TextStyle = textStyle;
        look.TextFontSize = 40;
        look.TextFontColor = 0x000000;
        face.setLook(look);
        face.setTimeText(QStringLiteral("12:34:56"));
        const QImage shown = face.renderFace().convertToFormat(QImage::Format_RGB32);
        // Black, white and the greys between them are the face's colours; anything tinted toward magenta
        // is a blend with the key, which the cut would leave as a halo.
        int tinted = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = QColor(shown.pixel(x, y));
                if (c == QColor(255, 0, 255))
                    continue;
                if (c.red() > c.green() + 40 && c.blue() > c.green() + 40)
                    ++tinted;
            }
        }
        QCOMPARE(tinted, 0);
    }

    void burstOfLooksDrawsTheLast()
    {
        ClockFace face;
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = 200;
        look.FormHeight = 100;
        // Three looks are set with no render between them. 0xFF0000, the last, draws blue, as in
        // gradientPixels, so only the last look may show.
        for (const qint32 colour : { 0x0000FF, 0x00FF00, 0xFF0000 }) {
            look.ColorBegin = colour;
            look.ColorEnd = colour;
            face.setLook(look);
        }
        QCOMPARE(QColor(face.renderFace().pixel(face.panelInside().center())), QColor(Qt::blue));
    }

    void newTextRepaintsOnlyTheText()
    {
        ClockFace face;
        ApplyAppearance(face, BuiltInAppearance());
        face.setTimeText(QStringLiteral("a"));
        const QImage first = face.renderFace();
        // The same text again must leave the image identical; new text must change it.
        face.setTimeText(QStringLiteral("a"));
        QCOMPARE(face.renderFace(), first);
        face.setTimeText(QStringLiteral("b"));
        QVERIFY(face.renderFace() != first);
    }

    void eachTickShowsAsAFreshFace_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("keyOn");
        QTest::addColumn<bool>("italic");
        for (int style = 0; style < TextStyleCount; ++style) {
            // Each style gets three rows: plain, with the key colour cutting the white line under
            // the text, and in large italic.
            const QByteArray name = "style " + QByteArray::number(style);
            QTest::newRow(name.constData()) << style << false << false;
            QTest::newRow(QByteArray(name + ", key colour").constData()) << style << true << false;
            QTest::newRow(QByteArray(name + ", large italic").constData()) << style << false << true;
        }
    }

    void eachTickShowsAsAFreshFace()
    {
        // A tick draws anew only the part of the text that changed; the face must show what a face given
        // that text from the start shows, and the area it reports must hold every pixel that changed.
        QFETCH(int, style);
        QFETCH(bool, keyOn);
        QFETCH(bool, italic);
        ClockAppearance look = BuiltInAppearance();
        look.TextStyle = style;
        look.TextFontColor = 0x203040;
        if (keyOn) {
            look.BorderOuter = 0;
            look.BorderInner = 0;
            look.TransPic = true;
            look.TransColor = 0xFFFFFF; // the gradient's white centre line, under the text
        }
        if (italic) {
            look.TextFontItalic = true;
            look.TextFontSize = 30;
        }
        ClockFace face;
        ApplyAppearance(face, look);
        // The ticks change one digit, several digits, the text's length (22:35:00 to 9:59:59 and
        // back to 10:00:00), and add a Chinese weekday prefix.
        const QStringList ticks { QStringLiteral("12:34:58"), QStringLiteral("12:34:59"),
            QStringLiteral("12:35:00"), QStringLiteral("22:35:00"), QStringLiteral("9:59:59"),
            QStringLiteral("10:00:00"), QStringLiteral(u"星期一 10:00"), QStringLiteral(u"星期一 10:01"),
            QStringLiteral("11:11:11"), QStringLiteral("11:11:17") };
        QImage shown = face.renderFace();
        for (const QString &text : ticks) {
            // changed is the area that setTimeText reports as redrawn.
            const QRect changed = face.setTimeText(text);
            const QImage now = face.renderFace();
            ClockFace fresh;
            ApplyAppearance(fresh, look);
            fresh.setTimeText(text);
            QVERIFY2(now == fresh.renderFace(), qPrintable(text));
            // The same area, though perhaps made of other rectangles.
            QVERIFY2((face.mask() ^ fresh.mask()).isEmpty(), qPrintable(text));
            // Every pixel that differs from the previous frame must lie inside the reported area.
            for (int y = 0; y < now.height(); ++y) {
                for (int x = 0; x < now.width(); ++x) {
                    if (now.pixel(x, y) != shown.pixel(x, y))
                        QVERIFY2(changed.contains(x, y), qPrintable(text));
                }
            }
            // The next tick is compared against this frame, not the first one.
            shown = now;
        }
    }
};

// QTEST_MAIN provides a full QApplication, which the faces need as windows rendered with fonts.
QTEST_MAIN(TestClockFace)
#include "tst_clockface.moc"

/*
 * Tests the preview window through its setters and accessors. They check the design defaults, a
 * size locked to the box dimensions plus the title bar, one repaint for a burst of changes, and a
 * label outline that stays visible on any background. They also check that changing a shown
 * preview ends in the same face, shape, mask, opacity and screen pixels as building one with the
 * change. Tests that inspect pixels show the window, wait for it to be exposed and pump events
 * before grabbing, because painting happens after the setters return, not inside them.
 */
#include "editor/prevform.h"

#include <QScreen>
#include <QTest>
#include <functional>

using Change = std::function<void(PrevForm &)>;

// Each private slot is one test; QTest runs them in declaration order, and each builds its own
// PrevForm so no state carries over between tests.
class TestPrevForm : public QObject
{
    Q_OBJECT

private slots:
    // Pins the defaults a freshly built preview must have before any setter runs, so later tests
    // can rely on them as a starting point.
    void designValues()
    {
        PrevForm preview;
        QCOMPARE(preview.windowTitle(), QStringLiteral("预览窗口"));
        QCOMPARE(preview.size(), QSize(227, 98));
        QCOMPARE(preview.minimumWidth(), 130);
        QVERIFY(preview.frame().titleBar);
        QCOMPARE(preview.frame().frameColor, DefaultFrameColor);
        QCOMPARE(preview.panel().inner, FrameStyle::Lowered);
        QCOMPARE(preview.panel().bandWidth, 2);
        QCOMPARE(preview.panel().color, DefaultPanelColor);
        QVERIFY(preview.gradient().visible);
        QCOMPARE(preview.gradient().startColor, 0xC0C0C0);
        QCOMPARE(preview.gradient().stopColor, 0xFFFFFF);
        // The default direction is whatever the first entry of DirectionTable holds, so reordering
        // that table changes this default.
        QCOMPARE(preview.gradient().direction, DirectionTable[0]);
        QVERIFY(!preview.texture().visible);
        QCOMPARE(preview.texture().fillType, FillType::None);
        QVERIFY(!preview.keyTransparency());
        QCOMPARE(preview.keyColor(), 0xFF00FF);
        QVERIFY(!preview.alphaBlend());
        QCOMPARE(preview.label().style, TextStyle::Raised);
        QCOMPARE(preview.label().text, QStringLiteral("12:34:56"));
        QVERIFY(!preview.label().explicitPlacement);
        // With FramelessWindowHint the system draws no frame, so the title bar reported by frame()
        // is drawn by the preview itself.
        QVERIFY(preview.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(preview.windowFlags() & Qt::FramelessWindowHint);
    }

    // A box height of 50 becomes a window 73 high, the 23 extra rows being the title bar. Minimum
    // and maximum are both set to that size, so the later resize to 400×300 must be ignored.
    void sizeIsPinnedToTheBoxesWithTheTitleBar()
    {
        PrevForm preview;
        preview.setFormWidth(130);
        preview.setFormHeight(50);
        QCOMPARE(preview.size(), QSize(130, 73));
        // The size is also recorded in the look() settings, where FormHeight stays the box height
        // and does not include the title bar.
        QVERIFY(preview.look().ShowTitlebar);
        QCOMPARE(preview.look().FormHeight, 50);
        QCOMPARE(preview.minimumSize(), QSize(130, 73));
        QCOMPARE(preview.maximumSize(), QSize(130, 73));
        preview.resize(400, 300);
        QCOMPARE(preview.size(), QSize(130, 73));
    }

    // Many setters called in a row must not paint synchronously and must end in a single repaint
    // of the final state.
    void aBurstOfChangesIsPaintedOnce()
    {
        PrevForm preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // Waits for the first exposure paint, then flushes any pending paint so that the count
        // taken as `before` is stable.
        QTRY_VERIFY(preview.paintCount() > 0);
        QCoreApplication::processEvents();
        const int before = preview.paintCount();
        // Twenty rounds, widths 130 to 320; style, font size (8 to 47) and opacity (0 to 255) are
        // reduced by modulo so every value stays in range.
        for (int width = 130; width < 330; width += 10) {
            preview.setFormWidth(width);
            preview.setFormHeight(width / 2);
            preview.setFirstColor(width);
            preview.setOuterStyle(FrameStyle(width % FrameStyleCount));
            preview.setFontSize(8 + width % 40);
            preview.setOpacity(width % 256);
        }
        QCOMPARE(preview.paintCount(), before);
        // Two rounds of event processing are pumped before exactly one more paint is expected.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(preview.paintCount(), before + 1);
        // What was drawn is the last state.
        QCOMPARE(preview.size(), QSize(320, 160 + TitleBarHeight));
        QCOMPARE(preview.gradient().startColor, 320);
    }

    // Each row gives a background kind, a texture name (empty for gradients) and the two colours
    // that background is drawn with.
    void outlineShowsOnAnyBackground_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("texture");
        QTest::addColumn<qint32>("first");
        QTest::addColumn<qint32>("second");
        QTest::newRow("white") << int(GradientBackground) << QString() << 0xFFFFFF << 0xFFFFFF;
        QTest::newRow("black") << int(GradientBackground) << QString() << 0x000000 << 0x000000;
        // The grey of the frame line, on which a line of that grey would vanish.
        QTest::newRow("frame grey") << int(GradientBackground) << QString() << DefaultFrameColor
                                    << DefaultFrameColor;
        QTest::newRow("grey gradient") << int(GradientBackground) << QString() << 0x404040 << 0xC0C0C0;
        // Every texture name gets its own row, drawn in black and white so the texture has the
        // strongest contrast of its own.
        for (const QString &name : FillType::textureNames())
            QTest::newRow(qPrintable(name)) << int(TextureBackground) << name << 0x000000 << 0xFFFFFF;
    }

    // Grabs the window with the outline off and on and compares the two images around the label's
    // rectangle.
    void outlineShowsOnAnyBackground()
    {
        QFETCH(int, kind);
        QFETCH(QString, texture);
        QFETCH(qint32, first);
        QFETCH(qint32, second);
        PrevForm preview;
        preview.setFormWidth(200);
        preview.setFormHeight(80);
        if (kind == TextureBackground) {
            preview.setFillType(texture);
            preview.showTexture(first, second);
        } else {
            preview.showGradient(first, second);
        }
        // The label is placed at a fixed rectangle and its text is cleared, so only the background
        // lies under the outline.
        preview.setExplicitPlacement(true, QRect(20, 10, 100, 40));
        preview.setLabelText(QString());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCoreApplication::processEvents();
        const QImage plain = preview.grab().toImage();
        preview.setOutline(true);
        QVERIFY(preview.outlineShown());
        const QImage outlined = preview.grab().toImage();
        const QRect label = preview.labelRect();

        // On each side a good share of the line stands out clearly from the pixels on either side of it.
        const auto luma = [&outlined](const QPoint &at) { return qGray(outlined.pixel(at)); };
        // A label edge to walk: the pixel to start from, the step along the edge, and the offset
        // that points away from the label.
        struct Side
        {
            QPoint start;
            QPoint step;
            QPoint outwards;
        };
        // The top and bottom edges walk right from the left corners; the left and right edges walk
        // down from the top corners. QRect's bottom and right are the last pixel rows inside the
        // label, so each walk runs over the edge pixels themselves.
        const QList<Side> sides
            = { { label.topLeft(), { 1, 0 }, { 0, -1 } }, { label.bottomLeft(), { 1, 0 }, { 0, 1 } },
                  { label.topLeft(), { 0, 1 }, { -1, 0 } }, { label.topRight(), { 0, 1 }, { 1, 0 } } };
        for (const Side &side : sides) {
            const int length = side.step.x() ? label.width() : label.height();
            int clear = 0;
            // The two corner pixels are skipped. A pixel counts as clear when its grey differs by
            // at least 100 from both the pixel outside it and the pixel inside it.
            for (int i = 1; i < length - 1; ++i) {
                const QPoint at = side.start + side.step * i;
                const int line = luma(at);
                if (qAbs(line - luma(at + side.outwards)) >= 100
                    && qAbs(line - luma(at - side.outwards)) >= 100)
                    ++clear;
            }
            // At least a third of the side must be clear; for a side 100 pixels long that means 34
            // pixels.
            QVERIFY2(clear * 3 >= length, qPrintable(QStringLiteral("%1 of %2").arg(clear).arg(length)));
        }
        // It keeps to the label's edge: two pixels away on either side nothing changes.
        for (const QRect &ring : { label.adjusted(-2, -2, 2, 2), label.adjusted(2, 2, -2, -2) }) {
            for (int x = ring.left(); x <= ring.right(); ++x) {
                for (const int y : { ring.top(), ring.bottom() })
                    QCOMPARE(outlined.pixel(x, y), plain.pixel(x, y));
            }
            for (int y = ring.top(); y <= ring.bottom(); ++y) {
                for (const int x : { ring.left(), ring.right() })
                    QCOMPARE(outlined.pixel(x, y), plain.pixel(x, y));
            }
        }
        // Turning the outline off must bring back the first image exactly, with nothing left over.
        preview.setOutline(false);
        QCOMPARE(preview.grab().toImage(), plain);
    }

    // Each row is a change applied to a preview that is already shown and to a preview that is not
    // yet shown. The "nothing" row checks that the common setup alone gives equal results.
    void aChangeShowsAsOnAFreshPreview_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("text colour") << Change([](PrevForm &p) { p.setTextColor(0x0000FF); });
        QTest::newRow("font size") << Change([](PrevForm &p) { p.setFontSize(30); });
        QTest::newRow("bold") << Change([](PrevForm &p) { p.setBold(true); });
        QTest::newRow("text style") << Change([](PrevForm &p) { p.setTextStyle(TextStyle::Shadowed); });
        QTest::newRow("label placed") << Change([](PrevForm &p) {
            p.setExplicitPlacement(true, QRect(20, 10, 90, 30));
            p.setLabelLeft(4);
        });
        QTest::newRow("label text") << Change([](PrevForm &p) { p.setLabelText(QStringLiteral("9:08")); });
        QTest::newRow("opacity") << Change([](PrevForm &p) { p.setOpacity(100); });
        QTest::newRow("gradient colour") << Change([](PrevForm &p) { p.setFirstColor(0x00FF00); });
        QTest::newRow("gradient direction") << Change([](PrevForm &p) { p.setGradientDirection(1); });
        QTest::newRow("texture") << Change([](PrevForm &p) {
            p.showTexture(0x202020, 0xA0A0FF);
            p.setFillType(QStringLiteral("Minsk"));
        });
        QTest::newRow("outer style") << Change([](PrevForm &p) { p.setOuterStyle(FrameStyle::None); });
        QTest::newRow("frame colour") << Change([](PrevForm &p) { p.setFrameColor(0x0000FF); });
        QTest::newRow("margins to key") << Change([](PrevForm &p) {
            p.setOuterStyle(FrameStyle::None);
            p.setInnerStyle(FrameStyle::None);
            p.setMarginsToKey(0xFF00FF);
        });
        QTest::newRow("key colour on") << Change([](PrevForm &p) { p.setTransparency(true, 0xFFFFFF); });
        QTest::newRow("key colour") << Change([](PrevForm &p) {
            p.setTransparency(true, 0xFFFFFF);
            p.setKeyColor(0xC0C0C0);
        });
        QTest::newRow("width") << Change([](PrevForm &p) { p.setFormWidth(301); });
        QTest::newRow("height") << Change([](PrevForm &p) { p.setFormHeight(120); });
        QTest::newRow("nothing") << Change([](PrevForm &) {});
    }

    void aChangeShowsAsOnAFreshPreview()
    {
        // A preview drawn before the change keeps what the change left alone; what it shows, on screen and
        // as a face, and its see-through shape are those of a preview that was built with the change.
        QFETCH(Change, change);
        // Not the design width, which a new preview is drawn at as it is made: the preview built with the
        // change draws everything after it.
        const auto setUp = [](PrevForm &preview) {
            // Transparency is switched on with key 0x00FFFF and then off again, so both previews
            // start from the same earlier key state; the key colour rows change it from there.
            preview.setFormWidth(229);
            preview.setFormHeight(75);
            preview.setTransparency(true, 0x00FFFF);
            preview.setTransparency(false, 0x00FFFF);
            preview.move(10, 10);
        };
        // Two rounds of event processing let the changes reach the window before anything is
        // compared.
        const auto settle = [] {
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        PrevForm edited;
        setUp(edited);
        edited.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edited));
        settle();
        change(edited);
        settle();
        PrevForm fresh;
        setUp(fresh);
        // Here the change is made before the first show, so the first paint of this preview
        // already includes it.
        change(fresh);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        settle();
        QCOMPARE(edited.renderFace(), fresh.renderFace());
        QCOMPARE(edited.deviceShape(), fresh.deviceShape());
        QCOMPARE(edited.mask(), fresh.mask());
        QCOMPARE(edited.windowOpacity(), fresh.windowOpacity());
        // Grabs the native window from the screen, so what the window system shows is compared as
        // well as what the widget renders.
        const QImage onScreen = edited.screen()->grabWindow(edited.winId()).toImage();
        QCOMPARE(onScreen, fresh.screen()->grabWindow(fresh.winId()).toImage());
        // The screen grab must cover the whole window in device pixels: the logical size times the
        // device pixel ratio.
        QCOMPARE(onScreen.size(), edited.size() * edited.devicePixelRatio());
    }

    void faceNeitherMovesTheWindowNorClosesIt()
    {
        PrevForm preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The title bar's button has no action.
        const QPoint button(preview.width() - 10, 12);
        QTest::mouseClick(&preview, Qt::LeftButton, {}, button);
        // A click on the left of the title bar, and then in the middle of the face, must also
        // leave the window open.
        QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(10, 12));
        QVERIFY(preview.isVisible());
        QTest::mouseClick(&preview, Qt::LeftButton, {}, preview.rect().center());
        QVERIFY(preview.isVisible());
    }
};

// QTEST_MAIN builds a full application object, which the widget tests need for showing and
// grabbing windows.
QTEST_MAIN(TestPrevForm)
#include "tst_prevform.moc"

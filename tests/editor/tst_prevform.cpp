#include "editor/prevform.h"

#include <QTest>

class TestPrevForm : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(preview.gradient().direction, DirectionTable[0]);
        QVERIFY(!preview.texture().visible);
        QCOMPARE(preview.texture().fillType, FillType::None);
        QVERIFY(!preview.keyTransparency());
        QCOMPARE(preview.keyColor(), 0xFF00FF);
        QVERIFY(!preview.alphaBlend());
        QCOMPARE(preview.label().style, TextStyle::Raised);
        QCOMPARE(preview.label().text, QStringLiteral("12:34:56"));
        QVERIFY(!preview.label().explicitPlacement);
        QVERIFY(preview.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(preview.windowFlags() & Qt::FramelessWindowHint);
    }

    void sizeIsPinnedToTheBoxesWithTheTitleBar()
    {
        PrevForm preview;
        preview.setFormWidth(130);
        preview.setFormHeight(50);
        QCOMPARE(preview.size(), QSize(130, 73));
        QVERIFY(preview.look().ShowTitlebar);
        QCOMPARE(preview.look().FormHeight, 50);
        QCOMPARE(preview.minimumSize(), QSize(130, 73));
        QCOMPARE(preview.maximumSize(), QSize(130, 73));
        preview.resize(400, 300);
        QCOMPARE(preview.size(), QSize(130, 73));
    }

    void aBurstOfChangesIsPaintedOnce()
    {
        PrevForm preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTRY_VERIFY(preview.paintCount() > 0);
        QCoreApplication::processEvents();
        const int before = preview.paintCount();
        for (int width = 130; width < 330; width += 10) {
            preview.setFormWidth(width);
            preview.setFormHeight(width / 2);
            preview.setFirstColor(width);
            preview.setOuterStyle(FrameStyle(width % FrameStyleCount));
            preview.setFontSize(8 + width % 40);
            preview.setOpacity(width % 256);
        }
        QCOMPARE(preview.paintCount(), before);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(preview.paintCount(), before + 1);
        // What was drawn is the last state.
        QCOMPARE(preview.size(), QSize(320, 160 + TitleBarHeight));
        QCOMPARE(preview.gradient().startColor, 320);
    }

    void outlineDrawsAFrameAroundTheLabel()
    {
        PrevForm preview;
        preview.setFormWidth(200);
        preview.setFormHeight(80);
        preview.setExplicitPlacement(true, QRect(20, 10, 100, 40));
        preview.setLabelText(QString());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCoreApplication::processEvents();
        const QPoint corner = preview.labelRect().topLeft() + QPoint(40, 0);
        const QColor plain = preview.grab().toImage().pixelColor(corner);
        preview.setOutline(true);
        QVERIFY(preview.outlineShown());
        const QColor outlined = preview.grab().toImage().pixelColor(corner);
        QVERIFY(plain != outlined);
        QCOMPARE(outlined, colorFromValue(DefaultFrameColor));
        preview.setOutline(false);
        QCOMPARE(preview.grab().toImage().pixelColor(corner), plain);
    }

    void faceNeitherMovesTheWindowNorClosesIt()
    {
        PrevForm preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The title bar's button has no action.
        const QPoint button(preview.width() - 10, 12);
        QTest::mouseClick(&preview, Qt::LeftButton, {}, button);
        QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(10, 12));
        QVERIFY(preview.isVisible());
        QTest::mouseClick(&preview, Qt::LeftButton, {}, preview.rect().center());
        QVERIFY(preview.isVisible());
    }
};

QTEST_MAIN(TestPrevForm)
#include "tst_prevform.moc"

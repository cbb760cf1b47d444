/*
 * Drives the option editor's look page through an EditorFixture and checks how each control's
 * handler changes the preview and which apply button it enables. The table-driven test pairs a
 * named control with a value and feeds it through userChanges the way a user would. It then reads
 * the result back by short name through previewProperty and compares the enabled apply buttons,
 * after disableApplyButtons has cleared them so only the handler's own button can show. The other
 * tests check rules that span controls: border presets and styles selecting each other, the
 * background kind enabling its controls, key-colour margins, alpha positions, fitting a picture
 * and failing to load one, and the time format. Each test builds a fresh fixture, so no state
 * carries from one test to the next.
 */
#include "editorfixture.h"

#include "editor/colorbox.h"
#include "editor/fontbox.h"
#include "editor/numberbox.h"
#include "editor/pathfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The object names of the apply buttons the tests watch. disableApplyButtons and
// enabledApplyButtons both walk this list, so a button left out is never cleared and never
// reported.
const QStringList ApplyButtons
    = QStringLiteral("SysApply,SizeApply,BorderApply,BackApply,TransApply,TextApply,"
                     "TextPosApply")
          .split(u',');

// One property of the preview by a short name, so that a table row can name what a handler sets.
QVariant previewProperty(const PrevForm &p, const QString &name)
{
    // The map is built on each call, and its lambdas capture p by reference, so each one reads the
    // preview at the moment of lookup. "direction" goes through directionIndex so it compares as a
    // list index. "alpha" reports 255 while blending is off, so the AlphaTrans row at 128 sees the
    // raw slider value only because blending is on.
    const QMap<QString, std::function<QVariant()>> properties = {
        { QStringLiteral("outer"), [&] { return int(p.panel().outer); } },
        { QStringLiteral("inner"), [&] { return int(p.panel().inner); } },
        { QStringLiteral("lineColor"), [&] { return p.panel().lineColor; } },
        { QStringLiteral("band"), [&] { return p.panel().bandWidth; } },
        { QStringLiteral("panelColor"), [&] { return p.panel().color; } },
        { QStringLiteral("frameColor"), [&] { return p.frame().frameColor; } },
        { QStringLiteral("gradientShown"), [&] { return p.gradient().visible; } },
        { QStringLiteral("textureShown"), [&] { return p.texture().visible; } },
        { QStringLiteral("gradientStart"), [&] { return p.gradient().startColor; } },
        { QStringLiteral("gradientStop"), [&] { return p.gradient().stopColor; } },
        { QStringLiteral("direction"), [&] { return directionIndex(p.gradient().direction); } },
        { QStringLiteral("fillType"), [&] { return p.texture().fillType; } },
        { QStringLiteral("keyOn"), [&] { return p.keyTransparency(); } },
        { QStringLiteral("keyColor"), [&] { return p.keyColor(); } },
        { QStringLiteral("alpha"), [&] { return p.alphaBlend() ? p.alphaValue() : 255; } },
        { QStringLiteral("labelText"), [&] { return p.label().text; } },
        { QStringLiteral("textStyle"), [&] { return int(p.label().style); } },
        { QStringLiteral("textColor"), [&] { return p.label().color; } },
        { QStringLiteral("pointSize"), [&] { return p.label().font.pointSize(); } },
        { QStringLiteral("bold"), [&] { return p.label().font.bold(); } },
        { QStringLiteral("italic"), [&] { return p.label().font.italic(); } },
        { QStringLiteral("explicit"), [&] { return p.label().explicitPlacement; } },
        { QStringLiteral("labelWidth"), [&] { return p.label().bounds.width(); } },
        { QStringLiteral("labelHeight"), [&] { return p.label().bounds.height(); } },
        { QStringLiteral("labelLeft"), [&] { return p.label().bounds.left(); } },
        { QStringLiteral("labelTop"), [&] { return p.label().bounds.top(); } },
        { QStringLiteral("width"), [&] { return p.width(); } },
        { QStringLiteral("height"), [&] { return p.height(); } },
    };
    // An unknown name yields an invalid QVariant instead of calling anything, so a misspelt name
    // in a row fails the compare rather than crashing.
    return properties.contains(name) ? properties[name]() : QVariant();
}

// Changes a control as the user would: a list entry, a colour, a number, a click, a typed text.
void userChanges(QWidget *control, const QVariant &value)
{
    // A check box ignores value and only toggles, so a row's expected result depends on the state
    // the page loaded the box in.
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->click();
    } else if (auto *number = qobject_cast<QSpinBox *>(control)) {
        // QSpinBox emits valueChanged only when the number actually changes, so a row whose value
        // equals the loaded one would run no handler.
        number->setValue(value.toInt());
    } else if (auto *colours = qobject_cast<ColorBox *>(control)) {
        // The colour is stored first and colorPicked is then emitted by hand, so the new colour is
        // already in the box when the handler reads it.
        colours->setColor(value.toInt());
        emit colours->colorPicked();
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        // An editable list takes the value as text, as the time format does; a fixed list takes it
        // as an index.
        if (list->isEditable()) {
            list->setEditText(value.toString());
        } else {
            // QComboBox raises activated only on user interaction, never from setCurrentIndex, so
            // it is emitted here by hand with the same index.
            list->setCurrentIndex(value.toInt());
            emit list->activated(value.toInt());
        }
    } else if (auto *track = qobject_cast<QSlider *>(control)) {
        // QSlider also emits only on a real change; alphaPositions relies on this by moving the
        // slider away from the target first.
        track->setValue(value.toInt());
    } else {
        // QFAIL records the failure and returns from this helper only.
        QFAIL("a control the test does not know");
    }
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class TestOptionHandlers : public QObject
{
    Q_OBJECT

    void disableApplyButtons(EditorFixture &f)
    {
        // Clearing the watched buttons before the change under test makes the later compare show
        // only what that change enabled, whatever page loading or a setup choice enabled before.
        for (const QString &name : ApplyButtons)
            f.control<QPushButton>(name)->setEnabled(false);
    }

    // Returns, through the fixture, the names from ApplyButtons whose buttons are currently
    // enabled.
    QStringList enabledApplyButtons(EditorFixture &f) { return f.enabledButtons(ApplyButtons); }

private slots:
    // Each row names a control and the value handed to userChanges. It also names a preview
    // property read back by previewProperty with its expected value, the one apply button that
    // must end up enabled, and an optional setup choice. An empty property skips the preview
    // compare, as for the system options, where only the button is checked.
    void eachTagSetsItsPreviewPropertyAndEnablesItsApply_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("apply");
        // A list entry chosen first ("BGStyle=1"), so that the property shows.
        QTest::addColumn<QString>("setup");

        // Lists and colour boxes
        QTest::newRow("list 0 BorderStyle")
            << "BorderStyle" << QVariant(2) << "outer" << QVariant(9) << "BorderApply"
            << "";
        // A style index goes straight to the preview, so outer style 3 reads back as 3.
        QTest::newRow("list 1 BorderOuter")
            << "BorderOuter" << QVariant(3) << "outer" << QVariant(3) << "BorderApply"
            << "";
        QTest::newRow("list 2 BorderInner")
            << "BorderInner" << QVariant(11) << "inner" << QVariant(11) << "BorderApply"
            << "";
        QTest::newRow("colour 3 BorderColor")
            << "BorderColor" << QVariant(0x0000FF) << "lineColor" << QVariant(0x0000FF) << "BorderApply"
            << "";
        QTest::newRow("list 4 BGStyle")
            << "BGStyle" << QVariant(1) << "textureShown" << QVariant(true) << "BackApply"
            << "";
        // Kind 1 is chosen first so the texture layer is the one in use; design index 3 is
        // expected to read back as the fill type named Hanoi.
        QTest::newRow("list 5 BGDesign")
            << "BGDesign" << QVariant(3) << "fillType" << QVariant(QStringLiteral("Hanoi")) << "BackApply"
            << "BGStyle=1";
        // With no setup choice the colour boxes feed the gradient.
        // colourBoxesFollowTheBackgroundKind shows them feeding the texture once kind 1 is chosen.
        QTest::newRow("colour 6 ColorBegin")
            << "ColorBegin" << QVariant(0x123456) << "gradientStart" << QVariant(0x123456) << "BackApply"
            << "";
        QTest::newRow("colour 7 ColorEnd")
            << "ColorEnd" << QVariant(0x654321) << "gradientStop" << QVariant(0x654321) << "BackApply"
            << "";
        QTest::newRow("list 8 BGColorDirection")
            << "BGColorDirection" << QVariant(1) << "direction" << QVariant(1) << "BackApply"
            << "";
        QTest::newRow("colour 9 TransColor")
            << "TransColor" << QVariant(0x00FF00) << "keyColor" << QVariant(0x00FF00) << "TransApply"
            << "";
        // The typed pattern hh:mm is expected to render as 15:04, so this row depends on the clock
        // time the fixture supplies.
        QTest::newRow("list 10 TimeFormat") << "TimeFormat" << QVariant(QStringLiteral("hh:mm"))
                                            << "labelText" << QVariant(QStringLiteral("15:04")) << "TextApply"
                                            << "";
        QTest::newRow("list 11 TextStyle")
            << "TextStyle" << QVariant(3) << "textStyle" << QVariant(3) << "TextApply"
            << "";
        QTest::newRow("colour 13 TextFontColor")
            << "TextFontColor" << QVariant(0x0000FF) << "textColor" << QVariant(0x0000FF) << "TextApply"
            << "";
        // Check boxes; each click toggles the box from the built-in look the page reloaded
        QTest::newRow("check 0 ShowTitlebar")
            << "ShowTitlebar" << QVariant() << "frameColor" << QVariant(DefaultFrameColor) << "SizeApply"
            << "";
        // Here the click happens under the picture kind (setup BGStyle=2) and leaves a stretched
        // fill, as unchecking the fit does in pictureFitsTheWindow.
        QTest::newRow("check 1 SizeFitToPic")
            << "SizeFitToPic" << QVariant() << "fillType" << QVariant(FillType::BitmapStretch) << "BackApply"
            << "BGStyle=2";
        // The key box is expected to turn on, so the loaded page has it off.
        QTest::newRow("check 2 TransPic")
            << "TransPic" << QVariant() << "keyOn" << QVariant(true) << "TransApply"
            << "";
        QTest::newRow("check 3 TextFontBold")
            << "TextFontBold" << QVariant() << "bold" << QVariant(true) << "TextApply"
            << "";
        QTest::newRow("check 4 TextFontItalic")
            << "TextFontItalic" << QVariant() << "italic" << QVariant(true) << "TextApply"
            << "";
        QTest::newRow("check 5 EnModifyTextPosition")
            << "EnModifyTextPosition" << QVariant() << "explicit" << QVariant(true) << "TextPosApply"
            << "";
        // The system options have no preview effect, so their rows leave the property empty and
        // check only that SysApply is the enabled button.
        QTest::newRow("check 100 AutoRun") << "AutoRun" << QVariant() << "" << QVariant() << "SysApply"
                                           << "";
        QTest::newRow("check 101 StayOnTop") << "StayOnTop" << QVariant() << "" << QVariant() << "SysApply"
                                             << "";
        QTest::newRow("check 102 AutoHide") << "AutoHide" << QVariant() << "" << QVariant() << "SysApply"
                                            << "";
        QTest::newRow("check 105 DisAlarmWav")
            << "DisAlarmWav" << QVariant() << "" << QVariant() << "SysApply"
            << "";
        QTest::newRow("check 106 DisOCHint") << "DisOCHint" << QVariant() << "" << QVariant() << "SysApply"
                                             << "";
        // Number boxes
        QTest::newRow("number 0 FormWidth")
            << "FormWidth" << QVariant(300) << "width" << QVariant(300) << "SizeApply"
            << "";
        // The preview's height counts TitleBarHeight on top of the box value, as
        // pictureFitsTheWindow also checks, so 100 in the box reads back as 123.
        QTest::newRow("number 1 FormHeight")
            << "FormHeight" << QVariant(100) << "height" << QVariant(123) << "SizeApply"
            << "";
        QTest::newRow("number 2 TextFontSize")
            << "TextFontSize" << QVariant(30) << "pointSize" << QVariant(30) << "TextApply"
            << "";
        QTest::newRow("number 3 TextWidth")
            << "TextWidth" << QVariant(90) << "labelWidth" << QVariant(90) << "TextPosApply"
            << "";
        QTest::newRow("number 4 TextHeight")
            << "TextHeight" << QVariant(20) << "labelHeight" << QVariant(20) << "TextPosApply"
            << "";
        QTest::newRow("number 5 TextLeft")
            << "TextLeft" << QVariant(11) << "labelLeft" << QVariant(11) << "TextPosApply"
            << "";
        QTest::newRow("number 6 TextTop")
            << "TextTop" << QVariant(9) << "labelTop" << QVariant(9) << "TextPosApply"
            << "";
        // The auto-hide delay is a system option too: there is nothing to read on the preview,
        // only SysApply to check.
        QTest::newRow("number 103 AutoHideTime")
            << "AutoHideTime" << QVariant(30) << "" << QVariant() << "SysApply"
            << "";
        // The track bar
        QTest::newRow("track AlphaTrans")
            << "AlphaTrans" << QVariant(128) << "alpha" << QVariant(128) << "TransApply"
            << "";
    }
    // Each table row runs on a fresh fixture with the look page open.
    void eachTagSetsItsPreviewPropertyAndEnablesItsApply()
    {
        QFETCH(QString, control);
        QFETCH(QVariant, value);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        QFETCH(QString, apply);
        QFETCH(QString, setup);
        EditorFixture f;
        f.openLookPage();
        if (!setup.isEmpty()) {
            const QStringList choice = setup.split(u'=');
            // "BGStyle=1" splits into the control name and the index 1, which is fed as a list
            // choice. This happens before the buttons are cleared, so BackApply from the setup
            // does not leak into the compare.
            userChanges(f.control<QWidget>(choice[0]), choice[1].toInt());
        }
        disableApplyButtons(f);
        auto *widget = f.control<QWidget>(control);
        // The control is enabled by hand so that rows for controls the page loads disabled, such
        // as the position boxes or the sound box, still reach their handler.
        widget->setEnabled(true);
        userChanges(widget, value);
        if (!property.isEmpty())
            QCOMPARE(previewProperty(f.preview, property), expected);
        // Exactly one button must be enabled: a handler that also enabled another apply button
        // fails here.
        QCOMPARE(enabledApplyButtons(f), QStringList { apply });
    }

    // The last face is chosen so the choice is likely to differ from the loaded one, and activated
    // is emitted by hand as userChanges does for lists.
    void fontListSetsThePreviewFace()
    {
        EditorFixture f;
        f.openLookPage();
        disableApplyButtons(f);
        auto *fonts = f.control<FontBox>(QStringLiteral("TextFont"));
        const int last = fonts->count() - 1;
        fonts->setCurrentIndex(last);
        emit fonts->activated(last);
        QCOMPARE(f.preview.label().font.family(), fonts->itemText(last));
        QCOMPARE(enabledApplyButtons(f), QStringList { QStringLiteral("TextApply") });
    }

    // Each preset index gives an outer and inner style pair and a band width. Preset 0 clears both
    // styles and the band, and presets 1 to 4 set a band of 2.
    void borderPresetSetsBothStyles_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("band");
        QTest::newRow("无边框") << 0 << int(FrameStyle::None) << int(FrameStyle::None) << 0;
        QTest::newRow("样式一") << 1 << int(FrameStyle::Raised) << int(FrameStyle::Lowered) << 2;
        QTest::newRow("样式二") << 2 << int(FrameStyle::Popup) << int(FrameStyle::Status) << 2;
        QTest::newRow("样式三") << 3 << int(FrameStyle::Lowered) << int(FrameStyle::Raised) << 2;
        QTest::newRow("样式四") << 4 << int(FrameStyle::Status) << int(FrameStyle::Popup) << 2;
    }
    void borderPresetSetsBothStyles()
    {
        QFETCH(int, preset);
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, band);
        EditorFixture f;
        f.openLookPage();
        // The border colour is set to something else first, without a pick signal, so the compares
        // can show that the preset resets it to 0xE7E7E7.
        f.control<ColorBox>(QStringLiteral("BorderColor"))->setColor(0x112233);
        userChanges(f.control<QComboBox>(QStringLiteral("BorderStyle")), preset);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BorderOuter"))->currentIndex(), outer);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BorderInner"))->currentIndex(), inner);
        QCOMPARE(f.control<ColorBox>(QStringLiteral("BorderColor"))->color(), 0xE7E7E7);
        QCOMPARE(int(f.preview.panel().outer), outer);
        QCOMPARE(int(f.preview.panel().inner), inner);
        QCOMPARE(f.preview.panel().lineColor, 0xE7E7E7);
        QCOMPARE(f.preview.panel().bandWidth, band);
    }

    // The reverse of the presets: a style pair selects its preset, and a pair no preset has
    // selects 5. The band is 0 only when both styles are None.
    void stylesSelectTheirPreset_data()
    {
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("band");
        QTest::newRow("None None 无边框") << int(FrameStyle::None) << int(FrameStyle::None) << 0 << 0;
        QTest::newRow("Raised Lowered 样式一")
            << int(FrameStyle::Raised) << int(FrameStyle::Lowered) << 1 << 2;
        QTest::newRow("Popup Status 样式二") << int(FrameStyle::Popup) << int(FrameStyle::Status) << 2 << 2;
        QTest::newRow("Lowered Raised 样式三")
            << int(FrameStyle::Lowered) << int(FrameStyle::Raised) << 3 << 2;
        QTest::newRow("Status Popup 样式四") << int(FrameStyle::Status) << int(FrameStyle::Popup) << 4 << 2;
        QTest::newRow("Flat None 自定义") << int(FrameStyle::Flat) << int(FrameStyle::None) << 5 << 2;
        QTest::newRow("None Bump 自定义") << int(FrameStyle::None) << int(FrameStyle::Bump) << 5 << 2;
    }
    void stylesSelectTheirPreset()
    {
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, preset);
        QFETCH(int, band);
        EditorFixture f;
        f.openLookPage();
        const qint32 panelBefore = f.preview.panel().color;
        // Inner is chosen before outer, and the preset is read only after both, so it reflects the
        // final pair.
        userChanges(f.control<QComboBox>(QStringLiteral("BorderInner")), inner);
        userChanges(f.control<QComboBox>(QStringLiteral("BorderOuter")), outer);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BorderStyle"))->currentIndex(), preset);
        QCOMPARE(f.preview.panel().bandWidth, band);
        // Choosing the styles one by one leaves the margin colours alone.
        QCOMPARE(f.preview.panel().color, panelBefore);
    }

    // Outer is set to Flat so the styles already form the custom pair. Choosing preset 5 must then
    // change neither the styles, the colour nor any apply button.
    void customPresetDoesNothing()
    {
        EditorFixture f;
        f.openLookPage();
        disableApplyButtons(f);
        userChanges(f.control<QComboBox>(QStringLiteral("BorderOuter")), int(FrameStyle::Flat));
        // A second clear drops the BorderApply the style change just enabled, so only preset 5's
        // own effect is measured.
        disableApplyButtons(f);
        // The colour is set without a pick signal, so any later change to it can only come from
        // the preset handler.
        f.control<ColorBox>(QStringLiteral("BorderColor"))->setColor(0x112233);
        userChanges(f.control<QComboBox>(QStringLiteral("BorderStyle")), 5);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BorderOuter"))->currentIndex(), int(FrameStyle::Flat));
        QCOMPARE(f.control<ColorBox>(QStringLiteral("BorderColor"))->color(), 0x112233);
        QCOMPARE(enabledApplyButtons(f), QStringList());
    }

    // Per kind, the rows give which controls end enabled and what the colour label reads. The
    // colour boxes serve kinds 0 and 1, the direction only 0, the design only 1, and the picture
    // file and fit box only 2.
    void backgroundKindEnablesItsControls_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("colours");
        QTest::addColumn<bool>("direction");
        QTest::addColumn<bool>("texture");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("label");
        QTest::newRow("过渡色") << 0 << true << true << false << false << "过渡颜色: ";
        QTest::newRow("水印") << 1 << true << false << true << false << "水印颜色: ";
        QTest::newRow("图片") << 2 << false << false << false << true << "过渡颜色: ";
    }
    void backgroundKindEnablesItsControls()
    {
        QFETCH(int, kind);
        QFETCH(bool, colours);
        QFETCH(bool, direction);
        QFETCH(bool, texture);
        QFETCH(bool, picture);
        QFETCH(QString, label);
        EditorFixture f;
        f.openLookPage();
        userChanges(f.control<QComboBox>(QStringLiteral("BGStyle")), kind);
        QCOMPARE(f.control<QWidget>(QStringLiteral("ColorBegin"))->isEnabled(), colours);
        QCOMPARE(f.control<QWidget>(QStringLiteral("ColorEnd"))->isEnabled(), colours);
        QCOMPARE(f.control<QWidget>(QStringLiteral("BGColorDirection"))->isEnabled(), direction);
        QCOMPARE(f.control<QWidget>(QStringLiteral("BGDesign"))->isEnabled(), texture);
        QCOMPARE(f.control<QWidget>(QStringLiteral("BGPicFile"))->isEnabled(), picture);
        QCOMPARE(f.control<QWidget>(QStringLiteral("SizeFitToPic"))->isEnabled(), picture);
        // "图片" leaves the routing label as the previous kind set it.
        QCOMPARE(f.control<QLabel>(QStringLiteral("BGColorLabel"))->text(), label);
        // The gradient layer shows only for GradientBackground; each other kind shows the texture
        // layer instead.
        QCOMPARE(f.preview.gradient().visible, kind == GradientBackground);
        QCOMPARE(f.preview.texture().visible, kind != GradientBackground);
    }

    // With no picture chosen, the picture kind still shows the texture layer with FillType::None
    // and a null picture.
    void pictureKindWithoutAPictureShowsTheTextureLayerAsItWas()
    {
        EditorFixture f;
        f.openLookPage();
        userChanges(f.control<QComboBox>(QStringLiteral("BGStyle")), int(PictureBackground));
        QVERIFY(!f.preview.gradient().visible);
        QVERIFY(f.preview.texture().visible);
        QCOMPARE(f.preview.texture().fillType, FillType::None);
        QVERIFY(f.preview.texture().picture.isNull());
        // Applied so, the clock shows the same texture layer and remembers no picture.
        f.control<QPushButton>(QStringLiteral("BackApply"))->click();
        QVERIFY(!f.clock.face.gradient().visible);
        QCOMPARE(f.clock.face.texture().fillType, FillType::None);
        QVERIFY(f.clock.face.bgPicFile().isEmpty());
        // No message may appear, since no file was chosen that could fail to load.
        QVERIFY(f.dialogs.m_messages.isEmpty());
    }

    // Under the texture kind the two colour boxes set the texture's dark and light colours and
    // leave the gradient start colour untouched.
    void colourBoxesFollowTheBackgroundKind()
    {
        EditorFixture f;
        f.openLookPage();
        userChanges(f.control<QComboBox>(QStringLiteral("BGStyle")), int(TextureBackground));
        userChanges(f.control<ColorBox>(QStringLiteral("ColorBegin")), 0x000080);
        userChanges(f.control<ColorBox>(QStringLiteral("ColorEnd")), 0x00FFFF);
        QCOMPARE(f.preview.texture().darkColor, 0x000080);
        QCOMPARE(f.preview.texture().lightColor, 0x00FFFF);
        QVERIFY(f.preview.gradient().startColor != 0x000080);
    }

    // Only the row with preset 0 and the key on moves the margins to the key colour. Turning the
    // key off or choosing a bordered preset keeps the defaults.
    void marginColours_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("transPic");
        QTest::addColumn<bool>("atKey");
        QTest::newRow("无边框, key on") << 0 << true << true;
        QTest::newRow("无边框, key off") << 0 << false << false;
        QTest::newRow("样式一, key on") << 1 << true << false;
    }
    void marginColours()
    {
        QFETCH(int, preset);
        QFETCH(bool, transPic);
        QFETCH(bool, atKey);
        EditorFixture f;
        f.openLookPage();
        auto *key = f.control<QCheckBox>(QStringLiteral("TransPic"));
        // The box is clicked only when its state differs, so it reaches transPic through its
        // handler rather than being set silently.
        if (key->isChecked() != transPic)
            key->click();
        userChanges(f.control<QComboBox>(QStringLiteral("BorderStyle")), preset);
        // A new key colour: margins at key only for a borderless face with the key on.
        userChanges(f.control<ColorBox>(QStringLiteral("TransColor")), 0x00FF00);
        // The panel colour, the texture's normal colour and the frame colour are expected to move
        // together, all to the key or all to the defaults.
        const qint32 panel = atKey ? 0x00FF00 : DefaultPanelColor;
        QCOMPARE(f.preview.panel().color, panel);
        QCOMPARE(f.preview.texture().normalColor, panel);
        QCOMPARE(f.preview.frame().frameColor, atKey ? 0x00FF00 : DefaultFrameColor);
        QCOMPARE(f.preview.keyColor(), 0x00FF00);
    }

    void titleBarBoxChoosesTheFrameColour()
    {
        EditorFixture f;
        f.openLookPage();
        auto *titleBar = f.control<QCheckBox>(QStringLiteral("ShowTitlebar"));
        if (!f.control<QCheckBox>(QStringLiteral("TransPic"))->isChecked())
            f.control<QCheckBox>(QStringLiteral("TransPic"))->click();
        // setChecked fixes the starting state without a click, so the following click is the one
        // that unchecks the box. With the key on, that click gives the frame the key colour.
        titleBar->setChecked(true);
        titleBar->click(); // now unchecked, key on
        QCOMPARE(f.preview.frame().frameColor, f.control<ColorBox>(QStringLiteral("TransColor"))->color());
        // Checking the box again restores DefaultFrameColor and turns the preview's title bar on.
        titleBar->click();
        QCOMPARE(f.preview.frame().frameColor, DefaultFrameColor);
        QVERIFY(f.preview.frame().titleBar);
    }

    void keyBoxTakesTheMarginsOnlyWithoutBorder()
    {
        EditorFixture f;
        f.openLookPage();
        auto *key = f.control<QCheckBox>(QStringLiteral("TransPic"));
        if (key->isChecked())
            key->click();
        QVERIFY(!f.preview.keyTransparency());
        QCOMPARE(f.preview.panel().color, DefaultPanelColor);
        // Both styles are set to None before the key goes on, because the margins take the key
        // colour only on a borderless face.
        userChanges(f.control<QComboBox>(QStringLiteral("BorderOuter")), int(FrameStyle::None));
        userChanges(f.control<QComboBox>(QStringLiteral("BorderInner")), int(FrameStyle::None));
        key->click();
        QVERIFY(f.preview.keyTransparency());
        // The test expects 0xFF00FF here, the key colour as the page loads it; turning the key off
        // again restores both default colours.
        QCOMPARE(f.preview.panel().color, 0xFF00FF);
        QCOMPARE(f.preview.frame().frameColor, 0xFF00FF);
        key->click();
        QCOMPARE(f.preview.panel().color, DefaultPanelColor);
        QCOMPARE(f.preview.frame().frameColor, DefaultFrameColor);
    }

    // Position 255 turns blending off with full opacity. Any lower position turns blending on with
    // opacity position / 255: 254 gives 254/255 ≈ 0.996, and 0 gives 0.0.
    void alphaPositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("blend");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("255 opaque, blending off") << 255 << false << 1.0;
        QTest::newRow("254 blending on") << 254 << true << 254 / 255.0;
        QTest::newRow("0 invisible") << 0 << true << 0.0;
    }
    void alphaPositions()
    {
        QFETCH(int, position);
        QFETCH(bool, blend);
        QFETCH(qreal, opacity);
        EditorFixture f;
        f.openLookPage();
        auto *track = f.control<QSlider>(QStringLiteral("AlphaTrans"));
        // The slider first moves to a different value, 1 when the target is 0 and 0 otherwise, so
        // the second setValue always emits.
        track->setValue(position == 0 ? 1 : 0);
        track->setValue(position);
        QCOMPARE(f.preview.alphaBlend(), blend);
        // alphaValue holds the raw position even at 255, where blending is off.
        QCOMPARE(f.preview.alphaValue(), position);
        QCOMPARE(f.preview.windowOpacity(), opacity);
    }

    // The window size is the picture size plus 14 in each direction, held to the boxes' ranges.
    // 200x100 gives 214x114. 1100x900 would give 1114x914 and stops at 1024x768. 10x10 would give
    // 24x24 and rises to the minimums 130x50.
    void pictureFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("200x100") << QSize(200, 100) << 214 << 114;
        QTest::newRow("1100x900 at the ends of the ranges") << QSize(1100, 900) << 1024 << 768;
        QTest::newRow("10x10 at the minimums") << QSize(10, 10) << 130 << 50;
    }
    void pictureFitsTheWindow()
    {
        QFETCH(QSize, picture);
        QFETCH(int, width);
        QFETCH(int, height);
        EditorFixture f;
        f.openLookPage();
        userChanges(f.control<QComboBox>(QStringLiteral("BGStyle")), int(PictureBackground));
        disableApplyButtons(f);
        // chooseOpenFile queues the path the fixture's open dialog will return on its next use.
        f.dialogs.chooseOpenFile(f.picture(picture.width(), picture.height()));
        f.control<PathField>(QStringLiteral("BGPicFile"))->pickerButton()->click();
        // The first recorded dialog names the bitmap filter and starts in the fixture's folder.
        QCOMPARE(f.fileDialogs().value(0), QStringLiteral("open 图片文件(*.bmp) in %1").arg(f.folder.path()));
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), width);
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormHeight"))->value(), height);
        // The preview is the box size plus TitleBarHeight in height.
        QCOMPARE(f.preview.size(), QSize(width, height + TitleBarHeight));
        // A fitted picture is drawn centred; the size boxes follow the picture instead of
        // stretching it.
        QCOMPARE(f.preview.texture().fillType, FillType::BitmapCenter);
        QCOMPARE(f.preview.texture().picture.size(), picture);
        // Only BackApply is required; the size change may enable other buttons too, so the check
        // is contains rather than an exact list.
        QVERIFY(enabledApplyButtons(f).contains(QStringLiteral("BackApply")));

        // Unchecking the fit keeps the size and stretches the picture.
        f.control<QCheckBox>(QStringLiteral("SizeFitToPic"))->click();
        QCOMPARE(f.preview.texture().fillType, FillType::BitmapStretch);
        QCOMPARE(f.preview.size(), QSize(width, height + TitleBarHeight));
    }

    // Two picks of the same path are queued; the third click finds the queue empty and acts as a
    // cancel.
    void pickingTheSamePictureAgainChangesNothing()
    {
        EditorFixture f;
        f.openLookPage();
        const QString path = f.picture(200, 100);
        f.dialogs.chooseOpenFile(path);
        f.dialogs.chooseOpenFile(path);
        auto *field = f.control<PathField>(QStringLiteral("BGPicFile"));
        // The field is enabled by hand because the background kind is not set to picture here.
        field->setEnabled(true);
        field->pickerButton()->click();
        // The width is changed by hand after the first pick, so a refit on the second pick would
        // show as the width returning to 214.
        f.control<NumberBox>(QStringLiteral("FormWidth"))->setValue(300);
        disableApplyButtons(f);
        field->pickerButton()->click();
        // The repeat of the current path refits nothing and enables no apply button.
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), 300);
        QCOMPARE(enabledApplyButtons(f), QStringList());
        // Cancel leaves the field as it was.
        field->pickerButton()->click();
        QCOMPARE(field->text(), path);
    }

    void aPictureThatCannotBeLoadedIsReported()
    {
        EditorFixture f;
        f.openLookPage();
        // The file is never created, so loading it fails.
        const QString missing = f.folder.filePath(QStringLiteral("missing.bmp"));
        f.dialogs.chooseOpenFile(missing);
        auto *field = f.control<PathField>(QStringLiteral("BGPicFile"));
        field->setEnabled(true);
        disableApplyButtons(f);
        field->pickerButton()->click();
        // The message names the full path. The field stays empty and the width stays at its loaded
        // 130.
        QCOMPARE(f.dialogs.m_messages, QStringList { QStringLiteral("Cannot open file %1").arg(missing) });
        QCOMPARE(field->text(), QString());
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), 130);
        QCOMPARE(enabledApplyButtons(f), QStringList());
    }

    // After a good pick, a failed second pick keeps the good path and picture in both the field
    // and the preview.
    void aPictureThatFailedChangesNeitherPreviewNorClock()
    {
        EditorFixture f;
        f.openLookPage();
        userChanges(f.control<QComboBox>(QStringLiteral("BGStyle")), int(PictureBackground));
        const QString good = f.picture(200, 100);
        const QString missing = f.folder.filePath(QStringLiteral("missing.bmp"));
        f.dialogs.chooseOpenFile(good);
        f.dialogs.chooseOpenFile(missing);
        auto *field = f.control<PathField>(QStringLiteral("BGPicFile"));
        field->pickerButton()->click();
        field->pickerButton()->click();
        QCOMPARE(f.dialogs.m_messages, QStringList { QStringLiteral("Cannot open file %1").arg(missing) });
        QCOMPARE(f.preview.texture().picture.size(), QSize(200, 100));
        QCOMPARE(field->text(), good);

        f.control<QPushButton>(QStringLiteral("BackApply"))->click();
        // Applying shows no further message, because only the good picture is carried to the
        // clock.
        QCOMPARE(f.dialogs.m_messages.size(), 1);
        QCOMPARE(f.clock.face.bgPicFile(), good);
        QCOMPARE(f.clock.face.texture().picture.size(), QSize(200, 100));
        // The clock face takes the box values for a 200x100 picture, 214x114, without the
        // TitleBarHeight the preview adds.
        QCOMPARE(f.clock.face.size(), QSize(214, 114));
        // BackApply turns itself off once its changes are applied.
        QVERIFY(!f.control<QPushButton>(QStringLiteral("BackApply"))->isEnabled());
    }

    void alarmFileEnablesTheSoundBox()
    {
        EditorFixture f;
        // The form is shown without openLookPage because the alarm options are tested here.
        f.form->show();
        // The sound box starts disabled while no alarm file is set; choosing a wav file enables it
        // along with SysApply.
        QVERIFY(!f.control<QCheckBox>(QStringLiteral("DisAlarmWav"))->isEnabled());
        f.dialogs.chooseOpenFile(QStringLiteral("/sounds/ring.wav"));
        f.control<PathField>(QStringLiteral("AlarmFile"))->pickerButton()->click();
        QCOMPARE(f.fileDialogs().value(0), QStringLiteral("open 声音文件(*.wav) in %1").arg(f.folder.path()));
        QCOMPARE(
            f.control<PathField>(QStringLiteral("AlarmFile"))->text(), QStringLiteral("/sounds/ring.wav"));
        QVERIFY(f.control<QCheckBox>(QStringLiteral("DisAlarmWav"))->isEnabled());
        QVERIFY(f.control<QPushButton>(QStringLiteral("SysApply"))->isEnabled());
    }

    // The four position boxes are enabled exactly while the check box is checked. Checking it also
    // switches the preview to explicit placement, with bounds built from the boxes as left, top,
    // width and height.
    void textPositionBoxesFollowTheirCheckBox()
    {
        EditorFixture f;
        f.openLookPage();
        auto *enable = f.control<QCheckBox>(QStringLiteral("EnModifyTextPosition"));
        const QStringList boxes = QStringLiteral("TextWidth,TextHeight,TextLeft,TextTop").split(u',');
        // The box is first forced off through a click, so the later click always turns it on.
        if (enable->isChecked())
            enable->click();
        for (const QString &name : boxes)
            QVERIFY(!f.control<QWidget>(name)->isEnabled());
        enable->click();
        for (const QString &name : boxes)
            QVERIFY(f.control<QWidget>(name)->isEnabled());
        QVERIFY(f.preview.label().explicitPlacement);
        const QRect expected(f.control<NumberBox>(QStringLiteral("TextLeft"))->value(),
            f.control<NumberBox>(QStringLiteral("TextTop"))->value(),
            f.control<NumberBox>(QStringLiteral("TextWidth"))->value(),
            f.control<NumberBox>(QStringLiteral("TextHeight"))->value());
        QCOMPARE(f.preview.label().bounds, expected);
    }

    void positionBoxesShowTheOutlineWhileFocused()
    {
        EditorFixture f;
        f.openLookPage();
        // The window must be active, since keyboard focus moves only inside an active window.
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        // Tab 5 is made current so the position boxes are shown and can take focus.
        f.control<QTabWidget>(QStringLiteral("LookStyleOptionControl"))->setCurrentIndex(5);
        auto *enable = f.control<QCheckBox>(QStringLiteral("EnModifyTextPosition"));
        if (!enable->isChecked())
            enable->click();
        f.control<QWidget>(QStringLiteral("TextWidth"))->setFocus();
        QVERIFY(f.preview.outlineShown());
        // The outline stays up as focus moves from one position box to another, and goes only when
        // focus leaves for the check box.
        f.control<QWidget>(QStringLiteral("TextHeight"))->setFocus();
        QVERIFY(f.preview.outlineShown());
        f.control<QWidget>(QStringLiteral("TextLeft"))->setFocus();
        f.control<QWidget>(QStringLiteral("TextTop"))->setFocus();
        QVERIFY(f.preview.outlineShown());
        enable->setFocus();
        QVERIFY(!f.preview.outlineShown());
    }

    // Each row gives the text typed into the time format field and the text the preview is then
    // expected to show.
    void timeFormatFollowsEveryKeystroke_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a pattern of no entry") << QStringLiteral("hh:nn") << QStringLiteral("15:04");
        // The start of the longer entry is not completed to it.
        QTest::newRow("the shorter entry") << QStringLiteral("hh:mm") << QStringLiteral("15:04");
        QTest::newRow("the start of an entry") << QStringLiteral("hh") << QStringLiteral("15");
    }
    // The edit text is cleared first, so keyClicks types into an empty field. Each keystroke
    // updates the preview and form->timeFormat, and leaving with Tab keeps the typed text instead
    // of completing it to a list entry.
    void timeFormatFollowsEveryKeystroke()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EditorFixture f;
        f.openLookPage();
        auto *format = f.control<QComboBox>(QStringLiteral("TimeFormat"));
        format->setEditText(QString());
        QTest::keyClicks(format->lineEdit(), typed);
        // The current text equals what was typed, so no completion was inserted while typing.
        QCOMPARE(format->currentText(), typed);
        QCOMPARE(f.preview.label().text, shown);
        QCOMPARE(f.form->timeFormat(), typed);
        QTest::keyClick(format->lineEdit(), Qt::Key_Tab);
        QCOMPARE(f.form->timeFormat(), typed);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because this .cpp declares a Q_OBJECT class.
QTEST_MAIN(TestOptionHandlers)
#include "tst_optionhandlers.moc"

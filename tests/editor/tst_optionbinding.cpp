/*
 * Checks the options form's binding between the look-property table from lookProperties() and its
 * named controls, through EditorFixture. Opening the look page reloads the controls and the
 * preview from the clock face. Each Apply button pushes the edited look to the face and then
 * disables itself. SkinOpen and SkinSave read and write skin files through the fake dialogs'
 * queued answers. A save refuses any target that is not a writable regular file and reports
 * "Unable to write to". unusualLook and compareForKind make round trips comparable by ignoring
 * fields the chosen background kind does not use. Each case builds its own fixture, so no state
 * carries between cases.
 */
#include "editorfixture.h"

#include "appearance/inifile.h"
#include "appearance/lookproperty.h"
#include "appearance/skinfile.h"
#include "editor/colorbox.h"
#include "editor/fontbox.h"
#include "editor/numberbox.h"
#include "editor/pathfield.h"
#include "testsupport/lookprinting.h"
#include "testsupport/testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// The order here is the order enabledLookApplyButtons reports, and the expected lists below
// compare against it.
const QStringList LookApplyButtons
    = QStringLiteral("SizeApply,BorderApply,BackApply,TransApply,TextApply,TextPosApply").split(u',');

// An installed face other than the application's, so that a font survives the font list.
QString installedFace()
{
    // Falls back to the middle entry of the installed families. With no families, value() on an
    // out-of-range index returns an empty string.
    const QStringList families = QFontDatabase::families();
    for (const QString &preferred : { QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans") }) {
        if (families.contains(preferred))
            return preferred;
    }
    return families.value(families.size() / 2);
}

// A look with every property away from its built-in default.
ClockAppearance unusualLook(int kind, const QString &picture = {})
{
    // The picture path stays empty unless the caller passes one, which it does only for the
    // picture kind.
    ClockAppearance look;
    look.ShowTitlebar = true;
    look.FormWidth = 260;
    look.FormHeight = 90;
    look.BorderOuter = int(FrameStyle::Popup);
    look.BorderInner = int(FrameStyle::Bump);
    look.BorderColor = 0x112233;
    look.BGStyle = kind;
    look.ColorBegin = 0x445566;
    look.ColorEnd = 0x778899;
    look.BGDesign = QStringLiteral("Manhattan");
    look.BGColorDirection = 1;
    look.BGPicFile = picture;
    look.SizeFitToPic = false;
    look.TransPic = true;
    look.TransColor = 0x00FF00;
    look.AlphaTrans = 200;
    look.TimeFormat = QStringLiteral("hh:nn ampm");
    look.TextStyle = int(TextStyle::Shadowed);
    look.TextFont = installedFace();
    look.TextFontSize = 24;
    look.TextFontBold = true;
    look.TextFontItalic = true;
    look.TextFontColor = 0x0000FF;
    look.EnModifyTextPosition = true;
    look.TextWidth = 150;
    look.TextHeight = 40;
    look.TextLeft = 9;
    look.TextTop = 7;
    return look;
}

// A skin file's text, stored as UTF-8 with its byte order mark (which the INI reader understands).
bool writeSkinText(const QString &path, const QString &text)
{
    return writeAll(path, text.toUtf8().prepend("\xEF\xBB\xBF"));
}

// Two looks agree in what a background kind uses; the other kinds' fields carry no meaning for it, and a
// picture does not use the two colours either.
void compareForKind(ClockAppearance actual, const ClockAppearance &expected, int kind)
{
    // A property counts as used when it applies to any background or its backgroundKinds has bit
    // (1 << kind) set. Unused fields are copied from expected into the local copy of actual, so
    // QCOMPARE only weighs used ones.
    for (const LookProperty &property : lookProperties()) {
        const bool usedByKind = property.backgroundKinds == LookProperty::AnyBackground
            || (property.backgroundKinds & (1 << kind)) != 0;
        if (!usedByKind)
            property.setValue(actual, property.value(expected));
    }
    QCOMPARE(actual, expected);
}

} // namespace

class TestOptionBinding : public QObject
{
    Q_OBJECT

    QStringList enabledLookApplyButtons(EditorFixture &f) { return f.enabledButtons(LookApplyButtons); }

    // QAbstractButton::click() does nothing on a disabled button, which is why several cases
    // enable a button by hand before pressing it.
    void press(EditorFixture &f, const QString &button) { f.control<QPushButton>(button)->click(); }

private slots:
    void everyLookPropertyHasItsControlAndEveryNumberBoxItsRow()
    {
        EditorFixture f;
        int numberBoxes = 0;
        // Each property needs a child widget named exactly as property.name. For NumberBox, its
        // range and starting value must match the table. For sliders, only the range is checked.
        for (const LookProperty &property : lookProperties()) {
            auto *control = f.form->findChild<QWidget *>(QLatin1String(property.name));
            QVERIFY2(control, property.name);
            if (auto *box = qobject_cast<NumberBox *>(control)) {
                ++numberBoxes;
                QCOMPARE(box->minimum(), property.minimum);
                QCOMPARE(box->maximum(), property.maximum);
                QCOMPARE(box->value(), property.defaultNumber);
            } else if (auto *track = qobject_cast<QSlider *>(control)) {
                QCOMPARE(track->minimum(), property.minimum);
                QCOMPARE(track->maximum(), property.maximum);
            }
        }
        // The fixed count catches a property that should be a NumberBox but is bound to some other
        // control.
        QCOMPARE(numberBoxes, 7);
    }

    void reloadTakesEveryControlFromTheClock()
    {
        EditorFixture f;
        const ClockAppearance clock = unusualLook(TextureBackground);
        // The face takes the look before the page opens, so opening the page is what loads every
        // control from it.
        ApplyAppearance(f.clock.face, clock);
        f.openLookPage();
        // Each control shows its property of the clock's look.
        for (const LookProperty &property : lookProperties()) {
            // Properties the texture kind does not use are skipped, since their controls may hold
            // anything.
            if (property.backgroundKinds != LookProperty::AnyBackground
                && !(property.backgroundKinds & (1 << TextureBackground)))
                continue;
            auto *control = f.control<QWidget>(QLatin1String(property.name));
            QVariant shown;
            // Each control's value is read by its type. A combo gives its text for text properties
            // and its index otherwise, and everything is compared as strings.
            if (auto *box = qobject_cast<QCheckBox *>(control))
                shown = box->isChecked();
            else if (auto *number = qobject_cast<QSpinBox *>(control))
                shown = number->value();
            else if (auto *track = qobject_cast<QSlider *>(control))
                shown = track->value();
            else if (auto *colours = qobject_cast<ColorBox *>(control))
                shown = colours->color();
            else if (auto *list = qobject_cast<QComboBox *>(control))
                shown = property.isText() ? QVariant(list->currentText()) : QVariant(list->currentIndex());
            QCOMPARE(shown.toString(), property.value(clock).toString());
        }
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BorderStyle"))->currentIndex(), 5);
        QCOMPARE(f.control<QLabel>(QStringLiteral("BGColorLabel"))->text(), QStringLiteral("水印颜色: "));
        QVERIFY(f.control<QWidget>(QStringLiteral("TextLeft"))->isEnabled());
        // Straight after a reload nothing is edited, so no look Apply button is enabled.
        QCOMPARE(enabledLookApplyButtons(f), QStringList());
        // The preview shows the same look, with its own title bar.
        QCOMPARE(f.preview.size(), QSize(260, 90 + TitleBarHeight));
        QVERIFY(f.preview.texture().visible);
        QCOMPARE(f.preview.texture().fillType, QStringLiteral("Manhattan"));
        QCOMPARE(f.preview.label().font.family(), clock.TextFont);
        // The fixture's time 15:04:05 under "hh:nn ampm" gives "03:04 PM".
        QCOMPARE(f.preview.label().text, QStringLiteral("03:04 PM"));
    }

    void applyWithoutEditsKeepsTheClock_data()
    {
        QTest::addColumn<ClockAppearance>("look");
        QTest::newRow("built-in") << BuiltInAppearance();
        QTest::newRow("every property changed, texture") << unusualLook(TextureBackground);
        ClockAppearance gradient = unusualLook(GradientBackground);
        QTest::newRow("gradient 上中下") << gradient;
        gradient.BGColorDirection = 0;
        QTest::newRow("gradient 左中右") << gradient;
        ClockAppearance keyed = BuiltInAppearance();
        keyed.BorderOuter = keyed.BorderInner = int(FrameStyle::None);
        keyed.TransPic = true;
        QTest::newRow("borderless with the key on") << keyed;
        ClockAppearance typed = BuiltInAppearance();
        typed.TimeFormat = QStringLiteral("'时' hh '分' nn");
        QTest::newRow("a typed time format") << typed;
    }
    void applyWithoutEditsKeepsTheClock()
    {
        QFETCH(ClockAppearance, look);
        // A fresh fixture for each button ensures every Apply starts from the same unedited
        // reload.
        for (const QString &button : LookApplyButtons) {
            EditorFixture f;
            ApplyAppearance(f.clock.face, look);
            const ClockAppearance before = f.clock.face.look();
            f.openLookPage();
            f.control<QPushButton>(button)->setEnabled(true);
            press(f, button);
            QCOMPARE(f.clock.face.look(), before);
            // The panel colour is TransColor only when the key is on and the outer border is 0,
            // and DefaultPanelColor otherwise. The "borderless with the key on" row takes the
            // first branch.
            QCOMPARE(f.clock.face.panel().color,
                look.TransPic && look.BorderOuter == 0 ? look.TransColor : DefaultPanelColor);
            // Pressing Apply leaves its own button disabled again.
            QVERIFY(!f.control<QPushButton>(button)->isEnabled());
        }
    }

    void applyKeepsAStretchedPicture()
    {
        EditorFixture f;
        ApplyAppearance(f.clock.face, unusualLook(PictureBackground, f.picture(120, 40)));
        const ClockAppearance before = f.clock.face.look();
        f.openLookPage();
        QVERIFY(!f.control<QCheckBox>(QStringLiteral("SizeFitToPic"))->isChecked());
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BGStyle"))->currentIndex(), int(PictureBackground));
        f.control<QPushButton>(QStringLiteral("BackApply"))->setEnabled(true);
        press(f, QStringLiteral("BackApply"));
        // compareForKind is used because the picture kind does not use the gradient and texture
        // fields.
        compareForKind(f.clock.face.look(), before, PictureBackground);
    }

    void aCentredPictureReloadsItsSizePlusTheMargin()
    {
        EditorFixture f;
        ClockAppearance look = BuiltInAppearance();
        look.BGStyle = PictureBackground;
        look.BGPicFile = f.picture(200, 100);
        look.SizeFitToPic = true;
        look.FormWidth = 400;
        look.FormHeight = 300;
        ApplyAppearance(f.clock.face, look);
        f.openLookPage();
        // A 200×100 picture fitted to the window reloads as 214×114, the picture plus 14 px each
        // way. The stored 400×300 is ignored. The preview's 137 adds a title bar of 23.
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), 214);
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormHeight"))->value(), 114);
        QCOMPARE(f.preview.size(), QSize(214, 137));
        f.control<QPushButton>(QStringLiteral("SizeApply"))->setEnabled(true);
        press(f, QStringLiteral("SizeApply"));
        QCOMPARE(f.clock.face.size(), QSize(214, 114));
        QCOMPARE(f.clock.face.texture().fillType, FillType::BitmapCenter);
    }

    void titleBarHeightIsTakenOffAndPutBack()
    {
        EditorFixture f;
        ClockAppearance look = BuiltInAppearance();
        look.ShowTitlebar = true;
        look.FormHeight = 160;
        ApplyAppearance(f.clock.face, look);
        // With the title bar shown, the face is 183 high, 160 plus 23. The control shows 160, so
        // the bar is taken off on reload.
        QCOMPARE(f.clock.face.height(), 183);
        f.openLookPage();
        QVERIFY(f.control<QCheckBox>(QStringLiteral("ShowTitlebar"))->isChecked());
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormHeight"))->value(), 160);
        QCOMPARE(f.preview.height(), 183);
        // Clicking the checkbox is an edit, so SizeApply becomes enabled without help. The face
        // then gets a fixed height of 160.
        f.control<QCheckBox>(QStringLiteral("ShowTitlebar"))->click();
        press(f, QStringLiteral("SizeApply"));
        QVERIFY(!f.clock.face.frame().titleBar);
        QCOMPARE(f.clock.face.height(), 160);
        QCOMPARE(f.clock.face.minimumHeight(), 160);
        QCOMPARE(f.clock.face.maximumHeight(), 160);
    }

    void aNarrowClockIsWidenedToTheMinimum()
    {
        EditorFixture f;
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = 100;
        ApplyAppearance(f.clock.face, look);
        QCOMPARE(f.clock.face.width(), 100);
        f.openLookPage();
        // A stored width of 100 reloads as 130, and applying widens the face to match.
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), 130);
        QCOMPARE(f.preview.width(), 130);
        f.control<QPushButton>(QStringLiteral("SizeApply"))->setEnabled(true);
        press(f, QStringLiteral("SizeApply"));
        QCOMPARE(f.clock.face.width(), 130);
    }

    void opacityIsReloaded_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::newRow("blending off") << 255;
        QTest::newRow("128") << 128;
        QTest::newRow("0") << 0;
    }
    void opacityIsReloaded()
    {
        QFETCH(int, alpha);
        EditorFixture f;
        ClockAppearance look = BuiltInAppearance();
        look.AlphaTrans = alpha;
        ApplyAppearance(f.clock.face, look);
        f.openLookPage();
        QCOMPARE(f.control<QSlider>(QStringLiteral("AlphaTrans"))->value(), alpha);
        // Blending is reported as on for every alpha except 255.
        QCOMPARE(f.preview.alphaBlend(), alpha != 255);
    }

    void switchingAPictureToATextureClearsThePicture()
    {
        EditorFixture f;
        ApplyAppearance(f.clock.face, unusualLook(PictureBackground, f.picture(120, 40)));
        f.openLookPage();
        auto *kind = f.control<QComboBox>(QStringLiteral("BGStyle"));
        kind->setCurrentIndex(TextureBackground);
        // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's pick
        // would send it.
        emit kind->activated(TextureBackground);
        auto *texture = f.control<QComboBox>(QStringLiteral("BGDesign"));
        texture->setCurrentIndex(2);
        emit texture->activated(2);
        press(f, QStringLiteral("BackApply"));
        // Applying a texture drops the picture path. A later reload keeps the texture kind.
        QVERIFY(f.clock.face.bgPicFile().isEmpty());
        QCOMPARE(f.clock.face.look().BGStyle, int(TextureBackground));
        f.form->GetClockInfoActionExecute();
        QCOMPARE(kind->currentIndex(), int(TextureBackground));
    }

    void applyDisablesOnlyThePressedButton()
    {
        EditorFixture f;
        f.openLookPage();
        f.control<NumberBox>(QStringLiteral("FormWidth"))->setValue(200);
        f.control<NumberBox>(QStringLiteral("TextFontSize"))->setValue(30);
        // Two edits on different sub-pages enable two buttons, listed in LookApplyButtons order.
        QCOMPARE(enabledLookApplyButtons(f), QStringLiteral("SizeApply,TextApply").split(u','));
        press(f, QStringLiteral("TextApply"));
        // The whole look went over, the size too.
        QCOMPARE(f.clock.face.width(), 200);
        QCOMPARE(f.clock.face.label().font.pointSize(), 30);
        QCOMPARE(enabledLookApplyButtons(f), QStringList { QStringLiteral("SizeApply") });
    }

    void closeLeavesTheClockAsItWas()
    {
        EditorFixture f;
        const ClockAppearance before = f.clock.face.look();
        f.openLookPage();
        QSignalSpy closes(f.form.get(), &OptionForm::closed);
        f.control<NumberBox>(QStringLiteral("FormWidth"))->setValue(300);
        f.control<QCheckBox>(QStringLiteral("TextFontBold"))->click();
        // TextExit closes the form without applying. closed fires once and setLook is never
        // called.
        press(f, QStringLiteral("TextExit"));
        QVERIFY(!f.form->isVisible());
        QCOMPARE(closes.count(), 1);
        QCOMPARE(f.clock.face.look(), before);
        QCOMPARE(f.clock.m_looksApplied, 0);
        // Shown again, the page shows the clock's look.
        f.openLookPage();
        // Reopening reloads from the clock, discarding the width 300 and bold edits.
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), 130);
        QVERIFY(!f.control<QCheckBox>(QStringLiteral("TextFontBold"))->isChecked());
    }

    void aPictureThatFailsAtApplyKeepsTheButton()
    {
        EditorFixture f;
        const QString path = f.picture(50, 50);
        f.openLookPage();
        auto *kind = f.control<QComboBox>(QStringLiteral("BGStyle"));
        kind->setCurrentIndex(PictureBackground);
        emit kind->activated(PictureBackground);
        f.dialogs.chooseOpenFile(path);
        f.control<PathField>(QStringLiteral("BGPicFile"))->pickerButton()->click();
        // The file is chosen through the picker and then deleted, so it only fails to load at
        // Apply time.
        QFile::remove(path);
        f.clock.setLook(f.clock.look()); // the fake clock counts looks
        const int applied = f.clock.m_looksApplied;
        const QSize size = f.clock.face.size();
        press(f, QStringLiteral("BackApply"));
        // A picture that cannot be loaded leaves the clock as it was: its size, its background, its path.
        QCOMPARE(f.clock.m_looksApplied, applied);
        QCOMPARE(f.clock.face.size(), size);
        // The face never takes the path. The error names the file, and BackApply stays enabled for
        // a retry.
        QCOMPARE(f.clock.face.bgPicFile(), QString());
        QCOMPARE(f.dialogs.m_messages.value(0), QStringLiteral("Cannot open file %1").arg(path));
        QVERIFY(f.control<QPushButton>(QStringLiteral("BackApply"))->isEnabled());
    }

    void generalPageReloadsAndApplies()
    {
        EditorFixture f;
        f.clock.m_settings.AutoRun = false;
        f.clock.m_settings.AutoHideTime = 900;
        f.clock.m_settings.AlarmWavFile = QStringLiteral("/sounds/a.wav");
        f.clock.m_settings.DisOCHint = true;
        f.form->setPage(OptionPage::General);
        f.form->show();
        QVERIFY(!f.control<QCheckBox>(QStringLiteral("AutoRun"))->isChecked());
        // The stored 900 reloads as 600 in the box.
        QCOMPARE(f.control<NumberBox>(QStringLiteral("AutoHideTime"))->value(), 600);
        QCOMPARE(f.control<PathField>(QStringLiteral("AlarmFile"))->text(), QStringLiteral("/sounds/a.wav"));
        QVERIFY(f.control<QCheckBox>(QStringLiteral("DisAlarmWav"))->isEnabled());
        QVERIFY(f.control<QCheckBox>(QStringLiteral("DisOCHint"))->isChecked());
        QVERIFY(!f.control<QPushButton>(QStringLiteral("SysApply"))->isEnabled());

        f.control<QCheckBox>(QStringLiteral("AutoRun"))->click();
        f.control<NumberBox>(QStringLiteral("AutoHideTime"))->setValue(7);
        press(f, QStringLiteral("SysApply"));
        QVERIFY(f.clock.m_settings.AutoRun);
        QCOMPARE(f.clock.m_settings.AutoHideTime, 7);
        // SysApply writes the edited settings back and disables itself.
        QVERIFY(!f.control<QPushButton>(QStringLiteral("SysApply"))->isEnabled());
        // The general page's Apply never touches the look.
        QCOMPARE(f.clock.m_looksApplied, 0);
    }

    void openUsesTheEditorsDefaults()
    {
        EditorFixture f;
        f.openLookPage();
        const QString path = f.folder.filePath(QStringLiteral("empty.csk"));
        // A skin holding only a width of 300 leaves every other control at the editor's defaults:
        // text box 130×50 at 0,0, a white end colour and no texture chosen.
        writeSkinText(path, QStringLiteral("[尺寸]\r\n时钟宽度=300\r\n"));
        f.dialogs.chooseOpenFile(path);
        press(f, QStringLiteral("SkinOpen"));
        // The fixture renders this as "open <filter> in <folder>". The open dialog starts in the
        // program folder's skin folder.
        QCOMPARE(f.fileDialogs().value(0),
            QStringLiteral("open 外观文件(*.csk) in %1").arg(f.programFolder.skinFolder()));
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), 300);
        QCOMPARE(f.control<NumberBox>(QStringLiteral("TextWidth"))->value(), 130);
        QCOMPARE(f.control<NumberBox>(QStringLiteral("TextHeight"))->value(), 50);
        QCOMPARE(f.control<NumberBox>(QStringLiteral("TextLeft"))->value(), 0);
        QCOMPARE(f.control<NumberBox>(QStringLiteral("TextTop"))->value(), 0);
        QCOMPARE(f.control<ColorBox>(QStringLiteral("ColorEnd"))->color(), 16777215);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BGDesign"))->currentIndex(), -1);
        // Every look sub-page can now be applied; the clock has not changed.
        QCOMPARE(enabledLookApplyButtons(f), LookApplyButtons);
        QCOMPARE(f.clock.m_looksApplied, 0);
        QCOMPARE(f.clock.face.width(), 130);
    }

    void openingATextureSkinLeavesThePicturePath()
    {
        EditorFixture f;
        f.openLookPage();
        const QString path = f.folder.filePath(QStringLiteral("texture.csk"));
        writeSkinText(path,
            QStringLiteral("[背景]\r\n背景样式=1\r\n水印样式=hanoi\r\n背景图片=%1\r\n窗口适应图片=1\r\n")
                .arg(f.picture(200, 100)));
        f.dialogs.chooseOpenFile(path);
        press(f, QStringLiteral("SkinOpen"));
        // With the texture kind, the skin's picture path is not loaded. "hanoi" selects the list
        // entry "Hanoi". The fit flag does not resize the preview.
        QCOMPARE(f.control<PathField>(QStringLiteral("BGPicFile"))->text(), QString());
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BGDesign"))->currentText(), QStringLiteral("Hanoi"));
        QCOMPARE(f.preview.texture().fillType, QStringLiteral("Hanoi"));
        QCOMPARE(f.preview.width(), 130);
    }

    void openingAFittedPictureSkinSizesTheWindow()
    {
        EditorFixture f;
        f.openLookPage();
        const QString path = f.folder.filePath(QStringLiteral("picture.csk"));
        writeSkinText(path,
            QStringLiteral(
                "[尺寸]\r\n时钟宽度=500\r\n[背景]\r\n背景样式=2\r\n背景图片=%1\r\n窗口适应图片=1\r\n")
                .arg(f.picture(200, 100)));
        f.dialogs.chooseOpenFile(path);
        press(f, QStringLiteral("SkinOpen"));
        // The fitted 200×100 picture sets the size to 214×114, overriding the skin's width of 500.
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormWidth"))->value(), 214);
        QCOMPARE(f.control<NumberBox>(QStringLiteral("FormHeight"))->value(), 114);
        QCOMPARE(f.preview.size(), QSize(214, 137));
        QCOMPARE(f.preview.texture().fillType, FillType::BitmapCenter);
    }

    void indexesOutsideTheListsReadAsTheirDefaults()
    {
        EditorFixture f;
        f.openLookPage();
        const QString path = f.folder.filePath(QStringLiteral("odd.csk"));
        writeAll(path,
            QByteArray("[\xB1\xDF\xBF\xF2]\r\n\xB1\xDF\xBF\xF2\xCD\xE2\xB2\xBF=12\r\n"
                       "[\xCE\xC4\xD7\xD6]\r\n\xCE\xC4\xD7\xD6\xD1\xF9\xCA\xBD=-3\r\n"
                       "[\xB1\xB3\xBE\xB0]\r\n\xB9\xFD\xB6\xC9\xB7\xBD\xCF\xF2=2\r\n"));
        f.dialogs.chooseOpenFile(path);
        press(f, QStringLiteral("SkinOpen"));
        // A skin's index that no entry of the list has reads as the key's default, a choice the editor
        // could have made: 边框外部=12 as 6, 文字样式=-3 as 1.
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BorderOuter"))->currentIndex(), 6);
        QCOMPARE(f.control<QComboBox>(QStringLiteral("TextStyle"))->currentIndex(), 1);
        // An out-of-range direction leaves its combo with no selection, while the preview's
        // gradient falls back to direction index 0.
        QCOMPARE(f.control<QComboBox>(QStringLiteral("BGColorDirection"))->currentIndex(), -1);
        QCOMPARE(directionIndex(f.preview.gradient().direction), 0);
        QCOMPARE(f.preview.panel().outer, FrameStyle(6));
        QCOMPARE(f.preview.label().style, TextStyle(1));
    }

    void saveWritesNoChoiceAsMinusOneAndAnEmptyTexture()
    {
        EditorFixture f;
        f.openLookPage();
        // Index -1 means no choice in either combo.
        f.control<QComboBox>(QStringLiteral("BGColorDirection"))->setCurrentIndex(-1);
        f.control<QComboBox>(QStringLiteral("BGDesign"))->setCurrentIndex(-1);
        const QString path = f.folder.filePath(QStringLiteral("nochoice.csk"));
        f.dialogs.chooseSaveFile(path);
        press(f, QStringLiteral("SkinSave"));
        QCOMPARE(f.fileDialogs().value(0),
            QStringLiteral("save 外观文件(*.csk) in %1 .csk").arg(f.programFolder.skinFolder()));
        const IniFile file = IniFile::load(path);
        // The save writes -1 for no direction. It still writes the texture key, with an empty
        // value.
        QCOMPARE(file.readInteger(QStringLiteral("背景"), QStringLiteral("过渡方向"), 99), -1);
        QVERIFY(file.contains(QStringLiteral("背景"), QStringLiteral("水印样式")));
        QCOMPARE(file.readString(QStringLiteral("背景"), QStringLiteral("水印样式"), QStringLiteral("x")),
            QString());
        // The catalogue receives the file's base name without the .csk suffix.
        QCOMPARE(f.clock.m_skins, QStringList { QStringLiteral("nochoice") });
    }

    void saveMovesAnExistingNameToTheTop()
    {
        EditorFixture f;
        f.clock.m_skins = QStringLiteral("c,Mine,a,b").split(u',');
        f.openLookPage();
        f.dialogs.chooseSaveFile(f.folder.filePath(QStringLiteral("Mine.csk")));
        press(f, QStringLiteral("SkinSave"));
        // Saving under an existing name moves it to the front, and the others keep their order.
        QCOMPARE(f.clock.m_skins, QStringLiteral("Mine,c,a,b").split(u','));
        // Cancel saves nothing.
        press(f, QStringLiteral("SkinSave"));
        QCOMPARE(f.clock.m_skins, QStringLiteral("Mine,c,a,b").split(u','));
    }

    void savingAShippedSkinOfAnInstalledProgramWritesTheUsersCopy()
    {
        // The installed layout reads shipped skins from "share" and writes into "user".
        EditorFixture f(EditorFixture::Layout::Installed);
        const QString shipped = f.folder.filePath(QStringLiteral("share/csk/Amber.csk"));
        QVERIFY(QDir().mkpath(QFileInfo(shipped).absolutePath()));
        QFile original(shipped);
        QVERIFY(original.open(QIODevice::WriteOnly) && original.write("[尺寸]\r\n") > 0);
        original.close();
        f.openLookPage();
        f.dialogs.chooseSaveFile(shipped);
        press(f, QStringLiteral("SkinSave"));
        // The save dialog starts in user/csk. Choosing the shipped file writes a same-named copy
        // there, and the shipped file lacks the time-format key.
        QCOMPARE(f.fileDialogs().value(0),
            QStringLiteral("save 外观文件(*.csk) in %1 .csk")
                .arg(f.folder.filePath(QStringLiteral("user/csk"))));
        QVERIFY(IniFile::load(f.folder.filePath(QStringLiteral("user/csk/Amber.csk")))
                    .contains(QStringLiteral("文字"), QStringLiteral("时间格式")));
        QCOMPARE(IniFile::load(shipped).contains(QStringLiteral("文字"), QStringLiteral("时间格式")), false);
        QCOMPARE(f.clock.m_skins, QStringList { QStringLiteral("Amber") });
    }

    void aFailedWriteIsReportedAndLeavesTheCatalogue()
    {
        EditorFixture f;
        f.openLookPage();
        // A folder where the file should be: nothing may replace it.
        const QString path = f.folder.filePath(QStringLiteral("taken.csk"));
        // A directory at the target path makes the write fail. The error is reported, the
        // directory is left in place and the catalogue stays empty.
        QDir().mkpath(path);
        f.dialogs.chooseSaveFile(path);
        press(f, QStringLiteral("SkinSave"));
        QCOMPARE(f.dialogs.m_messages, QStringList { QStringLiteral("Unable to write to %1").arg(path) });
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(f.clock.m_skins, QStringList());

        const QString missingFolder = f.folder.filePath(QStringLiteral("no/such/folder/x.csk"));
        f.dialogs.chooseSaveFile(missingFolder);
        press(f, QStringLiteral("SkinSave"));
        // A path whose parent folders do not exist fails the same way, and its message is the
        // second one.
        QCOMPARE(f.dialogs.m_messages.value(1), QStringLiteral("Unable to write to %1").arg(missingFolder));
        QCOMPARE(f.clock.m_skins, QStringList());
    }

    void aSaveNeverReplacesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a link that leads nowhere") << "dangling link";
        QTest::newRow("a link to a folder") << "link to a folder";
        // Refused for every user, root included, whom the file system would let write it.
        QTest::newRow("a read-only file") << "read-only file";
        QTest::newRow("a link to a read-only file") << "link to a read-only file";
    }
    void aSaveNeverReplacesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        EditorFixture f;
        f.openLookPage();
        const QString path = f.folder.filePath(QStringLiteral("odd.csk"));
        if (kind == QLatin1String("pipe"))
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == QLatin1String("dangling link"))
            QVERIFY(QFile::link(f.folder.filePath(QStringLiteral("nowhere.csk")), path));
        else if (kind == QLatin1String("link to a folder"))
            QVERIFY(QDir().mkpath(f.folder.filePath(QStringLiteral("sub")))
                && QFile::link(f.folder.filePath(QStringLiteral("sub")), path));
        const bool readOnly = kind.contains(QLatin1String("read-only"));
        // For the read-only file row, the path itself is the file. For the link row, path becomes
        // a link to locked.csk.
        const QString readOnlyFile = kind == QLatin1String("read-only file")
            ? path
            : f.folder.filePath(QStringLiteral("locked.csk"));
        const QByteArray kept = "[其他]\r\nkeep=1\r\n";
        if (readOnly) {
            QVERIFY(writeAll(readOnlyFile, kept));
            QVERIFY(QFile::setPermissions(
                readOnlyFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            if (readOnlyFile != path)
                QVERIFY(QFile::link(readOnlyFile, path));
        }
        const QFileInfo before(path);
        f.dialogs.chooseSaveFile(path);
        press(f, QStringLiteral("SkinSave"));
        QCOMPARE(f.dialogs.m_messages, QStringList { QStringLiteral("Unable to write to %1").arg(path) });
        // A link must still be a link afterwards, not replaced by a written file.
        QCOMPARE(QFileInfo(path).isSymLink(), before.isSymLink());
        QCOMPARE(f.clock.m_skins, QStringList());
        if (readOnly) {
            QCOMPARE(readAll(readOnlyFile), kept);
            // The read-only file keeps its contents and its permission bits.
            QCOMPARE(QFileInfo(readOnlyFile).permissions() & 0x7777, before.permissions() & 0x7777);
            return;
        }
        QVERIFY(!QFileInfo(path).isFile());
        // Saving must not create the dangling link's target either.
        QVERIFY(!QFileInfo::exists(f.folder.filePath(QStringLiteral("nowhere.csk"))));
        QCOMPARE(f.clock.m_skins, QStringList());
    }

    void aSaveThroughALinkWritesTheFileItLeadsTo()
    {
        EditorFixture f;
        f.openLookPage();
        const QString real = f.folder.filePath(QStringLiteral("real.csk"));
        writeSkinText(real, QStringLiteral("[其他]\r\nkeep=1\r\n"));
        const QString link = f.folder.filePath(QStringLiteral("link.csk"));
        QVERIFY(QFile::link(real, link));
        f.dialogs.chooseSaveFile(link);
        press(f, QStringLiteral("SkinSave"));
        QVERIFY(f.dialogs.m_messages.isEmpty());
        // Saving through a link writes the file it points to and leaves the link in place.
        QVERIFY(QFileInfo(link).isSymLink());
        const IniFile file = IniFile::load(real);
        QCOMPARE(file.readInteger(QStringLiteral("尺寸"), QStringLiteral("时钟宽度"), 0), 130);
        // The save merges into the existing INI: [其他] keep=1 survives beside the new width of 130.
        QCOMPARE(file.readInteger(QStringLiteral("其他"), QStringLiteral("keep"), 0), 1);
    }

    void everyPropertySurvivesSaveOpenAndApply_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("gradient") << int(GradientBackground);
        QTest::newRow("texture") << int(TextureBackground);
        QTest::newRow("picture") << int(PictureBackground);
    }
    void everyPropertySurvivesSaveOpenAndApply()
    {
        QFETCH(int, kind);
        EditorFixture f;
        ClockAppearance look = unusualLook(kind, kind == PictureBackground ? f.picture(90, 30) : QString());
        // The editor is where the look is made: each property goes through its control.
        f.openLookPage();
        // The look is applied after the page opens, and then reloaded, so every value reaches the
        // saved file through its control.
        ApplyAppearance(f.clock.face, look);
        f.form->GetClockInfoActionExecute();
        const QString path = f.folder.filePath(QStringLiteral("round.csk"));
        f.dialogs.chooseSaveFile(path);
        press(f, QStringLiteral("SkinSave"));

        // Back to the built-in look, then open the saved skin and apply it.
        ApplyAppearance(f.clock.face, BuiltInAppearance());
        f.form->GetClockInfoActionExecute();
        f.dialogs.chooseOpenFile(path);
        press(f, QStringLiteral("SkinOpen"));
        // TextPosApply sends the whole edited look from the opened skin to the face.
        press(f, QStringLiteral("TextPosApply"));
        QVERIFY(f.dialogs.m_messages.isEmpty());

        ClockAppearance expected = look;
        if (kind == PictureBackground)
            expected.BGPicFile = QFileInfo(expected.BGPicFile).absoluteFilePath();
        compareForKind(f.clock.face.look(), expected, kind);
    }
};

QTEST_MAIN(TestOptionBinding)
#include "tst_optionbinding.moc"

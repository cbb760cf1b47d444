/*
 * Checks the clock's option form built by EditorFixture: its window and tab pages, each page's
 * Apply and Close buttons, and the kind, tag, caption, starting value and enabled state of every
 * control. It also checks how number boxes clamp typed and input-method text, the entries of each
 * list, read-only path fields, the custom entry of colour boxes and the font list. Each test
 * builds a new EditorFixture, so no state carries over between tests or data rows. The helpers in
 * the anonymous namespace turn a control into plain strings so that table rows can state their
 * expectations as text.
 */
#include "editorfixture.h"

#include "appearance/lookproperty.h"
#include "editor/colorbox.h"
#include "editor/fontbox.h"
#include "editor/numberbox.h"
#include "editor/pathfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Names a control's kind for the data tables. Casts run in order and the first match wins, so
// ColorBox and FontBox are tried before QComboBox. An editable combo box is reported as "editable"
// rather than "list". Any other widget gives "?", which matches no row.
QString kindOf(const QWidget *control)
{
    if (qobject_cast<const QCheckBox *>(control))
        return QStringLiteral("check");
    if (qobject_cast<const NumberBox *>(control))
        return QStringLiteral("number");
    if (qobject_cast<const ColorBox *>(control))
        return QStringLiteral("colour");
    if (qobject_cast<const FontBox *>(control))
        return QStringLiteral("font");
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return list->isEditable() ? QStringLiteral("editable") : QStringLiteral("list");
    if (qobject_cast<const PathField *>(control))
        return QStringLiteral("path");
    if (qobject_cast<const QSlider *>(control))
        return QStringLiteral("track");
    return QStringLiteral("?");
}

// A control's value as text: check boxes 1/0, colours in hex, lists their chosen entry ("" for none).
QString valueOf(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return QString::number(box->isChecked());
    // Number boxes are read here through QSpinBox, so a NumberBox that did not cast to QSpinBox
    // would fall through to "?".
    if (const auto *number = qobject_cast<const QSpinBox *>(control))
        return QString::number(number->value());
    // Hex without padding or prefix: 0xE7E7E7 gives "e7e7e7", and 0x0000FF would give "ff". A box
    // with no current entry gives "" instead of a colour.
    if (const auto *colours = qobject_cast<const ColorBox *>(control))
        return colours->currentIndex() < 0 ? QString() : QString::number(colours->color(), 16);
    // An editable list with no chosen index still reports its text, so TimeFormat's typed text
    // counts as its value.
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return list->currentIndex() < 0 && !list->isEditable() ? QString() : list->currentText();
    if (const auto *path = qobject_cast<const PathField *>(control))
        return path->text();
    if (const auto *track = qobject_cast<const QSlider *>(control))
        return QString::number(track->value());
    return QStringLiteral("?");
}

// Every item text in index order, or an empty list when the box has no items. This lets a single
// QCOMPARE check both the order and the count.
QStringList entriesOf(const QComboBox *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

} // namespace

// Each slot with a matching _data slot runs once per table row. QTest uses the row name only for
// the report.
class TestOptionForm : public QObject
{
    Q_OBJECT

private slots:
    void windowAndPages()
    {
        EditorFixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("时钟设置"));
        // Its client area below its own title bar and frame line.
        QCOMPARE(f.form->size(), QSize(330 + 2, 225 + TitleBarHeight + 2));
        QVERIFY(f.form->windowFlags() & Qt::FramelessWindowHint);
        auto *main = f.control<QTabWidget>(QStringLiteral("ClockOptionControl"));
        // isVisibleTo is relative to the form, so the hidden tab bar is detected even though the
        // form is never shown here. Pages are then switched without the user clicking tabs.
        QVERIFY(!main->tabBar()->isVisibleTo(f.form.get()));
        QCOMPARE(main->widget(0)->objectName(), QStringLiteral("GeneralOption"));
        QCOMPARE(main->widget(1)->objectName(), QStringLiteral("LookStyleOption"));
        QCOMPARE(main->tabText(0), QStringLiteral("系统"));
        QCOMPARE(main->tabText(1), QStringLiteral("外观"));

        auto *look = f.control<QTabWidget>(QStringLiteral("LookStyleOptionControl"));
        const QStringList names = { QStringLiteral("SizeAndBorderOption"), QStringLiteral("BorderOption"),
            QStringLiteral("BGOption"), QStringLiteral("BGTransOption"), QStringLiteral("TextOption"),
            QStringLiteral("TextPosiOption") };
        const QStringList captions = { QStringLiteral("尺寸"), QStringLiteral("边框"), QStringLiteral("背景"),
            QStringLiteral("透明"), QStringLiteral("文字"), QStringLiteral("文字位置") };
        // Order matters: eachLookControlSitsOnThePageOfItsGroup uses a group number as an index
        // into these pages.
        QCOMPARE(look->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(look->widget(i)->objectName(), names[i]);
            QCOMPARE(look->tabText(i), captions[i]);
        }
        // The size page must be the one open when the form is first built.
        QCOMPARE(look->currentIndex(), 0);
        QCOMPARE(f.control<QPushButton>(QStringLiteral("SkinOpen"))->text(), QStringLiteral("打开外观文件"));
        QCOMPARE(f.control<QPushButton>(QStringLiteral("SkinSave"))->text(), QStringLiteral("保存当前外观"));
        QCOMPARE(f.control<QPushButton>(QStringLiteral("SkinOpen"))->property("tag").toInt(), 107);
        QCOMPARE(f.control<QPushButton>(QStringLiteral("SkinSave"))->property("tag").toInt(), 108);
    }

    // One row per page: the page's object name, then the object names of its Apply and Close
    // buttons.
    void everyPageHasItsApplyAndClose_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("apply");
        QTest::addColumn<QString>("close");
        QTest::newRow("系统") << "GeneralOption"
                              << "SysApply"
                              << "SysExit";
        QTest::newRow("尺寸") << "SizeAndBorderOption"
                              << "SizeApply"
                              << "SizeExit";
        QTest::newRow("边框") << "BorderOption"
                              << "BorderApply"
                              << "BorderExit";
        QTest::newRow("背景") << "BGOption"
                              << "BackApply"
                              << "BackExit";
        QTest::newRow("透明") << "BGTransOption"
                              << "TransApply"
                              << "TransExit";
        QTest::newRow("文字") << "TextOption"
                              << "TextApply"
                              << "TextExit";
        QTest::newRow("文字位置") << "TextPosiOption"
                                  << "TextPosApply"
                                  << "TextPosExit";
    }
    void everyPageHasItsApplyAndClose()
    {
        QFETCH(QString, page);
        QFETCH(QString, apply);
        QFETCH(QString, close);
        EditorFixture f;
        auto *pageWidget = f.control<QWidget>(page);
        // The search is limited to the page, so a button with the right name sitting on another
        // page fails the test.
        auto *applyButton = pageWidget->findChild<QPushButton *>(apply);
        auto *closeButton = pageWidget->findChild<QPushButton *>(close);
        QVERIFY(applyButton && closeButton);
        QCOMPARE(applyButton->text(), QStringLiteral("应用"));
        QCOMPARE(closeButton->text(), QStringLiteral("关闭"));

        // The form is shown through the fixture before Close is clicked, so the hide that follows
        // is an observable change.
        f.openLookPage();
        QVERIFY(f.form->isVisible());
        // The spy is attached before the click so the closed signal cannot be missed. The check
        // below needs exactly one emission per click.
        QSignalSpy closes(f.form.get(), &OptionForm::closed);
        closeButton->click();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(closes.count(), 1);
    }

    // A change of a look control enables the Apply button of its property's group, so the control must sit
    // on that group's page, beside that button.
    void eachLookControlSitsOnThePageOfItsGroup_data()
    {
        // Adds one row per entry of lookProperties(), so adding a property adds a test row without
        // touching this table.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("group");
        for (const LookProperty &property : lookProperties())
            QTest::newRow(property.name) << QString::fromLatin1(property.name) << int(property.group);
    }
    void eachLookControlSitsOnThePageOfItsGroup()
    {
        QFETCH(QString, name);
        QFETCH(int, group);
        EditorFixture f;
        auto *pages = f.control<QTabWidget>(QStringLiteral("LookStyleOptionControl"));
        // The group is used as a page index, so the page count must match LookGroupCount before
        // that index is trusted.
        QCOMPARE(pages->count(), LookGroupCount);
        // isAncestorOf also accepts controls nested in frames or boxes inside the page, not only
        // its direct children.
        QVERIFY(pages->widget(group)->isAncestorOf(f.control<QWidget>(name)));
    }

    // Columns: the control's object name, its kind as kindOf names it, its "tag" property, its
    // caption, its starting value as valueOf writes it, and whether it starts enabled.
    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("enabled");

        // The general page's tags run from 100 to 106. The look rows restart per kind: check boxes
        // 0 to 5, number boxes 0 to 6, lists, colours and the font 0 to 13, while the path and the
        // track have their own numbers.
        QTest::newRow("AutoRun") << "AutoRun"
                                 << "check" << 100 << "开机自动运行"
                                 << "1" << true;
        QTest::newRow("StayOnTop") << "StayOnTop"
                                   << "check" << 101 << "总在最前"
                                   << "1" << true;
        QTest::newRow("AutoHide") << "AutoHide"
                                  << "check" << 102 << "鼠标停止活动后自动隐藏"
                                  << "1" << true;
        QTest::newRow("AutoHideTime") << "AutoHideTime"
                                      << "number" << 103 << "停止活动"
                                      << "5" << true;
        QTest::newRow("AlarmFile") << "AlarmFile"
                                   << "path" << 104 << "响闹音乐: "
                                   << "" << true;
        QTest::newRow("DisAlarmWav") << "DisAlarmWav"
                                     << "check" << 105 << "禁止响闹"
                                     << "0" << true;
        QTest::newRow("DisOCHint") << "DisOCHint"
                                   << "check" << 106 << "禁止报时"
                                   << "0" << true;
        QTest::newRow("ShowTitlebar") << "ShowTitlebar"
                                      << "check" << 0 << "显示标题栏"
                                      << "0" << true;
        QTest::newRow("FormWidth") << "FormWidth"
                                   << "number" << 0 << "时钟宽度: "
                                   << "130" << true;
        QTest::newRow("FormHeight") << "FormHeight"
                                    << "number" << 1 << "时钟高度: "
                                    << "50" << true;
        QTest::newRow("BorderStyle") << "BorderStyle"
                                     << "list" << 0 << "边框样式: "
                                     << "样式一" << true;
        QTest::newRow("BorderOuter") << "BorderOuter"
                                     << "list" << 1 << "边框外部: "
                                     << "Raised" << true;
        QTest::newRow("BorderInner") << "BorderInner"
                                     << "list" << 2 << "边框内部: "
                                     << "Lowered" << true;
        QTest::newRow("BorderColor") << "BorderColor"
                                     << "colour" << 3 << "边框颜色: "
                                     << "e7e7e7" << true;
        QTest::newRow("BGStyle") << "BGStyle"
                                 << "list" << 4 << "背景样式: "
                                 << "过渡色" << true;
        // An empty value means no entry is chosen, because valueOf gives "" for a colour box or
        // fixed list with index below zero.
        QTest::newRow("ColorBegin") << "ColorBegin"
                                    << "colour" << 6 << "过渡颜色: "
                                    << "" << true;
        // ColorEnd has no caption of its own, so its caption check is skipped.
        QTest::newRow("ColorEnd") << "ColorEnd"
                                  << "colour" << 7 << ""
                                  << "" << true;
        QTest::newRow("BGDesign") << "BGDesign"
                                  << "list" << 5 << "水印样式: "
                                  << "" << true;
        QTest::newRow("BGColorDirection") << "BGColorDirection"
                                          << "list" << 8 << "过渡方向: "
                                          << "" << true;
        QTest::newRow("BGPicFile") << "BGPicFile"
                                   << "path" << 1 << "背景图片: "
                                   << "" << true;
        QTest::newRow("SizeFitToPic") << "SizeFitToPic"
                                      << "check" << 1 << "窗口大小适应图片"
                                      << "1" << true;
        QTest::newRow("TransPic") << "TransPic"
                                  << "check" << 2 << "背景透明"
                                  << "1" << true;
        QTest::newRow("TransColor") << "TransColor"
                                    << "colour" << 9 << "透明色: "
                                    << "ff00ff" << true;
        QTest::newRow("AlphaTrans") << "AlphaTrans"
                                    << "track" << 0 << "时钟透明度: "
                                    << "0" << true;
        QTest::newRow("TimeFormat") << "TimeFormat"
                                    << "editable" << 10 << "时间格式: "
                                    << "hh:mm:ss" << true;
        QTest::newRow("TextStyle") << "TextStyle"
                                   << "list" << 11 << "文字样式: "
                                   << "" << true;
        QTest::newRow("TextFontColor") << "TextFontColor"
                                       << "colour" << 13 << "文字颜色: "
                                       << "" << true;
        QTest::newRow("TextFont") << "TextFont"
                                  << "font" << 12 << "文字字体: "
                                  << "" << true;
        QTest::newRow("TextFontSize") << "TextFontSize"
                                      << "number" << 2 << "字体大小: "
                                      << "18" << true;
        QTest::newRow("TextFontBold") << "TextFontBold"
                                      << "check" << 3 << "粗体"
                                      << "0" << true;
        QTest::newRow("TextFontItalic") << "TextFontItalic"
                                        << "check" << 4 << "斜体"
                                        << "1" << true;
        QTest::newRow("EnModifyTextPosition") << "EnModifyTextPosition"
                                              << "check" << 5 << "允许修改文字位置"
                                              << "0" << true;
        // The four text position boxes are the only rows that start disabled.
        QTest::newRow("TextWidth") << "TextWidth"
                                   << "number" << 3 << "文字宽度: "
                                   << "116" << false;
        QTest::newRow("TextHeight") << "TextHeight"
                                    << "number" << 4 << "文字高度: "
                                    << "36" << false;
        QTest::newRow("TextLeft") << "TextLeft"
                                  << "number" << 5 << "文字位置(左) : "
                                  << "6" << false;
        QTest::newRow("TextTop") << "TextTop"
                                 << "number" << 6 << "文字位置(上) : "
                                 << "6" << false;
    }
    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(QString, initial);
        QFETCH(bool, enabled);
        EditorFixture f;
        auto *control = f.control<QWidget>(name);
        // The kind is checked first, so a control of the wrong class fails here before valueOf
        // could report "?".
        QCOMPARE(kindOf(control), kind);
        QCOMPARE(control->property("tag").toInt(), tag);
        QCOMPARE(valueOf(control), initial);
        QCOMPARE(control->isEnabled(), enabled);
        // Rows with no caption stop here once kind, tag, value and state are checked.
        if (caption.isEmpty())
            return;
        // A check box carries its own caption, so no label is searched for.
        if (const auto *box = qobject_cast<QCheckBox *>(control)) {
            QCOMPARE(box->text(), caption);
            return;
        }
        // The caption is a label for the control (its buddy), or the routing label of the colour boxes.
        bool found = false;
        // Every label in the form is scanned, and one match is enough. The BGColorLabel exception
        // lets ColorBegin's caption pass without that label being its buddy.
        for (const QLabel *label : f.form->findChildren<QLabel *>()) {
            if (label->text() == caption
                && (label->buddy() == control || label->objectName() == QStringLiteral("BGColorLabel")))
                found = true;
        }
        // The caption goes into the failure message to show which text was not found.
        QVERIFY2(found, qPrintable(caption));
    }

    // Inclusive bounds per box. The clamp test pushes 500 past each end, so each range must be
    // wider than that margin allows for.
    void numberBoxesClampToTheirRanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("AutoHideTime") << "AutoHideTime" << 1 << 600;
        QTest::newRow("FormWidth") << "FormWidth" << 130 << 1024;
        QTest::newRow("FormHeight") << "FormHeight" << 50 << 768;
        QTest::newRow("TextFontSize") << "TextFontSize" << 8 << 128;
        QTest::newRow("TextWidth") << "TextWidth" << 0 << 1024;
        QTest::newRow("TextHeight") << "TextHeight" << 0 << 768;
        QTest::newRow("TextLeft") << "TextLeft" << 0 << 1024;
        QTest::newRow("TextTop") << "TextTop" << 0 << 768;
    }
    void numberBoxesClampToTheirRanges()
    {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        EditorFixture f;
        auto *box = f.control<NumberBox>(name);
        // setValue clamps at once: for FormWidth, 1524 becomes 1024 and -370 becomes 130.
        box->setValue(maximum + 500);
        QCOMPARE(box->value(), maximum);
        box->setValue(minimum - 500);
        QCOMPARE(box->value(), minimum);

        // What is typed is clamped when the box lets it go; an empty entry reads as the minimum.
        QString typed = QString::number(maximum + 7);
        // For FormWidth the text "1031" is rewritten to "1024". An empty or non-numeric text
        // becomes the minimum, "130".
        box->fixup(typed);
        QCOMPARE(typed, QString::number(maximum));
        QString empty;
        box->fixup(empty);
        QCOMPARE(empty, QString::number(minimum));
        QString words = QStringLiteral("abc");
        box->fixup(words);
        QCOMPARE(words, QString::number(minimum));

        // A number with more digits than the maximum is taken as typed and clamped when the box lets it go.
        const QString tooLarge = QString::number(maximum) + QStringLiteral("99");
        // The box is enabled first because TextWidth, TextHeight, TextLeft and TextTop start
        // disabled and would ignore the keys. selectAll makes the typed digits replace the
        // starting value.
        box->setEnabled(true);
        box->selectAll();
        // For TextTop, "76899" must be shown as typed, so the box must not reject or cut the keys
        // while they are entered.
        QTest::keyClicks(box, tooLarge);
        QCOMPARE(box->text(), tooLarge);
        // The focus-out event is sent straight to the box, so the clamp runs even though the
        // window never holds focus in the test.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focusOut);
        QCOMPARE(box->value(), maximum);
        QCOMPARE(box->text(), QString::number(maximum));
    }

    // Each typed string is committed as an input method would commit it. The expected value is
    // after conversion to ASCII digits and clamping.
    void numberBoxesReadFullWidthInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("AutoHideTime") << "AutoHideTime" << QStringLiteral("１０") << 10;
        QTest::newRow("FormWidth") << "FormWidth" << QStringLiteral("２００") << 200;
        QTest::newRow("FormHeight half full-width") << "FormHeight" << QStringLiteral("1２0") << 120;
        QTest::newRow("TextFontSize with a full-width plus")
            << "TextFontSize" << QStringLiteral("＋２４") << 24;
        QTest::newRow("TextWidth") << "TextWidth" << QStringLiteral("９９") << 99;
        // 9999 is above TextHeight's maximum of 768, so the result is the maximum.
        QTest::newRow("TextHeight above the range") << "TextHeight" << QStringLiteral("９９９９") << 768;
        // -5 is below TextLeft's minimum of 0, so the result is the minimum.
        QTest::newRow("TextLeft with a full-width minus") << "TextLeft" << QStringLiteral("－５") << 0;
        // The leading ideographic space must be dropped, leaving 7.
        QTest::newRow("TextTop with an ideographic space") << "TextTop" << QStringLiteral("\u3000７") << 7;
    }
    void numberBoxesReadFullWidthInput()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        EditorFixture f;
        auto *box = f.control<NumberBox>(name);
        // Enabled and fully selected for the same reasons as in the clamp test, so the commit
        // replaces the whole starting text.
        box->setEnabled(true);
        box->selectAll();
        // What a Chinese input method in full-width mode commits.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(box, &commit);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focusOut);
        QCOMPARE(box->value(), expected);
        QCOMPARE(box->text(), QString::number(expected));

        // The same text handed to the box's clamp on leaving.
        QString left = typed;
        // fixup is called directly with the raw full-width text, so it must do the conversion
        // itself and not rely on earlier key handling. "１０" must come out as "10".
        box->fixup(left);
        QCOMPARE(left, QString::number(expected));
    }

    void listsHoldTheirEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("BorderStyle")
            << "BorderStyle" << QStringLiteral("无边框,样式一,样式二,样式三,样式四,自定义").split(u',');
        // The frame lists are compared with frameStyleNames() and the texture list with
        // FillType::textureNames(), so those helpers fix both the order and the count of the
        // entries.
        QTest::newRow("BorderOuter") << "BorderOuter" << frameStyleNames();
        QTest::newRow("BorderInner") << "BorderInner" << frameStyleNames();
        QTest::newRow("BGStyle") << "BGStyle" << QStringLiteral("过渡色,水印,图片").split(u',');
        QTest::newRow("BGDesign") << "BGDesign" << FillType::textureNames();
        QTest::newRow("BGColorDirection")
            << "BGColorDirection" << QStringLiteral("左中右,上中下").split(u',');
        // TimeFormat is editable, so these two entries are suggestions and do not limit what can
        // be typed.
        QTest::newRow("TimeFormat") << "TimeFormat" << QStringLiteral("hh:mm:ss,hh:mm").split(u',');
        QTest::newRow("TextStyle") << "TextStyle" << QStringLiteral("普通,凸出,凹入,阴影").split(u',');
    }
    void listsHoldTheirEntries()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        EditorFixture f;
        QCOMPARE(entriesOf(f.control<QComboBox>(name)), entries);
    }

    void pathFieldsCannotBeTypedInto()
    {
        EditorFixture f;
        for (const QString &name : { QStringLiteral("BGPicFile"), QStringLiteral("AlarmFile") }) {
            auto *field = f.control<PathField>(name);
            // The inner line edit must be read-only, and typing into it must leave the field
            // empty. Paths are only meant to change through code, not through the keyboard.
            QVERIFY(field->edit()->isReadOnly());
            QTest::keyClicks(field->edit(), QStringLiteral("typed"));
            QCOMPARE(field->text(), QString());
        }
    }

    void colourBoxesTakeAnyColourAsTheirCustomEntry()
    {
        EditorFixture f;
        auto *box = f.control<ColorBox>(QStringLiteral("BorderColor"));
        // 0x0000FF must land on an entry other than the custom one and read back unchanged.
        box->setColor(0x0000FF);
        QVERIFY(box->currentIndex() != ColorBox::CustomEntry);
        QCOMPARE(box->color(), 0x0000FF);
        // 0x123456 must select the custom entry and still read back exactly, so the custom entry
        // holds any value.
        box->setColor(0x123456);
        QCOMPARE(box->currentIndex(), int(ColorBox::CustomEntry));
        QCOMPARE(box->color(), 0x123456);
        // A system colour is kept as it is.
        box->setColor(qint32(0x80000008));
        QCOMPARE(box->color(), qint32(0x80000008));
    }

    void theCustomEntryAsksForAColour()
    {
        EditorFixture f;
        // The form is opened before the colour is chosen, so the preview and the Apply button are
        // checked on a shown form.
        f.openLookPage();
        auto *box = f.control<ColorBox>(QStringLiteral("TextFontColor"));
        // The colour the fixture's dialogs will hand back is set before the custom entry is
        // activated.
        f.dialogs.chooseColour(colorFromValue(0x00AA00));
        // Emitting activated directly is what a user pick of the custom entry would do, without
        // driving the popup.
        box->activated(ColorBox::CustomEntry);
        QCOMPARE(box->color(), 0x00AA00);
        // The preview's label takes the new colour at once, before Apply is pressed.
        QCOMPARE(f.preview.label().color, 0x00AA00);
        // The change enables the Apply button of the text page, the page that holds TextFontColor.
        QVERIFY(f.control<QPushButton>(QStringLiteral("TextApply"))->isEnabled());

        // Cancelling keeps the colour as it was.
        box->activated(ColorBox::CustomEntry);
        QCOMPARE(box->color(), 0x00AA00);
    }

    void fontListShowsInstalledFacesWithTheSample()
    {
        EditorFixture f;
        auto *fonts = f.control<FontBox>(QStringLiteral("TextFont"));
        // At least one installed face is needed, or itemText(0) below would be empty.
        QVERIFY(fonts->count() > 0);
        QCOMPARE(FontBox::SampleText, QStringLiteral("3:12:090"));
        const QString face = fonts->itemText(0);
        // setFace matches regardless of letter case, and face() then reports the list's own
        // spelling rather than the upper-case text passed in.
        QVERIFY(fonts->setFace(face.toUpper()));
        QCOMPARE(fonts->face(), face);
        // An unknown face returns false and leaves the current face as it was.
        QVERIFY(!fonts->setFace(QStringLiteral("No Such Face 12345")));
        QCOMPARE(fonts->face(), face);
    }
};

QTEST_MAIN(TestOptionForm)
#include "tst_optionform.moc"

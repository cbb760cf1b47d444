/*
 * Tests ClockMenu, a popup menu built over a SkinCatalogue that holds fixed command entries, each
 * with an object name, a caption and an integer tag, plus a "ChangeSkin" submenu that mirrors the
 * catalogue's captions. The two helpers skip separators, so indexes and captions count only real
 * entries. Every test builds its own catalogue and menu. Command entries must emit
 * commandTriggered with their action, and skin entries must emit skinChosen with the skin's name,
 * never the other signal. The last test pops the menu up and samples pixels of its grab to check
 * the frame, the face and the right-hand shadow.
 */
#include "appearance/skincatalogue.h"
#include "clock/clockmenu.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

/// The menu's entries without separators.
QList<QAction *> entries(const QMenu &menu)
{
    QList<QAction *> result;
    // Keeps menu order and drops separators, so index 0 is always the submenu's entry and the five
    // commands follow.
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            result.append(action);
    }
    return result;
}

QStringList texts(const QMenu &menu)
{
    QStringList result;
    // Captions exactly as the actions carry them, including mnemonic markers such as "&1 b".
    for (QAction *action : entries(menu))
        result.append(action->text());
    return result;
}

} // namespace

class TestClockMenu : public QObject
{
    Q_OBJECT

private slots:
    void entriesInOrder();
    void commands_data();
    void commands();
    void commandTagsAreTheOnlyOnes();
    void submenuShowsTheCatalogue();
    void submenuFollowsChanges();
    void choosingAnEntryReportsItsName_data();
    void choosingAnEntryReportsItsName();
    void choosingWhileTheCatalogueReorders();
    void menuDoesNotReorderTheCatalogue();
    void paintsItsOwnPanel();
};

void TestClockMenu::entriesInOrder()
{
    SkinCatalogue catalogue;
    ClockMenu menu(&catalogue);
    QCOMPARE(menu.objectName(), QStringLiteral("ClockMenu"));
    QCOMPARE(texts(menu),
        (QStringList { QStringLiteral("更改外观"), QStringLiteral("系统设置"), QStringLiteral("编辑外观"),
            QStringLiteral("日历工具"), QStringLiteral("隐藏时钟"), QStringLiteral("退出时钟") }));

    const QList<QAction *> list = entries(menu);
    // The first real entry is the action that opens the skin submenu, not a command.
    QCOMPARE(list.first()->menu(), menu.skinMenu());
    QCOMPARE(menu.skinMenu()->objectName(), QStringLiteral("ChangeSkin"));
    QCOMPARE(menu.findChild<QMenu *>(QStringLiteral("ChangeSkin")), menu.skinMenu());
    QStringList names;
    // mid(1) skips the submenu entry; the remaining five object names must come in tag order 1 to
    // 5.
    for (QAction *action : list.mid(1))
        names.append(action->objectName());
    QCOMPARE(names,
        (QStringList { QStringLiteral("ClockOption"), QStringLiteral("EditSkin"), QStringLiteral("TaskList"),
            QStringLiteral("ClockHideItem"), QStringLiteral("ExitClock") }));
}

void TestClockMenu::commands_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tag");

    // Each row ties an object name and caption to the tag 1 to 5 that commandAction looks up.
    QTest::newRow("options") << QStringLiteral("ClockOption") << QStringLiteral("系统设置") << 1;
    QTest::newRow("edit skin") << QStringLiteral("EditSkin") << QStringLiteral("编辑外观") << 2;
    QTest::newRow("calendar") << QStringLiteral("TaskList") << QStringLiteral("日历工具") << 3;
    QTest::newRow("hide") << QStringLiteral("ClockHideItem") << QStringLiteral("隐藏时钟") << 4;
    QTest::newRow("exit") << QStringLiteral("ExitClock") << QStringLiteral("退出时钟") << 5;
}

void TestClockMenu::commands()
{
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QFETCH(int, tag);

    SkinCatalogue catalogue;
    ClockMenu menu(&catalogue);
    QAction *action = menu.findChild<QAction *>(objectName);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // The tag must be stored as an int, not as text, so the dispatch by tag and the toInt
    // comparison agree.
    QCOMPARE(action->data().userType(), QMetaType::Int);
    QCOMPARE(action->data().toInt(), tag);
    QCOMPARE(menu.commandAction(tag), action);

    QSignalSpy commands(&menu, &ClockMenu::commandTriggered);
    QSignalSpy skins(&menu, &ClockMenu::skinChosen);
    // A command entry reports itself once through commandTriggered and never through skinChosen.
    action->trigger();
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.first().first().value<QAction *>(), action);
    QCOMPARE(skins.count(), 0);

    // The window relabels the hide entry; the command still comes through with its tag.
    action->setText(QStringLiteral("恢复显示"));
    // After relabelling, the trigger still counts as a command and carries the same data tag, so
    // dispatch cannot depend on the caption.
    action->trigger();
    QCOMPARE(commands.count(), 2);
    QCOMPARE(commands.last().first().value<QAction *>()->data().toInt(), tag);
}

void TestClockMenu::commandTagsAreTheOnlyOnes()
{
    SkinCatalogue catalogue;
    ClockMenu menu(&catalogue);
    // 0 and 6 sit just outside the tag range 1 to 5, so both give a null action.
    QVERIFY(!menu.commandAction(0));
    QVERIFY(!menu.commandAction(6));
    // Triggering the submenu's own entry is not a command.
    QSignalSpy commands(&menu, &ClockMenu::commandTriggered);
    // The submenu's own menu action carries no command tag and must not emit commandTriggered.
    menu.skinMenu()->menuAction()->trigger();
    QCOMPARE(commands.count(), 0);
}

void TestClockMenu::submenuShowsTheCatalogue()
{
    SkinCatalogue catalogue;
    catalogue.build({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Default") });
    ClockMenu menu(&catalogue);
    // "Default" gets no entry, and the expected order is b before a, numbered from &1.
    QCOMPARE(texts(*menu.skinMenu()), (QStringList { QStringLiteral("&1 b"), QStringLiteral("&2 a") }));

    SkinCatalogue empty;
    ClockMenu emptyMenu(&empty);
    // An empty catalogue leaves the submenu with no actions at all, not even a placeholder.
    QVERIFY(emptyMenu.skinMenu()->actions().isEmpty());
}

void TestClockMenu::submenuFollowsChanges()
{
    SkinCatalogue catalogue;
    ClockMenu menu(&catalogue);
    // The menu is built before the catalogue is filled, so the later steps check that it rebuilds
    // on catalogue changes.
    QVERIFY(menu.skinMenu()->actions().isEmpty());

    catalogue.build({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Default") });
    QCOMPARE(texts(*menu.skinMenu()), catalogue.captions());

    // Moving an existing name to the top reorders it without duplicating it: a now comes first,
    // and b is renumbered &2.
    catalogue.addOnTop(QStringLiteral("a"));
    QCOMPARE(texts(*menu.skinMenu()), (QStringList { QStringLiteral("&1 a"), QStringLiteral("&2 b") }));

    // The ampersand is doubled in the caption so it is not read as a mnemonic, and the new top
    // entry pushes the others to &2 and &3.
    catalogue.addOnTop(QStringLiteral("Rock & Roll"));
    QCOMPARE(texts(*menu.skinMenu()),
        (QStringList { QStringLiteral("&1 Rock && Roll"), QStringLiteral("&2 a"), QStringLiteral("&3 b") }));

    catalogue.remove(QStringLiteral("a"));
    catalogue.remove(QStringLiteral("b"));
    // After removals the remaining entry is renumbered from &1.
    QCOMPARE(texts(*menu.skinMenu()), (QStringList { QStringLiteral("&1 Rock && Roll") }));

    QStringList many;
    for (int i = 0; i < 40; ++i)
        many.append(QStringLiteral("s%1").arg(i));
    catalogue.build(many);
    QCOMPARE(menu.skinMenu()->actions().size(), 40);
    QCOMPARE(texts(*menu.skinMenu()), catalogue.captions());
    // Build lists s39 first, so index 35 holds s4 (39 − 35). This 36th entry has no "&N" prefix,
    // only the bare name.
    QCOMPARE(menu.skinMenu()->actions().at(35)->text(), QStringLiteral("s4"));

    catalogue.build({});
    // Rebuilding with no names empties the submenu again.
    QVERIFY(menu.skinMenu()->actions().isEmpty());
}

void TestClockMenu::choosingAnEntryReportsItsName_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");

    // After the build below the menu order is Rock & Roll, 晨光, Night, so entry 0 reports the first
    // of these.
    QTest::newRow("first") << 0 << QStringLiteral("Rock & Roll");
    QTest::newRow("second") << 1 << QStringLiteral("晨光");
    QTest::newRow("last") << 2 << QStringLiteral("Night");
}

void TestClockMenu::choosingAnEntryReportsItsName()
{
    QFETCH(int, entry);
    QFETCH(QString, name);

    SkinCatalogue catalogue;
    catalogue.build({ QStringLiteral("Night"), QStringLiteral("晨光"), QStringLiteral("Rock & Roll") });
    ClockMenu menu(&catalogue);
    QSignalSpy chosen(&menu, &ClockMenu::skinChosen);
    QSignalSpy commands(&menu, &ClockMenu::commandTriggered);

    menu.skinMenu()->actions().at(entry)->trigger();
    QCOMPARE(chosen.count(), 1);
    // The reported name is the plain skin name with a single ampersand, not the escaped caption.
    QCOMPARE(chosen.first().first().toString(), name);
    QCOMPARE(commands.count(), 0);
}

void TestClockMenu::choosingWhileTheCatalogueReorders()
{
    // As the clock window does it: the chosen name moves to the top while the entry is being chosen.
    SkinCatalogue catalogue;
    // The menu shows c, b, a, so index 2 is "a" at first.
    catalogue.build({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    ClockMenu menu(&catalogue);
    QStringList applied;
    // The handler reorders the catalogue while the triggered action is still firing, so the menu
    // is rebuilt mid-signal and must still report exactly one name.
    connect(&menu, &ClockMenu::skinChosen, &catalogue, [&](const QString &name) {
        catalogue.addOnTop(name);
        applied.append(name);
    });

    menu.skinMenu()->actions().at(2)->trigger(); // "a"
    QCOMPARE(applied, QStringList { QStringLiteral("a") });
    // After a moves to the top the order is a, c, b, so the same index 2 now picks "b".
    QCOMPARE(texts(*menu.skinMenu()),
        (QStringList { QStringLiteral("&1 a"), QStringLiteral("&2 c"), QStringLiteral("&3 b") }));

    menu.skinMenu()->actions().at(2)->trigger(); // now "b"
    QCOMPARE(applied, (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    QCOMPARE(
        catalogue.names(), (QStringList { QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c") }));
}

void TestClockMenu::menuDoesNotReorderTheCatalogue()
{
    SkinCatalogue catalogue;
    catalogue.build({ QStringLiteral("a"), QStringLiteral("b") });
    ClockMenu menu(&catalogue);
    QSignalSpy changed(&catalogue, &SkinCatalogue::changed);
    // Index 1 of b, a is "a". Choosing it only emits skinChosen, and the catalogue keeps its order
    // and does not announce a change.
    menu.skinMenu()->actions().at(1)->trigger();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(catalogue.names(), (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
}

void TestClockMenu::paintsItsOwnPanel()
{
    SkinCatalogue catalogue;
    ClockMenu menu(&catalogue);
    // The menu must be popped up and exposed before grab paints its custom panel.
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QImage image = menu.grab().toImage();
    menu.close();

    // Grey frame line, light grey face inside it, and a shadow strip to the right that is darker
    // than the face and lighter next to its outer edge.
    const int right = image.width() - 1;
    QCOMPARE(QColor(image.pixel(0, 10)), QColor(128, 128, 128));
    QCOMPARE(QColor(image.pixel(2, 10)), QColor(231, 231, 231));
    const QRgb nearShadow = image.pixel(right - 3, image.height() / 2);
    const QRgb farShadow = image.pixel(right, image.height() / 2);
    // The shadow may fade by alpha or by colour, so either kind of difference between the inner
    // and the outermost column passes.
    QVERIFY(qAlpha(nearShadow) > qAlpha(farShadow) || qGray(nearShadow) < qGray(farShadow));
    // The strip just inside the edge must be at least partly opaque.
    QVERIFY(qAlpha(nearShadow) > 0);
}

QTEST_MAIN(TestClockMenu)
#include "tst_clockmenu.moc"

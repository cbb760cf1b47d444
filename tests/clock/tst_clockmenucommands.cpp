/*
 * Drives ClockWindow's menu commands through ClockFixture. The fixture's fake companion windows
 * record each call in m_log and each creation in m_created, so the tests compare exact call
 * sequences. run hands the menu's action for a tag straight to ClockMenuActionExecute.
 * startWithWindows starts the clock, runs one timer tick and clears the log, so only the command's
 * own calls remain. The tests cover the editor's pages 0 and 1, the preview placed beside the
 * editor, and the calendar excluding the editor. They also cover hide and show, saving on exit,
 * out-of-range tags, and skin switching from the submenu or from SkinListClick.
 */
#include "appearance/skinfile.h"
#include "clock/clockmenu.h"
#include "testsupport/clockfixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

class TestClockMenuCommands : public QObject
{
    Q_OBJECT

private:
    static void run(ClockWindow &clock, int tag)
    {
        // Looks up the real menu action for the tag and executes it directly, without triggering
        // it.
        clock.ClockMenuActionExecute(clock.menu()->commandAction(tag));
    }

    // A started clock after its first tick.
    static ClockWindow &startWithWindows(ClockFixture &f)
    {
        ClockWindow &clock = f.start();
        clock.ClockTimerActionExecute();
        // Clearing after start and tick keeps their calls out of every expected sequence.
        f.companions.m_log.clear();
        return clock;
    }

private slots:
    void generalPageOpensTheEditorAlone()
    {
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        // The general command selects page 0 and shows the editor without opening the preview.
        run(clock, ClockMenu::OptionCommand);
        QCOMPARE(f.companions.m_log,
            (QStringList { QStringLiteral("option page 0"), QStringLiteral("option show") }));
        QVERIFY(clock.companions().optionShown());
        QVERIFY(!clock.companions().prevShown());
    }

    void lookPageOpensThePreviewToTheEditorsRight()
    {
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        run(clock, ClockMenu::EditSkinCommand);
        const QStringList expected = { QStringLiteral("option page 1"), QStringLiteral("option show"),
            QStringLiteral("preview place 500,80"), QStringLiteral("preview show") };
        QCOMPARE(f.companions.m_log, expected);
        QVERIFY(clock.companions().optionShown() && clock.companions().prevShown());

        // Again while open: the editor reloads and the open preview stays where it is.
        f.companions.m_log.clear();
        run(clock, ClockMenu::EditSkinCommand);
        // With the editor already open it is reloaded instead of shown, and no preview calls
        // follow.
        QCOMPARE(f.companions.m_log,
            (QStringList { QStringLiteral("option page 1"), QStringLiteral("option reload") }));
    }

    void lookPageWhileTheGeneralPageShows()
    {
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        run(clock, ClockMenu::OptionCommand);
        f.companions.m_log.clear();
        run(clock, ClockMenu::EditSkinCommand);
        // Switching from page 0 to page 1 reloads the open editor, then opens the preview as on a
        // fresh start.
        const QStringList expected = { QStringLiteral("option page 1"), QStringLiteral("option reload"),
            QStringLiteral("preview place 500,80"), QStringLiteral("preview show") };
        QCOMPARE(f.companions.m_log, expected);
    }

    void generalPageWhileEditorAndPreviewShowClosesThePreview()
    {
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        run(clock, ClockMenu::EditSkinCommand);
        f.companions.m_log.clear();
        run(clock, ClockMenu::OptionCommand);
        const QStringList expected = { QStringLiteral("option page 0"), QStringLiteral("preview close"),
            QStringLiteral("option reload") };
        // Going back to page 0 closes the preview before the editor reloads.
        QCOMPARE(f.companions.m_log, expected);
        QVERIFY(clock.companions().optionShown());
        QVERIFY(!clock.companions().prevShown());
    }

    void calendarAndEditorNeverShowTogether()
    {
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        run(clock, ClockMenu::EditSkinCommand);
        f.companions.m_log.clear();
        run(clock, ClockMenu::TaskListCommand);
        const QStringList closeBoth = { QStringLiteral("option close"), QStringLiteral("preview close"),
            QStringLiteral("task show") };
        // The calendar command closes both the editor and the preview before showing the calendar.
        QCOMPARE(f.companions.m_log, closeBoth);
        QVERIFY(clock.companions().taskShown() && !clock.companions().optionShown()
            && !clock.companions().prevShown());

        f.companions.m_log.clear();
        run(clock, ClockMenu::OptionCommand);
        const QStringList closeCalendar = { QStringLiteral("task close"), QStringLiteral("option page 0"),
            QStringLiteral("option show") };
        // Opening the editor from the calendar closes the calendar first, so the two never show
        // together.
        QCOMPARE(f.companions.m_log, closeCalendar);
        QVERIFY(!clock.companions().taskShown() && clock.companions().optionShown());
    }

    void commandBeforeTheFirstTickMakesItsWindow()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        run(clock, ClockMenu::TaskListCommand);
        // Before any tick the command creates only the window it needs, and the later tick creates
        // no second calendar.
        QCOMPARE(f.companions.m_created, QStringList { QStringLiteral("task") });
        QVERIFY(clock.companions().taskShown());
        clock.ClockTimerActionExecute();
        QCOMPARE(f.companions.m_created, QStringList { QStringLiteral("task") });
    }

    void hideCommandTogglesCaptionAndClock()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        clock.show();
        QAction *hide = clock.menu()->commandAction(ClockMenu::HideCommand);
        QCOMPARE(hide->text(), ClockMenu::HideCaption);
        run(clock, ClockMenu::HideCommand);
        // The hide entry toggles between the HideCaption and ShowCaption constants in step with
        // the clock's visibility.
        QCOMPARE(hide->text(), ClockMenu::ShowCaption);
        QVERIFY(clock.isHidden());
        run(clock, ClockMenu::HideCommand);
        QCOMPARE(hide->text(), ClockMenu::HideCaption);
        QVERIFY(clock.isVisible());
    }

    void exitCommandRunsTheExitSave()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        clock.show();
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        run(clock, ClockMenu::ExitCommand);
        QCOMPARE(closed.count(), 1);
        // Exit emits clockClosed once, writes nine setting values and writes the Default skin
        // file.
        QCOMPARE(f.settings.m_values.size(), 9);
        QVERIFY(QFileInfo::exists(f.skinPath(QStringLiteral("Default"))));
    }

    void tagsOutsideTheCommandsDoNothing_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("zero") << 0;
        QTest::newRow("six") << 6;
    }
    void tagsOutsideTheCommandsDoNothing()
    {
        QFETCH(int, tag);
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        // A stray action outside the menu with tag 0 or 6 must cause no companion calls and show
        // no window.
        QAction stray;
        stray.setData(tag);
        clock.ClockMenuActionExecute(&stray);
        QVERIFY(f.companions.m_log.isEmpty());
        QVERIFY(!clock.companions().optionShown() && !clock.companions().taskShown()
            && !clock.companions().prevShown());
    }

    void choosingASkinMovesItToTheTopAndAppliesIt()
    {
        ClockFixture f;
        // Both skin files exist before start, so the catalogue picks up exactly two names.
        QDir().mkpath(f.skinFolder());
        ClockAppearance wide = BuiltInAppearance();
        wide.FormWidth = 321;
        WriteSkinFile(f.skinPath(QStringLiteral("a")), wide);
        WriteSkinFile(f.skinPath(QStringLiteral("b")), BuiltInAppearance());
        ClockWindow &clock = f.start();
        QCOMPARE(clock.catalogue().names().size(), 2);
        const QList<QAction *> entries = clock.menu()->skinMenu()->actions();
        // The entry is found by the text after its number, because the number prefix depends on
        // the catalogue order.
        const auto a = std::find_if(entries.begin(), entries.end(),
            [](QAction *e) { return e->text().endsWith(QLatin1String(" a")); });
        QVERIFY(a != entries.end());
        (*a)->trigger();
        QCOMPARE(clock.catalogue().names().first(), QStringLiteral("a"));
        // The chosen skin is moved to the top and applied, so its FormWidth of 321 becomes the
        // window width.
        QCOMPARE(clock.width(), 321);
    }

    void skinSwitchReloadsTheEditorOnlyWithThePreviewOpen_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("editor and preview") << int(ClockMenu::EditSkinCommand) << true;
        QTest::newRow("general page only") << int(ClockMenu::OptionCommand) << false;
    }
    void skinSwitchReloadsTheEditorOnlyWithThePreviewOpen()
    {
        QFETCH(int, command);
        QFETCH(bool, reloads);
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        run(clock, command);
        f.companions.m_log.clear();
        // A name with no file behind it still applies. The editor reloads only in the
        // EditSkinCommand row, where the preview is open.
        clock.SkinListClick(QStringLiteral("deleted since start-up"));
        QCOMPARE(f.companions.m_log.contains(QStringLiteral("option reload")), reloads);
        // A missing file gives the reader's defaults: a silver-on-silver gradient.
        QCOMPARE(clock.gradient().stopColor, 12632256);
    }

    void pictureSkinThatFailsIsReportedAndLeavesTheEditorAlone()
    {
        ClockFixture f;
        ClockWindow &clock = startWithWindows(f);
        run(clock, ClockMenu::EditSkinCommand);
        f.companions.m_log.clear();
        ClockAppearance picture = BuiltInAppearance();
        picture.BGStyle = PictureBackground;
        picture.BGPicFile = f.folder.filePath(QStringLiteral("not-a-bitmap.bmp"));
        QFile junk(picture.BGPicFile);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // A file with text instead of bitmap data makes the picture background fail to load.
        junk.write("plain text");
        junk.close();
        picture.AlphaTrans = 100;
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("broken")), picture);
        clock.SkinListClick(QStringLiteral("broken"));
        // The failure is reported through one dialog message, the editor is not reloaded, and
        // alpha blending stays off even though AlphaTrans is 100.
        QCOMPARE(f.dialogs.m_messages, QStringList { QStringLiteral("Bitmap image is not valid") });
        QVERIFY(f.companions.m_log.isEmpty());
        QVERIFY(!clock.alphaBlend());
    }
};

QTEST_MAIN(TestClockMenuCommands)
#include "tst_clockmenucommands.moc"

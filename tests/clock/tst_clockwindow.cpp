/*
 * Tests ClockWindow end to end through ClockFixture, which holds the settings, clock time, desktop
 * pointer, dialogs, sound, autostart, taskbar and companion services the window uses, each
 * recording what the window asked of it. The tests assume a 1024 by 768 screen, a built-in look of
 * 130 by 50, and skin files in a folder the fixture names. A test writes settings and skin files,
 * builds the window with f.start(), then calls the timer and menu slots directly and checks
 * placement, size, saved settings and skins, and the messages shown. Closing must always succeed
 * and save; failures go to dialogs when the user closes and to standard error when the system
 * does.
 */
#include "appearance/skinfile.h"
#include "clock/clockmenu.h"
#include "testsupport/clockfixture.h"
#include "testsupport/testfiles.h"
#include "testsupport/testpaths.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <limits>

class TestClockWindow : public QObject
{
    Q_OBJECT

private slots:
    void firstStartShowsTheBuiltInLookAtTheTopRight()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        QCOMPARE(clock.windowTitle(), QStringLiteral("Morvane"));
        QCOMPARE(clock.size(), QSize(130, 50));
        // With no stored position the first start places the window at the top right: x = 1024 -
        // 130 = 894, y = 0.
        QCOMPARE(clock.pos(), QPoint(1024 - 130, 0));
        // A first start registers the program for autostart at the executable's path.
        QCOMPARE(f.autostart.m_path, f.services.executablePath);
        QVERIFY(clock.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(clock.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(CaptureAppearance(clock).FormWidth, 130);
        // No companion window is made or shown at start.
        QVERIFY(!clock.companions().taskForm() && !clock.companions().optionShown()
            && !clock.companions().taskShown() && !clock.companions().prevShown());
        // Nor its menu: a clock that is never clicked never needs it.
        QVERIFY(!clock.findChild<ClockMenu *>());
        // A clean first start shows no messages.
        QVERIFY(f.dialogs.m_messages.isEmpty());
    }

    void firstRunWindowIsAsWideAsTheDefaultSkin()
    {
        ClockFixture f;
        // A Default skin in the skin folder sets the first size, and the top-right placement
        // follows its width: x = 1024 - 300 = 724.
        ClockAppearance wide = BuiltInAppearance();
        wide.FormWidth = 300;
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("Default")), wide);
        ClockWindow &clock = f.start();
        QCOMPARE(clock.width(), 300);
        QCOMPARE(clock.pos(), QPoint(1024 - 300, 0));
    }

    void stayOnTopOffGivesAnOrdinaryWindow()
    {
        ClockFixture f;
        // With AutoRun already stored, start-up writes nothing to autostart, as the last check
        // shows.
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        f.settings.setValue(QStringLiteral("StayOnTop"), 0);
        ClockWindow &clock = f.start();
        QVERIFY(!(clock.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(f.autostart.m_writes, 0);
    }

    void storedPositionIsBroughtOnScreenBeforeTheFirstShow_data()
    {
        QTest::addColumn<qint32>("x");
        QTest::addColumn<qint32>("y");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("on screen") << 40 << 30 << QPoint(40, 30);
        // Stored positions are clamped to the screen before the first show; with the 130 by 50
        // window, x is at most 894 and y at most 718.
        QTest::newRow("far below and right") << 5000 << 5000 << QPoint(894, 718);
        QTest::newRow("left and below") << -500 << 5000 << QPoint(0, 718);
        // The extreme qint32 values must land on the far corner for the largest and on the origin
        // for the smallest.
        QTest::newRow("largest values")
            << std::numeric_limits<qint32>::max() << std::numeric_limits<qint32>::max() << QPoint(894, 718);
        QTest::newRow("smallest values")
            << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::min() << QPoint(0, 0);
    }
    void storedPositionIsBroughtOnScreenBeforeTheFirstShow()
    {
        QFETCH(qint32, x);
        QFETCH(qint32, y);
        QFETCH(QPoint, placed);
        ClockFixture f;
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        f.settings.setValue(QStringLiteral("PositionX"), x);
        f.settings.setValue(QStringLiteral("PositionY"), y);
        // Built directly instead of through f.start(), so the position is checked before any show.
        ClockWindow clock(f.services);
        QCOMPARE(clock.pos(), placed);
        QCOMPARE(clock.size(), QSize(130, 50));
        clock.show();
        // A tick after showing must not move the window again.
        clock.ClockTimerActionExecute();
        QCOMPARE(clock.pos(), placed);
    }

    void shownAgainWhereItWasHidden_data()
    {
        QTest::addColumn<bool>("widerSkinFirst");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("same size") << false << QPoint(894, 0);
        // At the top right the 160-wide skin would stick out by 30 pixels, so the place kept is x
        // = 1024 - 160 = 864.
        QTest::newRow("after a wider skin") << true << QPoint(1024 - 160, 0);
    }
    void shownAgainWhereItWasHidden()
    {
        QFETCH(bool, widerSkinFirst);
        QFETCH(QPoint, expected);
        ClockFixture f;
        ClockAppearance wide = BuiltInAppearance();
        wide.FormWidth = 160;
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("Wide")), wide);
        ClockWindow &clock = f.start();
        if (widerSkinFirst) {
            clock.SkinListClick(QStringLiteral("Wide"));
            clock.ClockTimerActionExecute(); // keeps the right edge on screen
        }
        QCOMPARE(clock.pos(), expected);

        QAction *hide = clock.menu()->commandAction(ClockMenu::HideCommand);
        // The menu's Hide command hides a shown clock and shows a hidden one, as its second use
        // below shows.
        clock.ClockMenuActionExecute(hide);
        QVERIFY(clock.isHidden());
        // Window managers report odd places for a withdrawn window.
        clock.move(0, 0);
        // placement reports where the clock was shown, not where the window system moved it while
        // hidden.
        QCOMPARE(clock.placement(), expected);
        // A tick while hidden must leave the remembered place alone.
        clock.ClockTimerActionExecute();
        clock.ClockMenuActionExecute(hide);
        QVERIFY(clock.isVisible());
        QCOMPARE(clock.pos(), expected);

        clock.hide();
        clock.move(0, 0);
        // activate also shows at the remembered place after a plain hide.
        clock.activate();
        QCOMPARE(clock.pos(), expected);
    }

    void secondStartRestoresAMinimisedClock()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        const QPoint where = clock.pos();
        // "Show desktop", or a window list's minimise.
        clock.setWindowState(clock.windowState() | Qt::WindowMinimized);
        QVERIFY(clock.isMinimized());
        // activate clears the minimised state as well as showing, and does not move the clock.
        clock.activate();
        QVERIFY(!clock.isMinimized());
        QVERIFY(clock.isVisible());
        QCOMPARE(clock.pos(), where);
    }

    void hiddenClockSavesWhereItWasShown()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        clock.move(300, 200);
        clock.hide();
        // The close save uses where the clock was shown, 300, 200, not the 0, 0 the hidden window
        // reports.
        clock.move(0, 0);
        QVERIFY(clock.close());
        QCOMPARE(f.settings.value(QStringLiteral("PositionX")).toInt(), 300);
        QCOMPARE(f.settings.value(QStringLiteral("PositionY")).toInt(), 200);
    }

    void showingKeepsTheClockOffTheTaskbar()
    {
        ClockFixture f;
        // Only this test hands the window a taskbar service.
        f.services.taskbar = &f.taskbar;
        ClockWindow &clock = f.start();
        // Showing hands the window handle to the taskbar service once per show.
        QCOMPARE(f.taskbar.m_windows.size(), 1);
        QCOMPARE(f.taskbar.m_windows.front(), clock.windowHandle());
        clock.hide();
        clock.show();
        QCOMPARE(f.taskbar.m_windows.size(), 2);
    }

    void skinSizeStaysWithinWindowLimits_data()
    {
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<bool>("titleBar");
        QTest::addColumn<QSize>("size");
        // A skin's size is taken within the editor's range (130 x 50 to 1024 x 768) when it is read.
        QTest::newRow("zero") << 0 << 0 << false << QSize(130, 50);
        // Below the minimum each side rises to 130 by 50.
        QTest::newRow("negative") << -50 << -20 << false << QSize(130, 50);
        // No side larger than the screen (1024 x 768 here) can show.
        QTest::newRow("too wide") << 100000 << 50 << false << QSize(1024, 50);
        // Each side is capped at the screen's size, 1024 by 768.
        QTest::newRow("wider than the screen") << 16384 << 16384 << false << QSize(1024, 768);
        // The title bar counts inside the capped height, so the window is at most 768 tall, and
        // the too-small width rises to 130.
        QTest::newRow("largest height with a title bar")
            << 10 << std::numeric_limits<qint32>::max() << true << QSize(130, 768);
        // The minimum applies to the skin's own height before the title bar is added, giving 50 +
        // TitleBarHeight.
        QTest::newRow("title bar over a negative height")
            << 10 << -50 << true << QSize(130, 50 + TitleBarHeight);
    }
    void skinSizeStaysWithinWindowLimits()
    {
        QFETCH(qint32, width);
        QFETCH(qint32, height);
        QFETCH(bool, titleBar);
        QFETCH(QSize, size);
        ClockFixture f;
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = width;
        look.FormHeight = height;
        look.ShowTitlebar = titleBar;
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("Default")), look);
        ClockWindow &clock = f.start();
        // The window shows the clamped size, and the exit save writes that clamped size back to
        // the skin.
        QCOMPARE(clock.size(), size);
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        QVERIFY(clock.close());
        // close returns true and clockClosed fires exactly once.
        QCOMPARE(closed.count(), 1);
        const ClockAppearance saved = ReadSkinFile(f.skinPath(QStringLiteral("Default")));
        QCOMPARE(saved.FormWidth, size.width());
        // The skin file stores the height without the title bar, so the bar is added back before
        // comparing.
        QCOMPARE(saved.FormHeight + (titleBar ? TitleBarHeight : 0), size.height());
    }

    void badSettingIsReportedAndStartUpGoesOn()
    {
        ClockFixture f;
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        // A value of the wrong type for AutoHideTime is reported, yet the other settings and the
        // skin list still load.
        f.settings.setValue(QStringLiteral("AutoHideTime"), QStringLiteral("soon"));
        f.settings.setValue(QStringLiteral("PositionX"), 40);
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("Night")), BuiltInAppearance());
        ClockWindow &clock = f.start();
        // The box comes once the clock is on screen.
        QVERIFY(f.dialogs.m_messages.isEmpty());
        // QTRY_COMPARE runs the event loop until the delayed message arrives.
        QTRY_COMPARE(
            f.dialogs.m_messages, QStringList { QStringLiteral("Invalid data type for 'AutoHideTime'") });
        // The bad value falls back to 5.
        QCOMPARE(clock.settings().AutoHideTime, 5);
        QCOMPARE(clock.pos().x(), 40);
        // Skins found in the skin folder are listed by name.
        QCOMPARE(clock.catalogue().names(), QStringList { QStringLiteral("Night") });
    }

    void defaultSkinWithAMissingPictureStillShowsTheUsersText()
    {
        ClockFixture f;
        ClockAppearance picture = BuiltInAppearance();
        // The skin asks for a picture background from a file that does not exist, together with
        // text settings that must survive that failure.
        picture.BGStyle = PictureBackground;
        picture.BGPicFile = f.folder.filePath(QStringLiteral("gone.bmp"));
        picture.TimeFormat = QStringLiteral("hh");
        picture.TextFont = QStringLiteral("DejaVu Sans");
        picture.TextFontSize = 30;
        picture.TextFontColor = 255;
        picture.AlphaTrans = 200;
        picture.TransPic = true;
        picture.TransColor = 65280;
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("Default")), picture);
        ClockWindow &clock = f.start();
        // The missing picture is reported once, after start-up.
        QTRY_COMPARE(
            f.dialogs.m_messages, QStringList { QStringLiteral("Cannot open file ") + picture.BGPicFile });
        QCOMPARE(clock.timeFormat(), QStringLiteral("hh"));
        QCOMPARE(clock.label().font.pointSize(), 30);
        QCOMPARE(clock.label().color, 255);
        // Blending and the key colour still follow the skin.
        QVERIFY(clock.alphaBlend());
        QCOMPARE(clock.keyColor(), 65280);
        // Only the picture is lost: the texture holds none.
        QVERIFY(clock.texture().picture.isNull());
        QCOMPARE(clock.pos(), QPoint(1024 - 130, 0)); // settings still read and applied
        QCOMPARE(f.autostart.m_writes, 1);
        clock.ClockTimerActionExecute(); // and the tick runs
        QCOMPARE(clock.label().text, f.time.now().toString(QStringLiteral("hh")));

        // The exit save keeps the picture, so the skin works again once the file is back.
        QVERIFY(clock.close());
        const ClockAppearance saved = ReadSkinFile(f.skinPath(QStringLiteral("Default")));
        QCOMPARE(saved.BGStyle, int(PictureBackground));
        QCOMPARE(saved.BGPicFile, picture.BGPicFile);
        QCOMPARE(saved.TimeFormat, QStringLiteral("hh"));
        QCOMPARE(saved.TextFont, QStringLiteral("DejaVu Sans"));
        QCOMPARE(saved.AlphaTrans, 200);
        // The save made while the picture is still missing adds no second message.
        QCOMPARE(f.dialogs.m_messages.size(), 1);
    }

    void defaultSkinTooLargeToReadIsLeftAlone()
    {
        ClockFixture f;
        QDir().mkpath(f.skinFolder());
        const QString path = f.skinPath(QStringLiteral("Default"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // resize then stretches this short start of a skin to one gibibyte.
        QVERIFY(huge.write("[尺寸]\r\n时钟宽度=300\r\n") > 0);
        QVERIFY(huge.resize(qint64(1) << 30)); // sparse: a gigabyte that takes no room
        huge.close();
        ClockWindow &clock = f.start();
        // The oversized skin is refused, so the built-in 130 by 50 size is used, and the refusal
        // is reported after start-up.
        QCOMPARE(clock.size(), QSize(130, 50));
        QTRY_COMPARE(f.dialogs.m_messages, QStringList { SkinFileTooLarge.arg(path) });
        QVERIFY(clock.close());
        // Closing leaves the refused file alone: the save reports it cannot write, and the size
        // check below finds the file unchanged.
        QCOMPARE(f.dialogs.m_messages.last(), QStringLiteral("Unable to write to %1").arg(path));
        QCOMPARE(QFileInfo(path).size(), qint64(1) << 30);
    }

    void systemCloseNeverWaitsForTheUser_data()
    {
        QTest::addColumn<bool>("bySystem");
        QTest::newRow("asked by the user") << false;
        QTest::newRow("asked by a signal or the session") << true;
    }
    void systemCloseNeverWaitsForTheUser()
    {
        QFETCH(bool, bySystem);
        ClockFixture f;
        ClockWindow &clock = f.start();
        // Both saves fail: settings writes are refused, and a plain file sits where the skin
        // folder should be, so the folder cannot be made.
        f.settings.failWrites = true;
        QFile blocker(f.skinFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QSignalSpy closing(&clock, &ClockWindow::closing);
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        const QStringList failures = { QStringLiteral("Failed to set data for 'AutoRun'"),
            QStringLiteral("警告: 无法保存当前外观！\n原因: 外观文件目录不存在且无法创建。") };
        // A system close opens no dialogs, so each failure goes to qCritical, where ignoreMessage
        // expects it.
        if (bySystem) {
            for (const QString &failure : failures)
                QTest::ignoreMessage(QtCriticalMsg, qUtf8Printable(failure));
            clock.closeForSystem();
        } else {
            QVERIFY(clock.close());
        }
        QCOMPARE(closing.count(), 1);
        QCOMPARE(closed.count(), 1);
        // A user close shows both failures in dialogs, settings first, and a system close shows
        // none; either way both signals fire once.
        QCOMPARE(f.dialogs.m_messages, bySystem ? QStringList() : failures);
    }

    void startUpProblemsNotYetShownGoToStandardErrorOnASystemClose()
    {
        ClockFixture f;
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        // The invalid AutoHide value leaves a start-up message that has not appeared yet when the
        // system closes.
        f.settings.setValue(QStringLiteral("AutoHide"), QStringLiteral("yes"));
        ClockWindow &clock = f.start();
        QTest::ignoreMessage(QtCriticalMsg, "Invalid data type for 'AutoHide'");
        // The pending message goes to standard error instead of to a dialog.
        clock.closeForSystem();
        QVERIFY(f.dialogs.m_messages.isEmpty());
    }

    void tickShowsTheTimeInTheClocksPattern()
    {
        ClockFixture f;
        f.time.set(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
        ClockWindow &clock = f.start();
        clock.ClockTimerActionExecute();
        // The default pattern shows hours, minutes and seconds with two digits each.
        QCOMPARE(clock.label().text, QStringLiteral("09:05:07"));
        ClockAppearance look = clock.look();
        // Here nn stands for minutes and h for the hour without a leading zero, so 9:05:07 shows
        // as 9:05.
        look.TimeFormat = QStringLiteral("h:nn");
        clock.setLook(look);
        clock.ClockTimerActionExecute();
        QCOMPARE(clock.label().text, QStringLiteral("9:05"));
    }

    void theTickMakesNoWindow()
    {
        // A clock at rest carries no window beside it; the menu's commands make them.
        ClockFixture f;
        ClockWindow &clock = f.start();
        clock.ClockTimerActionExecute();
        clock.ClockTimerActionExecute();
        // Ticks create no companion windows and make no calls on the companion service.
        QVERIFY(f.companions.m_created.isEmpty());
        QVERIFY(f.companions.m_log.isEmpty());
    }

    void hourlyChime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("one o'clock") << QTime(13, 0, 0, 5) << false
                                     << QStringList { QStringLiteral("13.wav") };
        QTest::newRow("midnight") << QTime(0, 0, 0, 5) << false << QStringList { QStringLiteral("0.wav") };
        QTest::newRow("chime switched off") << QTime(13, 0, 0, 5) << true << QStringList {};
        QTest::newRow("not the full hour") << QTime(13, 1, 0, 5) << false << QStringList {};
    }
    void hourlyChime()
    {
        QFETCH(QTime, time);
        QFETCH(bool, disabled);
        QFETCH(QStringList, played);
        ClockFixture f;
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        f.settings.setValue(QStringLiteral("DisOCHint"), int(disabled));
        f.time.set(QDateTime(QDate(2026, 12, 13), time));
        ClockWindow &clock = f.start();
        clock.hide(); // the chime sounds whether the clock shows or not
        // Two ticks at the same time play the chime only once.
        clock.ClockTimerActionExecute();
        clock.ClockTimerActionExecute();
        QStringList expected;
        for (const QString &file : played)
            expected.append(QDir(f.folder.path()).filePath(QStringLiteral("res/wav/") + file));
        QCOMPARE(f.sound.m_played, expected);
    }

    void idleHidingFollowsThePointer_data()
    {
        QTest::addColumn<int>("autoHide");
        QTest::addColumn<bool>("hidesAfterAMinute");
        QTest::newRow("on") << 1 << true;
        QTest::newRow("off") << 0 << false;
    }
    void idleHidingFollowsThePointer()
    {
        QFETCH(int, autoHide);
        QFETCH(bool, hidesAfterAMinute);
        ClockFixture f;
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        f.settings.setValue(QStringLiteral("AutoHide"), autoHide);
        // AutoHideTime is in minutes, so one minute is sixty ticks.
        f.settings.setValue(QStringLiteral("AutoHideTime"), 1);
        ClockWindow &clock = f.start();
        clock.show();
        // A shown clock looks at the pointer every few ticks, so it hides within a look of the minute.
        for (int tick = 0; tick < 60 + IdleWatch::ShownLookTicks; ++tick)
            clock.ClockTimerActionExecute();
        QCOMPARE(clock.isHidden(), hidesAfterAMinute);
        // A three-pixel move shows the hidden clock on the next tick, because a hidden clock reads
        // the pointer on every tick.
        f.desktop.m_pointer += QPoint(3, 0);
        clock.ClockTimerActionExecute();
        QVERIFY(clock.isVisible());
    }

    // An installed program starts with the shipped default look, offers the shipped skins below the user's,
    // and its exit save writes the user's default, leaving the shipped one as it was.
    void installedProgramReadsShippedSkinsAndWritesTheUsers()
    {
        ClockFixture f;
        // An installed program reads shipped skins from share/csk and writes the user's skins to
        // user/csk.
        const QString shipped = f.folder.filePath(QStringLiteral("share/csk"));
        const QString users = f.folder.filePath(QStringLiteral("user/csk"));
        f.services.programFolder = ProgramFolder::installed(
            f.folder.filePath(QStringLiteral("share")), f.folder.filePath(QStringLiteral("user")));
        QVERIFY(QDir().mkpath(shipped) && QDir().mkpath(users));
        ClockAppearance wide = BuiltInAppearance();
        wide.FormWidth = 300;
        WriteSkinFile(SkinCatalogue::skinFile(shipped, QStringLiteral("Default")), wide);
        ClockAppearance narrow = BuiltInAppearance();
        narrow.FormWidth = 150;
        WriteSkinFile(SkinCatalogue::skinFile(shipped, QStringLiteral("Night")), narrow);
        WriteSkinFile(SkinCatalogue::skinFile(users, QStringLiteral("Mine")), BuiltInAppearance());
        const QByteArray shippedDefault
            = readAll(SkinCatalogue::skinFile(shipped, QStringLiteral("Default")));

        ClockWindow &clock = f.start();
        QCOMPARE(clock.width(), 300);
        // The list holds the user's skins first, then the shipped ones, and leaves out Default.
        QCOMPARE(clock.catalogue().names(), QStringList({ QStringLiteral("Mine"), QStringLiteral("Night") }));
        clock.SkinListClick(QStringLiteral("Night"));
        QCOMPARE(clock.width(), 150);
        QVERIFY(clock.close());
        // The exit save writes the chosen look as the user's Default.
        QCOMPARE(ReadSkinFile(SkinCatalogue::skinFile(users, QStringLiteral("Default"))).FormWidth, 150);
        // The byte comparison shows the shipped Default unchanged.
        QCOMPARE(readAll(SkinCatalogue::skinFile(shipped, QStringLiteral("Default"))), shippedDefault);
    }

    void closingSavesSettingsAndLook()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        clock.show();
        clock.move(123, 45);
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = 200;
        look.BorderOuter = 9;
        look.TimeFormat = QStringLiteral("hh:nn");
        // ApplyAppearance sets the look directly, and CaptureAppearance reads back what shows, for
        // the restart check below.
        ApplyAppearance(clock, look);
        const ClockAppearance shown = CaptureAppearance(clock);
        QVERIFY(clock.close());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.settings.value(QStringLiteral("PositionX")).toInt(), 123);
        QCOMPARE(f.settings.value(QStringLiteral("PositionY")).toInt(), 45);
        // Closing writes nine settings values in all.
        QCOMPARE(f.settings.m_values.size(), 9);
        QVERIFY(QFileInfo::exists(f.skinPath(QStringLiteral("Default"))));

        // The next start shows the same look at the same place.
        ClockWindow &again = f.start();
        // A second start from the saved settings and skin shows the same look at the same place.
        QCOMPARE(CaptureAppearance(again), shown);
        QCOMPARE(again.pos(), QPoint(123, 45));
    }

    void hiddenClockStillSavesWhenAskedToClose()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        clock.hide();
        // Closing while hidden still saves the settings and the skin.
        clock.close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.settings.m_values.size(), 9);
        QVERIFY(QFileInfo::exists(f.skinPath(QStringLiteral("Default"))));
    }

    void exitSaveOfTheBuiltInLookMatchesTheSampleFile()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        clock.show();
        QVERIFY(clock.close());
        // Lines are split on '\n', and the written file must have as many parts as the sample.
        const QList<QByteArray> written = readAll(f.skinPath(QStringLiteral("Default"))).split('\n');
        const QList<QByteArray> sample
            = readAll(QStringLiteral(TARROWIN_TEST_DATA_DIR "/skinfile/default.csk")).split('\n');
        QCOMPARE(written.size(), sample.size());
        // The last four keys hold the text rectangle, which depends on the frame's drawing.
        const int positionLines = written.size() - 5;
        for (int i = 0; i < written.size(); ++i) {
            if (i >= positionLines && i < written.size() - 1)
                QCOMPARE(written[i].left(written[i].indexOf('=')), sample[i].left(sample[i].indexOf('=')));
            else
                QCOMPARE(written[i], sample[i]);
        }
    }

    void closeIsNeverRefused_data()
    {
        QTest::addColumn<bool>("settingsFail");
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<QString>("message");
        QTest::newRow("settings cannot be written")
            << true << false << QStringLiteral("Failed to set data for 'AutoRun'");
        QTest::newRow("skin folder cannot be made")
            << false << true
            << QStringLiteral("警告: 无法保存当前外观！\n原因: 外观文件目录不存在且无法创建。");
    }
    void closeIsNeverRefused()
    {
        QFETCH(bool, settingsFail);
        QFETCH(bool, folderBlocked);
        QFETCH(QString, message);
        ClockFixture f;
        ClockWindow &clock = f.start();
        f.settings.failWrites = settingsFail;
        if (folderBlocked) {
            // A file where the skin folder should be stops the folder from being made.
            QFile blocker(f.skinFolder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        clock.show();
        QVERIFY(clock.close());
        QCOMPARE(closed.count(), 1);
        // Each failure on its own gives exactly one message, and close still returns true.
        QCOMPARE(f.dialogs.m_messages, QStringList { message });
        // The skin is written whenever the folder can be made, even when the settings fail.
        QCOMPARE(QFileInfo::exists(f.skinPath(QStringLiteral("Default"))), !folderBlocked);
    }
};

QTEST_MAIN(TestClockWindow)
#include "tst_clockwindow.moc"

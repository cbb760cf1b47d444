#include "appearance/skinfile.h"
#include "testsupport/clockfixture.h"
#include "testsupport/testfiles.h"
#include "testsupport/testpaths.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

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
        QCOMPARE(clock.pos(), QPoint(1024 - 130, 0));
        QCOMPARE(f.autostart.m_path, f.services.executablePath);
        QVERIFY(clock.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(clock.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(CaptureAppearance(clock).FormWidth, 130);
        QVERIFY(!clock.companions().formsCreated() && !clock.companions().optionShown()
            && !clock.companions().taskShown() && !clock.companions().prevShown());
        QVERIFY(f.dialogs.m_messages.isEmpty());
    }

    void firstRunWindowIsAsWideAsTheDefaultSkin()
    {
        ClockFixture f;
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
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        f.settings.setValue(QStringLiteral("StayOnTop"), 0);
        ClockWindow &clock = f.start();
        QVERIFY(!(clock.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(f.autostart.m_writes, 0);
    }

    void storedPositionIsAcceptedAndTheTickPullsItBack()
    {
        ClockFixture f;
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        f.settings.setValue(QStringLiteral("PositionX"), -500);
        f.settings.setValue(QStringLiteral("PositionY"), 5000);
        ClockWindow &clock = f.start();
        QCOMPARE(clock.pos(), QPoint(-500, 5000));
        clock.ClockTimerActionExecute();
        QCOMPARE(clock.pos(), QPoint(0, 768 - 50));
    }

    void badSettingIsReportedAndStartUpGoesOn()
    {
        ClockFixture f;
        f.settings.setValue(QStringLiteral("AutoRun"), 1);
        f.settings.setValue(QStringLiteral("AutoHideTime"), QStringLiteral("soon"));
        f.settings.setValue(QStringLiteral("PositionX"), 40);
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("Night")), BuiltInAppearance());
        ClockWindow &clock = f.start();
        QCOMPARE(
            f.dialogs.m_messages, QStringList { QStringLiteral("Invalid data type for 'AutoHideTime'") });
        QCOMPARE(clock.settings().AutoHideTime, 5);
        QCOMPARE(clock.pos().x(), 40);
        QCOMPARE(clock.catalogue().names(), QStringList { QStringLiteral("Night") });
    }

    void defaultSkinThatFailsIsReportedAndStartUpGoesOn()
    {
        ClockFixture f;
        ClockAppearance picture = BuiltInAppearance();
        picture.BGStyle = PictureBackground;
        picture.BGPicFile = f.folder.filePath(QStringLiteral("gone.bmp"));
        picture.TimeFormat = QStringLiteral("hh");
        QDir().mkpath(f.skinFolder());
        WriteSkinFile(f.skinPath(QStringLiteral("Default")), picture);
        ClockWindow &clock = f.start();
        QCOMPARE(
            f.dialogs.m_messages, QStringList { QStringLiteral("Cannot open file ") + picture.BGPicFile });
        QCOMPARE(clock.pos(), QPoint(1024 - 130, 0)); // settings still read and applied
        QCOMPARE(f.autostart.m_writes, 1);
        clock.ClockTimerActionExecute(); // and the tick runs
        QVERIFY(clock.companions().formsCreated());
    }

    void tickShowsTheTimeInTheClocksPattern()
    {
        ClockFixture f;
        f.time.set(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
        ClockWindow &clock = f.start();
        clock.ClockTimerActionExecute();
        QCOMPARE(clock.label().text, QStringLiteral("09:05:07"));
        ClockAppearance look = clock.look();
        look.TimeFormat = QStringLiteral("h:nn");
        clock.setLook(look);
        clock.ClockTimerActionExecute();
        QCOMPARE(clock.label().text, QStringLiteral("9:05"));
    }

    void firstTickCreatesTheOtherWindowsOnceInOrder()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        QVERIFY(f.companions.m_log.isEmpty());
        clock.ClockTimerActionExecute();
        clock.ClockTimerActionExecute();
        const QStringList expected = { QStringLiteral("create task"), QStringLiteral("create option"),
            QStringLiteral("create preview") };
        QCOMPARE(f.companions.m_log, expected);
        QVERIFY(clock.companions().formsCreated());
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
        f.settings.setValue(QStringLiteral("AutoHideTime"), 1);
        ClockWindow &clock = f.start();
        clock.show();
        for (int tick = 0; tick < 61; ++tick)
            clock.ClockTimerActionExecute();
        QCOMPARE(clock.isHidden(), hidesAfterAMinute);
        f.desktop.m_pointer += QPoint(3, 0);
        clock.ClockTimerActionExecute();
        QVERIFY(clock.isVisible());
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
        ApplyAppearance(clock, look);
        const ClockAppearance shown = CaptureAppearance(clock);
        QVERIFY(clock.close());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.settings.value(QStringLiteral("PositionX")).toInt(), 123);
        QCOMPARE(f.settings.value(QStringLiteral("PositionY")).toInt(), 45);
        QCOMPARE(f.settings.m_values.size(), 9);
        QVERIFY(QFileInfo::exists(f.skinPath(QStringLiteral("Default"))));

        // The next start shows the same look at the same place.
        ClockWindow &again = f.start();
        QCOMPARE(CaptureAppearance(again), shown);
        QCOMPARE(again.pos(), QPoint(123, 45));
    }

    void hiddenClockStillSavesWhenAskedToClose()
    {
        ClockFixture f;
        ClockWindow &clock = f.start();
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        clock.hide();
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
            QFile blocker(f.skinFolder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QSignalSpy closed(&clock, &ClockWindow::clockClosed);
        clock.show();
        QVERIFY(clock.close());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(f.dialogs.m_messages, QStringList { message });
        QCOMPARE(QFileInfo::exists(f.skinPath(QStringLiteral("Default"))), !folderBlocked);
    }
};

QTEST_MAIN(TestClockWindow)
#include "tst_clockwindow.moc"

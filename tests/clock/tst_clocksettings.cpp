/*
 * Tests loadClockSettings and saveClockSettings against an in-memory FakeSettingsStore and
 * FakeAutostart. Loading returns a SettingsLoadResult with the settings, a firstRun flag and one
 * error message per bad key. A missing AutoRun key brings defaults and one autostart write with
 * the given program path. Saving writes nine values, including the position passed in, and returns
 * an empty string on success or a message naming the key that failed.
 */
#include "clock/clocksettings.h"
#include "testsupport/fakeservices.h"

#include <QTest>

class TestClockSettings : public QObject
{
    Q_OBJECT

private slots:
    void firstRunTakesDefaultsAndWritesAutostart()
    {
        FakeSettingsStore store;
        FakeAutostart autostart;
        const SettingsLoadResult loaded
            = loadClockSettings(store, autostart, QStringLiteral("/opt/t/tarrowin"));
        QVERIFY(loaded.firstRun);
        QVERIFY(loaded.errors.isEmpty());
        // On first run the autostart entry is written with the exact path passed to the loader.
        QCOMPARE(autostart.m_path, QStringLiteral("/opt/t/tarrowin"));
        const ClockSettings &s = loaded.settings;
        QVERIFY(s.AutoRun);
        QVERIFY(s.StayOnTop);
        QVERIFY(s.AutoHide);
        QCOMPARE(s.AutoHideTime, 5);
        QCOMPARE(s.AlarmWavFile, QString());
        QVERIFY(!s.DisAlarmWav);
        QVERIFY(!s.DisOCHint);
        // With no stored position both coordinates stay empty rather than zero.
        QVERIFY(!s.PositionX.has_value());
        QVERIFY(!s.PositionY.has_value());
    }

    void existingAutoRunNeverRewritesTheEntry_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("off") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("on") << QVariant(QStringLiteral("1")) << true;
        // AutoRun is stored as text, and any value other than "0" loads as on.
        QTest::newRow("any non-zero") << QVariant(QStringLiteral("7")) << true;
    }
    void existingAutoRunNeverRewritesTheEntry()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        FakeSettingsStore store;
        store.setValue(QStringLiteral("AutoRun"), stored);
        FakeAutostart autostart;
        const SettingsLoadResult loaded = loadClockSettings(store, autostart, QStringLiteral("/x"));
        QVERIFY(!loaded.firstRun);
        // Whatever AutoRun holds, an existing key means the autostart entry is left alone.
        QCOMPARE(autostart.m_writes, 0);
        QCOMPARE(loaded.settings.AutoRun, expected);
    }

    void deletingOnlyAutoRunWritesTheEntryAgain()
    {
        FakeSettingsStore store;
        FakeAutostart autostart;
        ClockSettings saved;
        saved.AutoRun = false;
        saved.AutoHideTime = 9;
        QVERIFY(saveClockSettings(store, saved, QPoint(10, 20)).isEmpty());
        // Removing only AutoRun makes the load write autostart once and turn AutoRun on, while the
        // other saved values such as AutoHideTime 9 survive.
        store.remove(QStringLiteral("AutoRun"));

        const SettingsLoadResult loaded = loadClockSettings(store, autostart, QStringLiteral("/x"));
        QVERIFY(loaded.settings.AutoRun);
        QCOMPARE(autostart.m_writes, 1);
        QCOMPARE(loaded.settings.AutoHideTime, 9);
    }

    void saveThenLoadGivesTheSameSettings()
    {
        FakeSettingsStore store;
        FakeAutostart autostart;
        ClockSettings saved;
        saved.AutoRun = false;
        saved.StayOnTop = false;
        saved.AutoHide = false;
        saved.AutoHideTime = 600;
        // A path with non-ASCII characters and a comma must round-trip unchanged.
        saved.AlarmWavFile = QStringLiteral("/home/u/提醒, 铃声.wav");
        saved.DisAlarmWav = true;
        saved.DisOCHint = true;
        // Negative and off-screen coordinates are saved as given, and flags are stored as
        // integers, so StayOnTop reads back 0.
        QVERIFY(saveClockSettings(store, saved, QPoint(-40, 3000)).isEmpty());
        QCOMPARE(store.m_values.size(), 9);
        QCOMPARE(store.value(QStringLiteral("StayOnTop")).toInt(), 0);

        const ClockSettings s = loadClockSettings(store, autostart, QStringLiteral("/x")).settings;
        QCOMPARE(s.AutoRun, false);
        QCOMPARE(s.StayOnTop, false);
        QCOMPARE(s.AutoHide, false);
        QCOMPARE(s.AutoHideTime, 600);
        QCOMPARE(s.AlarmWavFile, saved.AlarmWavFile);
        QCOMPARE(s.DisAlarmWav, true);
        QCOMPARE(s.DisOCHint, true);
        QCOMPARE(s.PositionX.value_or(0), -40);
        QCOMPARE(s.PositionY.value_or(0), 3000);
    }

    void valueOfTheWrongTypeIsReportedAndTakesItsDefault_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text for a number")
            << QStringLiteral("AutoHideTime") << QVariant(QStringLiteral("abc"));
        QTest::newRow("text for a flag") << QStringLiteral("DisOCHint") << QVariant(QStringLiteral("yes"));
        // 4294967296 is 2^32, one past the unsigned 32-bit range, so it cannot fit a position.
        QTest::newRow("beyond 32 bits")
            << QStringLiteral("PositionX") << QVariant(QStringLiteral("4294967296"));
    }
    void valueOfTheWrongTypeIsReportedAndTakesItsDefault()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        FakeSettingsStore store;
        // AutoRun is set so the load is not a first run, and the other keys hold valid values, so
        // only the overwritten key can be reported.
        store.setValue(QStringLiteral("AutoRun"), 1);
        store.setValue(QStringLiteral("AutoHideTime"), 7);
        store.setValue(QStringLiteral("PositionY"), 44);
        store.setValue(name, stored);
        FakeAutostart autostart;
        const SettingsLoadResult loaded = loadClockSettings(store, autostart, QStringLiteral("/x"));
        // Exactly one error, naming the bad key.
        QCOMPARE(loaded.errors, QStringList { QStringLiteral("Invalid data type for '%1'").arg(name) });
        const ClockSettings defaults;
        // Only the bad key falls back to its default; a valid AutoHideTime of 7 is kept.
        if (name == QLatin1String("AutoHideTime"))
            QCOMPARE(loaded.settings.AutoHideTime, defaults.AutoHideTime);
        else
            QCOMPARE(loaded.settings.AutoHideTime, 7);
        QCOMPARE(loaded.settings.DisOCHint, false);
        // PositionX is either unset or invalid in every row, so it stays empty, while the valid
        // PositionY of 44 loads.
        QVERIFY(!loaded.settings.PositionX.has_value());
        QCOMPARE(loaded.settings.PositionY.value_or(0), 44);
    }

    void failedWriteIsReported()
    {
        FakeSettingsStore store;
        // With every write failing, the message names AutoRun, the first key saved.
        store.failWrites = true;
        QCOMPARE(saveClockSettings(store, ClockSettings(), QPoint()),
            QStringLiteral("Failed to set data for 'AutoRun'"));
    }
};

QTEST_GUILESS_MAIN(TestClockSettings)
#include "tst_clocksettings.moc"

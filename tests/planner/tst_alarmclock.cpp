/*
 * Checks AlarmClock against a FakeTimeSource. It has a fixed size and object name and starts with
 * its alarm off, and its drawn face changes both when the alarm is set and when the fake time
 * moves on.
 */
#include "planner/alarmclock.h"
#include "testsupport/fakeservices.h"

#include <QTest>

class AlarmClockTest : public QObject
{
    Q_OBJECT

private slots:
    void isAFixedFaceWithItsDesignName()
    {
        FakeTimeSource time;
        AlarmClock clock(time);
        QCOMPARE(clock.size(), QSize(150, 150));
        QCOMPARE(clock.objectName(), QStringLiteral("AlarmClock"));
        QVERIFY(!clock.isAlarmEnabled());
    }

    void theFaceShowsTheTimeAndTheAlarm()
    {
        FakeTimeSource time(QDateTime(QDate(2026, 12, 13), QTime(10, 10, 30)));
        AlarmClock clock(time);
        const QImage plain = clock.grab().toImage();
        clock.setAlarmHour(4);
        clock.setAlarmEnabled(true);
        const QImage withAlarm = clock.grab().toImage();
        // Twenty minutes in milliseconds; the test checks that the grab after this differs from
        // the one with the alarm.
        time.advance(20 * 60 * 1000);
        const QImage later = clock.grab().toImage();
        QVERIFY(plain != withAlarm);
        QVERIFY(withAlarm != later);
        // The face is round: the corners show the background, the centre the hands' red cap.
        QCOMPARE(plain.pixelColor(2, 2), clock.palette().color(QPalette::Window));
        // A pixel near the centre must be strongly red with little green.
        QVERIFY(plain.pixelColor(77, 76).red() > 150 && plain.pixelColor(77, 76).green() < 100);
        // Setting the variable to a directory saves the picture with the alarm, for inspection.
        if (!qEnvironmentVariableIsEmpty("TARROWIN_SAVE_PICTURES"))
            withAlarm.save(
                qEnvironmentVariable("TARROWIN_SAVE_PICTURES") + QStringLiteral("/alarmclock.png"));
    }
};

QTEST_MAIN(AlarmClockTest)
#include "tst_alarmclock.moc"

/*
 * Drives SyncSchedule through a script of timed events and checks, after each event, when the next
 * sync is due and whether the user is told. run() splits each "event@seconds" step and calls the
 * matching method with Start plus those seconds. It then writes Start.secsTo(due()), followed by
 * "!" when finished() returned true, and joins the results with spaces.
 */
#include "planner/sync/syncschedule.h"

#include <QTest>

namespace {

// A fixed UTC start, so the offsets are plain seconds with no local-time shifts.
const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);

// Runs "event@seconds" steps (start, change, wake, done, failed, login) and prints, after each, when the
// next sync is due in seconds from the start, with "!" when the user is told.
QString run(const QString &steps)
{
    SyncSchedule schedule;
    QStringList out;
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(QLatin1Char('@'));
        const QDateTime now = Start.addSecs(parts[1].toLongLong());
        const QString event = parts[0];
        bool told = false;
        // An event word that matches none of these makes no call, but its step still prints the
        // current due time.
        if (event == QLatin1String("start"))
            schedule.started(now);
        else if (event == QLatin1String("change"))
            schedule.localChange(now);
        else if (event == QLatin1String("wake"))
            schedule.woke(now);
        else if (event == QLatin1String("done"))
            told = schedule.finished(SyncSchedule::Outcome::Done, now);
        else if (event == QLatin1String("failed"))
            told = schedule.finished(SyncSchedule::Outcome::Failed, now);
        else if (event == QLatin1String("login"))
            told = schedule.finished(SyncSchedule::Outcome::LoginRefused, now);
        out.append(QString::number(Start.secsTo(schedule.due())) + (told ? QStringLiteral("!") : QString()));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class SyncScheduleTest : public QObject
{
    Q_OBJECT

private slots:
    void schedule_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("due");
        // Each success moves the next sync 900 seconds on: done@2 gives 902 and done@902 gives
        // 1802.
        QTest::newRow("at the start, then every 15 minutes") << "start@0 done@2 done@902"
                                                             << "0 902 1802";
        // A change at 100 pulls the due time from 901 in to 110, ten seconds after the change.
        QTest::newRow("a change syncs a moment later") << "start@0 done@1 change@100"
                                                       << "0 901 110";
        QTest::newRow("changes in a row make one sync") << "start@0 done@1 change@100 change@105 change@108"
                                                        << "0 901 110 115 118";
        QTest::newRow("waking syncs at once") << "start@0 done@1 wake@500"
                                              << "0 901 500";
        // Pauses double from 30: failed@1 gives 31, failed@31 gives 31+60=91, failed@91 gives
        // 91+120=211, and failed@211 gives 211+240=451.
        QTest::newRow("failures pause longer each time") << "start@0 failed@1 failed@31 failed@91 failed@211"
                                                         << "0 31 91 211 451";
        // Nine failures at time 0 give 30 up to 1920. The next pause would be 3840, which is held
        // at 3600.
        QTest::newRow("the pause stops growing at an hour")
            << "failed@0 failed@0 failed@0 failed@0 failed@0 failed@0 failed@0 failed@0 failed@0"
            << "30 60 120 240 480 960 1920 3600 3600";
        QTest::newRow("a change does not cut a pause short") << "start@0 failed@1 change@2"
                                                             << "0 31 31";
        QTest::newRow("a wake does not cut a pause short") << "start@0 failed@1 failed@31 wake@40"
                                                           << "0 31 91 91";
        // done@90 gives 990, and the failure at 100 starts again at 30, giving 130.
        QTest::newRow("a success ends the pauses") << "failed@0 failed@30 done@90 failed@100"
                                                   << "30 90 990 130";
        // Only the first refused login is told. The pauses keep doubling across refused logins and
        // plain failures, and the later login@211 stays silent.
        QTest::newRow("a refused login is told once") << "start@0 login@1 login@31 failed@91 login@211"
                                                      << "0 31! 91 211 451";
        // The success at 30 (due 930) lets the next refused login be told again.
        QTest::newRow("and again after a sync that worked") << "login@0 done@30 login@930"
                                                            << "30! 930 960!";
    }

    void schedule()
    {
        QFETCH(QString, steps);
        QTEST(run(steps), "due");
    }
};

QTEST_GUILESS_MAIN(SyncScheduleTest)
#include "tst_syncschedule.moc"

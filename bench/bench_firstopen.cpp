// The first opening of each window beside the clock, from the menu's command to the window on screen: the
// calendar tool over a file with 100,000 ledger entries, and the options window with its preview. Each is
// made by its first command, so this is what a user waits for once. Prints figures; asserts nothing.
#include "clock/companionwindows.h"
#include "editor/editorwindows.h"
#include "planner/planalarms.h"
#include "planner/plannerstore.h"
#include "planner/tabledefinition.h"
#include "planner/taskform.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

void fillLedger(const QString &path, int rows)
{
    PlannerStore store;
    store.open(path, {});
    QSqlDatabase db = store.database();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO ") + quotedName(TableDefinition::ledger().name)
        + QStringLiteral(" (\"日期时间\", \"收支类别\", \"金额\", \"备注\") VALUES (?, ?, ?, ?)"));
    const QDateTime start(QDate(2017, 1, 1), QTime(0, 0));
    for (int i = 0; i < rows; ++i) {
        insert.addBindValue(
            start.addSecs(qint64(i) * 3153).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        insert.addBindValue(QStringLiteral("生活收支"));
        insert.addBindValue(((i * 7919) % 200001 - 100000) / 100.0);
        insert.addBindValue(QStringLiteral("第%1笔").arg(i));
        insert.exec();
    }
    db.commit();
}

// The program's factory, as the shell builds it.
class Factory : public CompanionFactory
{
public:
    Factory(FakeDialogs &dialogs, FakeTimeSource &time, const QString &folder)
        : m_dialogs(dialogs)
        , m_time(time)
        , m_editor(dialogs, ProgramFolder(folder), time)
    { }
    void setAlarms(PlanAlarms *alarms) { m_alarms = alarms; }
    std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock) override
    {
        PlannerServices services;
        services.dialogs = &m_dialogs;
        services.time = &m_time;
        services.alarms = m_alarms;
        return std::make_unique<TaskForm>(clock, services);
    }
    std::unique_ptr<EditorCompanion> createOptionForm(ClockControl &clock) override
    {
        return m_editor.createOptionForm(clock);
    }
    std::unique_ptr<EditorCompanion> createPrevForm(ClockControl &clock) override
    {
        return m_editor.createPrevForm(clock);
    }

private:
    FakeDialogs &m_dialogs;
    FakeTimeSource &m_time;
    PlanAlarms *m_alarms = nullptr;
    EditorWindows m_editor;
};

double shownAfter(const std::function<void()> &command, CompanionWindow *(*window)(CompanionWindows &),
    CompanionWindows &windows)
{
    QElapsedTimer timer;
    timer.start();
    command();
    auto *widget = dynamic_cast<QWidget *>(window(windows));
    if (widget && !QTest::qWaitForWindowExposed(widget))
        std::printf("the window did not show\n");
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("Data.edb"));
    fillLedger(database, 100000);

    FakeDialogs dialogs;
    FakeTimeSource time(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
    FakePowerOff powerOff;
    FakeFileOpener opener;
    FakeNotifier notifier;
    Factory factory(dialogs, time, folder.path());
    FakeClockControl clock(&factory);
    PlanAlarmServices services { &dialogs, &time, &powerOff, &opener, &notifier, {}, database };
    PlanAlarms alarms(clock, services);
    factory.setAlarms(&alarms);
    CompanionWindows &windows = clock.companions();

    const double calendar = shownAfter(
        [&] { windows.showCalendar(); }, [](CompanionWindows &w) { return w.taskForm(); }, windows);
    std::printf("calendar tool, first opening at 100,000 ledger entries: %.1f ms\n", calendar);
    const double editor = shownAfter([&] { windows.showOptionPage(OptionPage::Look); },
        [](CompanionWindows &w) -> CompanionWindow * { return w.optionForm(); }, windows);
    std::printf("options window with its preview, first opening: %.1f ms\n", editor);
    const double again = shownAfter(
        [&] { windows.showCalendar(); }, [](CompanionWindows &w) { return w.taskForm(); }, windows);
    std::printf("calendar tool, opened again: %.1f ms\n", again);
    return 0;
}

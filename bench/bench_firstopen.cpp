// The first opening of each window beside the clock, from the menu's command to the window on screen: the
// calendar tool over a file with 100,000 ledger entries, and the options window with its preview. Each is
// made by its first command, so this is what a user waits for once.
//
// Every opening runs in a fresh process, so that each is a real first opening, and each figure is the
// median of several runs. Beside the wall time each run gives the CPU time the process spent, which the
// other work on a shared machine does not inflate. Before the command the process makes and shows the
// clock's menu, as the user's first click on the clock does, and that is measured too. Each window is
// then closed, let go, and opened again, which makes it anew from what it showed. Prints figures; asserts
// nothing.
//
// Usage: bench_firstopen [--runs N] [--rows N]   (QT_QPA_PLATFORM chooses the platform; offscreen by default)
// For a profiler, one run alone: bench_firstopen --make FOLDER [--rows N], then
// bench_firstopen --open calendar|editor FOLDER.
#include "appearance/skincatalogue.h"
#include "clock/clockmenu.h"
#include "clock/companionwindows.h"
#include "editor/editorwindows.h"
#include "planner/logic/pageediting.h"
#include "planner/pages/plannerpages.h"
#include "planner/planalarms.h"
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "planner/taskform.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

const QString OpenOption = QStringLiteral("--open");
const QString CalendarWindow = QStringLiteral("calendar");
const QString EditorWindow = QStringLiteral("editor");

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
    std::unique_ptr<OptionCompanion> createOptionForm(ClockControl &clock) override
    {
        return m_editor.createOptionForm(clock);
    }
    std::unique_ptr<PreviewCompanion> createPrevForm(ClockControl &clock) override
    {
        return m_editor.createPrevForm(clock);
    }

private:
    FakeDialogs &m_dialogs;
    FakeTimeSource &m_time;
    PlanAlarms *m_alarms = nullptr;
    EditorWindows m_editor;
};

/// Wall and CPU time of one step, in milliseconds.
struct Cost
{
    double wall = 0;
    double cpu = 0;
};

double cpuNow()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// Runs `step`, then waits until `window` is on screen and every event it caused was handled.
Cost costOf(const std::function<void()> &step, const std::function<QWidget *()> &window)
{
    QElapsedTimer timer;
    const double cpuBefore = cpuNow();
    timer.start();
    step();
    QWidget *widget = window();
    if (widget && !QTest::qWaitForWindowExposed(widget))
        std::fprintf(stderr, "the window did not show\n");
    QCoreApplication::processEvents();
    return { double(timer.nsecsElapsed()) / 1e6, cpuNow() - cpuBefore };
}

/// The clock's menu, made at the user's first click on the clock and closed by the command chosen in it.
/// It lives on, as in the program.
Cost showMenu(SkinCatalogue &catalogue, std::unique_ptr<ClockMenu> &menu)
{
    const Cost cost = costOf(
        [&] {
            menu = std::make_unique<ClockMenu>(&catalogue);
            menu->popup(QPoint(100, 100));
        },
        [&]() -> QWidget * { return menu.get(); });
    menu->close();
    QCoreApplication::processEvents();
    return cost;
}

void printCost(const Cost &cost)
{
    std::printf(" %.3f %.3f", cost.wall, cost.cpu);
}

/// One fresh process: opens one window once and prints its costs, "wall cpu" for each step.
int openOnce(int argc, char *argv[], const QString &which, const QString &folderPath)
{
    QApplication app(argc, argv);
    const QString database = QDir(folderPath).filePath(QStringLiteral("Data.edb"));
    FakeDialogs dialogs;
    FakeTimeSource time(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
    FakeFileOpener opener;
    FakeNotifier notifier;
    Factory factory(dialogs, time, folderPath);
    FakeClockControl clock(&factory);
    // The planner's file and its scheduler live from the program's start.
    PlanAlarmServices services { &dialogs, &time, &opener, &notifier, {}, {}, database };
    PlanAlarms alarms(clock, services);
    factory.setAlarms(&alarms);
    CompanionWindows &windows = clock.companions();
    SkinCatalogue catalogue;
    std::unique_ptr<ClockMenu> menu;
    printCost(showMenu(catalogue, menu));

    if (which == CalendarWindow) {
        const auto taskForm = [&]() -> QWidget * { return dynamic_cast<QWidget *>(windows.taskForm()); };
        printCost(costOf([&] { windows.showCalendar(); }, taskForm));
        auto *form = dynamic_cast<TaskForm *>(windows.taskForm());
        if (!form)
            return 1;
        // The ledger's tab, as the user's click on it.
        printCost(costOf(
            [&] {
                form->mainPage()->setCurrentIndex(int(PlannerPage::Ledger));
                form->mainPage()->currentWidget()->repaint();
            },
            taskForm));
        // Closed half-way down the ledger; the window is let go and made again on that row.
        TableCursor *ledger = form->pages().moneyTable();
        ledger->goTo(ledger->count() / 2);
        form->closeWindow();
        if (!QTest::qWaitFor([&] { return !windows.taskForm(); }, 5000))
            return 1;
        printCost(costOf([&] { windows.showCalendar(); }, taskForm));
    } else {
        const auto preview = [&]() -> QWidget * { return dynamic_cast<QWidget *>(windows.prevForm()); };
        printCost(costOf([&] { windows.showOptionPage(OptionPage::Look); }, preview));
        windows.optionForm()->closeWindow();
        if (!QTest::qWaitFor([&] { return !windows.optionForm(); }, 5000))
            return 1;
        printCost(costOf([&] { windows.showOptionPage(OptionPage::Look); }, preview));
    }
    std::printf("\n");
    return 0;
}

struct Figures
{
    QList<double> wall;
    QList<double> cpu;
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

QString spread(const QList<double> &values)
{
    if (values.isEmpty())
        return QStringLiteral("no runs");
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("%1 (%2–%3)")
        .arg(median(values), 7, 'f', 1)
        .arg(*low, 0, 'f', 1)
        .arg(*high, 0, 'f', 1);
}

/// Runs one opening in `runs` fresh processes; each gives one figure per step.
QList<Figures> measure(const QString &which, const QString &folder, int runs)
{
    QList<Figures> steps;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), { OpenOption, which, folder });
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the %s run failed\n", qPrintable(which));
            continue;
        }
        const QStringList numbers
            = QString::fromUtf8(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        for (qsizetype i = 0; i + 1 < numbers.size(); i += 2) {
            if (steps.size() <= i / 2)
                steps.append(Figures());
            steps[i / 2].wall.append(numbers.at(i).toDouble());
            steps[i / 2].cpu.append(numbers.at(i + 1).toDouble());
        }
    }
    return steps;
}

void printFigures(const char *step, const QList<Figures> &steps, qsizetype index)
{
    if (index >= steps.size())
        return;
    std::printf("%-52s %-24s %s\n", step, qPrintable(spread(steps.at(index).wall)),
        qPrintable(spread(steps.at(index).cpu)));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == OpenOption)
        return openOnce(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    int runs = 9;
    int rows = 100000;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QStringLiteral("--runs"))
            runs = qMax(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == QStringLiteral("--rows"))
            rows = qMax(0, arguments.at(i + 1).toInt());
    }
    const qsizetype make = arguments.indexOf(QStringLiteral("--make"));
    if (make > 0 && make + 1 < arguments.size()) {
        fillLedger(QDir(arguments.at(make + 1)).filePath(QStringLiteral("Data.edb")), rows);
        return 0;
    }
    QTemporaryDir folder;
    fillLedger(QDir(folder.path()).filePath(QStringLiteral("Data.edb")), rows);

    const QList<Figures> calendar = measure(CalendarWindow, folder.path(), runs);
    const QList<Figures> editor = measure(EditorWindow, folder.path(), runs);
    std::printf("platform %s, %d ledger entries, median of %d fresh processes (lowest–highest), ms\n",
        qgetenv("QT_QPA_PLATFORM").constData(), rows, runs);
    std::printf("%-52s %-24s %s\n", "", "wall", "CPU");
    printFigures("clock menu, made and shown at the first click", calendar, 0);
    printFigures("calendar tool, first opening", calendar, 1);
    printFigures("calendar tool, ledger page first shown", calendar, 2);
    printFigures("calendar tool, made again on the ledger's middle row", calendar, 3);
    printFigures("options window with its preview, first opening", editor, 1);
    printFigures("options window with its preview, made again", editor, 2);
    return 0;
}

#pragma once

#include "appearance/skinnedtitlebar.h"
#include "clock/companionwindow.h"
#include "planner/plannerstore.h"
#include "planner/planscheduler.h"
#include "planner/tablecursor.h"

#include <QWidget>
#include <memory>

class AlarmClock;
class PlannerPages;
class ClockControl;
class Dialogs;
class FileOpener;
class PowerOff;
class QPushButton;
class QTabWidget;
class TimeSource;
struct PlanRecord;

/// What the calendar tool reaches the system through.
struct PlannerServices
{
    Dialogs *dialogs = nullptr;
    const TimeSource *time = nullptr;
    PowerOff *powerOff = nullptr;
    FileOpener *fileOpener = nullptr;
    /// The planner's database, "Data.edb" in the program folder.
    QString databaseFile;
};

/// The calendar tool window. It is made at the clock's first tick and lives as long as the program, hidden
/// when closed; it owns the planner's file, the plan table and the scheduler, so plans fire whether or not
/// the window shows. Its pages are added to MainPage by the tools that fill them.
class TaskForm : public QWidget, public CompanionWindow
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("日历工具框");

    /// Connects the file, opens the plan table, purges and arms (FormCreate). Every service must be set.
    TaskForm(ClockControl &clock, const PlannerServices &services, QWidget *parent = nullptr);
    ~TaskForm() override;

    void showWindow() override;
    void closeWindow() override;
    bool isShown() const override;
    QRect frameGeometry() const override;
    void placeAt(const QPoint &topLeft) override;

    /// Adds a page to MainPage; returns its index.
    int addPage(QWidget *page, const QString &caption);

    PlannerStore &store() { return m_store; }
    /// "计划表"; open for as long as the window exists when the file has the table.
    TableCursor &PlanTable() { return m_planTable; }
    PlanScheduler &scheduler() { return m_scheduler; }
    /// The calendar, plan, note and ledger pages on MainPage.
    PlannerPages &pages() { return *m_pages; }

    /// The scheduler's steps, with a store error shown to the user.
    void PurgePlans();
    void ArmNextPlan();
    /// The armed plan's time has come: mark it executed and carry it out, then arm the next.
    void AlarmClockAlarm();
    /// Shows the armed plan (or the first plan) in the plan table; nothing while a row is added or edited.
    void FindNextAlarmButtonClick();

    QTabWidget *MainPage = nullptr;
    /// The analog clock with the planner's alarm, and the button that shows the armed plan; the plan page
    /// places them.
    AlarmClock *alarmClock = nullptr;
    QPushButton *FindNextAlarmButton = nullptr;
    /// The reminder window was asked for.
    bool AlarmFormCreated = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    // The skinned frame: a title bar with the caption and a close button, a one-pixel border.
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void FormCreate();
    void perform(const PlanRecord &plan);
    void remind(const PlanRecord &plan);
    void startDay();
    void finishDeferredStart();
    void reportError(const QString &text);

    ClockControl &m_clock;
    PlannerServices m_services;
    PlannerStore m_store;
    TableCursor m_planTable;
    PlanScheduler m_scheduler;
    std::unique_ptr<PlannerPages> m_pages;
    bool m_startDue = false;
    SkinnedTitleBar m_titleBar { *this };
};

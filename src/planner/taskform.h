#pragma once

#include "appearance/skinnedtitlebar.h"
#include "clock/companionwindow.h"
#include "planner/planalarms.h"
#include "planner/store/tablecursor.h"

#include <QWidget>
#include <memory>

class AlarmClock;
class PlanSync;
class PlannerPages;
class QLabel;
class ClockControl;
class Dialogs;
class QPushButton;
class QTabWidget;
class SettingsStore;
class TimeSource;

/// What the calendar tool reaches the system through.
struct PlannerServices
{
    Dialogs *dialogs = nullptr;
    const TimeSource *time = nullptr;
    /// The planner's file and scheduler, which live from the program's start.
    PlanAlarms *alarms = nullptr;
    /// The program's settings, read by the plan page's import.
    const SettingsStore *settings = nullptr;
    /// The sync of the plans, whose last success and last error the plan page shows; may be null.
    PlanSync *sync = nullptr;
};

/// The calendar tool window. The clock lets it go when it is closed with no row under edit and makes it
/// again from its saved state at the next command. The planner's file and its scheduler are not its own: they
/// fire plans from the program's start, whether or not this window was ever made; it shows them. Its pages
/// are added to its tabs (MainPage) by the tools that fill them.
class TaskForm : public QWidget, public CompanionWindow
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("日历工具框");

    /// Opens the plan table on the planner's file (FormCreate). Every service must be set.
    TaskForm(ClockControl &clock, const PlannerServices &services, QWidget *parent = nullptr);
    ~TaskForm() override;

    void showWindow() override;
    void closeWindow() override;
    bool isShown() const override;
    QRect frameGeometry() const override;
    void placeAt(const QPoint &topLeft) override;
    bool isPending() const override;
    QByteArray saveState() const override;
    void restoreState(const QByteArray &state) override;

    /// Adds a page to the tabs; returns its index.
    int addPage(QWidget *page, const QString &caption);

    PlannerStore &store() { return m_alarms.store(); }
    /// "计划表"; open for as long as the window exists when the file has the table.
    TableCursor &PlanTable() { return m_planTable; }
    PlanScheduler &scheduler() { return m_alarms.scheduler(); }
    /// The calendar, plan, note and ledger pages on the tabs.
    PlannerPages &pages() { return *m_pages; }

    /// Shows the armed plan (or the first plan) in the plan table; nothing while a row is added or edited.
    void FindNextAlarmButtonClick();

    QTabWidget *mainPage() const { return m_mainPage; }
    /// The analog clock that shows the armed plan's time, and the button that shows the armed plan; the
    /// plan page places them.
    AlarmClock *alarmClock() const { return m_alarmClock; }
    QPushButton *findNextAlarmButton() const { return m_findNextAlarmButton; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // The skinned frame: a title bar with the caption and a close button, a one-pixel border.
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    /// The sync's last success and last error, kept up to date.
    QLabel *syncStatusLabel(PlanSync &sync);
    void FormCreate();
    void showArmed(const QTime &time);
    void showDisarmed();
    void showFired(qint64 key);
    void reportError(const QString &text);

    ClockControl &m_clock;
    PlannerServices m_services;
    QTabWidget *m_mainPage = nullptr;
    AlarmClock *m_alarmClock = nullptr;
    QPushButton *m_findNextAlarmButton = nullptr;
    QLabel *m_syncStatus = nullptr;
    PlanAlarms &m_alarms;
    TableCursor m_planTable;
    std::unique_ptr<PlannerPages> m_pages;
    SkinnedTitleBar m_titleBar { *this };
};

#include "planner/taskform.h"

#include "clock/clockcontrol.h"
#include "clock/clockticks.h"
#include "clock/companionwindows.h"
#include "planner/alarmclock.h"
#include "planner/plannerpages.h"
#include "planner/planpage.h"
#include "planner/planrecord.h"
#include "planner/tabledefinition.h"
#include "platform/dialogs.h"
#include "platform/fileopener.h"
#include "platform/poweroff.h"
#include "reminder/remindersink.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TaskForm::TaskForm(ClockControl &clock, const PlannerServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_clock(clock)
    , m_services(services)
    , m_planTable(m_store, TableDefinition::plans())
    , m_scheduler(m_store, *services.time)
{
    Q_ASSERT(services.dialogs && services.time && services.powerOff && services.fileOpener);
    setObjectName(QStringLiteral("TaskForm"));
    setWindowTitle(Caption);
    setMinimumWidth(130);
    resize(646, 556);
    move(319, 120);
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor(231, 231, 231));
    setPalette(face);
    setAutoFillBackground(true);

    MainPage = new QTabWidget(this);
    MainPage->setObjectName(QStringLiteral("MainPage"));
    // Rounded tabs, the current one bold, the one under the pointer in blue.
    MainPage->setStyleSheet(QStringLiteral(
        "QTabWidget#MainPage::pane { border: 1px solid rgb(160, 160, 160); background: rgb(231, 231, 231);"
        " top: -1px; }"
        "QTabBar::tab { color: black; padding: 4px 14px; margin-right: 2px; border: 1px solid rgb(160, 160, "
        "160);"
        " border-bottom: none; border-top-left-radius: 6px; border-top-right-radius: 6px;"
        " background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(250, 250, 250),"
        " stop: 1 rgb(212, 220, 232)); }"
        "QTabBar::tab:selected { font-weight: bold; background: rgb(231, 231, 231); }"
        "QTabBar::tab:hover { color: blue; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, TitleBarHeight + 4, 4, 4);
    setMouseTracking(true);
    layout->addWidget(MainPage);

    alarmClock = new AlarmClock(*services.time, this);
    alarmClock->hide();
    FindNextAlarmButton = new QPushButton(QStringLiteral("查看即将执行的计划"), this);
    FindNextAlarmButton->setObjectName(QStringLiteral("FindNextAlarmButton"));
    FindNextAlarmButton->setEnabled(false);
    FindNextAlarmButton->hide();

    connect(alarmClock, &AlarmClock::alarm, this, &TaskForm::AlarmClockAlarm);
    connect(FindNextAlarmButton, &QPushButton::clicked, this, &TaskForm::FindNextAlarmButtonClick);
    connect(&m_scheduler, &PlanScheduler::armed, this, [this](const QTime &time) {
        alarmClock->setAlarmHour(time.hour());
        alarmClock->setAlarmMinute(time.minute());
        alarmClock->setAlarmSecond(time.second());
        alarmClock->setAlarmEnabled(true);
        FindNextAlarmButton->setEnabled(true);
    });
    connect(&m_scheduler, &PlanScheduler::disarmed, this, [this] {
        FindNextAlarmButton->setEnabled(false);
        alarmClock->setAlarmEnabled(false);
    });

    PlannerPageServices pageServices;
    pageServices.dialogs = services.dialogs;
    pageServices.time = services.time;
    m_pages = std::make_unique<PlannerPages>(MainPage, m_store, &m_planTable, pageServices);
    m_pages->planPage()->setArmNextPlan([this] { ArmNextPlan(); });
    auto *alarmArea = new QWidget;
    auto *alarmLayout = new QVBoxLayout(alarmArea);
    alarmLayout->setContentsMargins(0, 0, 0, 0);
    alarmLayout->addWidget(alarmClock, 0, Qt::AlignHCenter);
    alarmLayout->addWidget(FindNextAlarmButton);
    alarmClock->show();
    FindNextAlarmButton->show();
    m_pages->planPage()->setAlarmArea(alarmArea);

    // A program left running for days, or woken from sleep, purges and arms as a start would.
    connect(&m_clock.ticks(), &ClockTicks::dayChanged, this, &TaskForm::startDay);
    connect(&m_clock.ticks(), &ClockTicks::clockJumped, this, &TaskForm::startDay);
    connect(&m_planTable, &TableCursor::afterPost, this, &TaskForm::finishDeferredStart);
    connect(&m_planTable, &TableCursor::afterCancel, this, &TaskForm::finishDeferredStart);

    FormCreate();
}

TaskForm::~TaskForm()
{
    // The pages use the store and the plan table; they go first.
    m_pages.reset();
}

void TaskForm::FormCreate()
{
    // Designed on the plan page; creation turns to the calendar, which resets it.
    m_pages->start();
    QString problem;
    m_store.open(m_services.databaseFile, [&problem](const QString &message) { problem = message; });
    if (m_store.isAvailable(TableDefinition::plans())) {
        m_planTable.setOrderBy(PlanRecord::StatusField);
        if (!m_planTable.open())
            problem = m_planTable.lastError();
    }
    if (m_planTable.isOpen()) {
        PurgePlans();
        ArmNextPlan();
    }
    AlarmFormCreated = false;
    // Shown once the window is made, so the clock's tick that makes it is not held up by the box.
    if (!problem.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, problem] { reportError(problem); }, Qt::QueuedConnection);
}

void TaskForm::reportError(const QString &text)
{
    m_services.dialogs->message(text, nullptr);
}

void TaskForm::PurgePlans()
{
    if (!m_scheduler.PurgePlans())
        reportError(m_scheduler.lastError());
}

void TaskForm::ArmNextPlan()
{
    if (!m_scheduler.ArmNextPlan() && m_planTable.isOpen())
        reportError(m_scheduler.lastError());
}

void TaskForm::startDay()
{
    if (!m_planTable.isOpen())
        return;
    // A row the user is adding or editing is left alone; the purge follows when it is posted or cancelled.
    if (m_planTable.state() != TableCursor::State::Browse) {
        m_startDue = true;
        ArmNextPlan();
        return;
    }
    m_startDue = false;
    PurgePlans();
    ArmNextPlan();
}

void TaskForm::finishDeferredStart()
{
    if (m_startDue)
        QMetaObject::invokeMethod(this, &TaskForm::startDay, Qt::QueuedConnection);
}

void TaskForm::AlarmClockAlarm()
{
    // The plan that was armed, by its key: never another plan of the same second.
    const std::optional<PlanRecord> plan = m_scheduler.armedPlan();
    if (!plan) {
        ArmNextPlan();
        return;
    }
    // Marked through a statement of the scheduler's own, so a row the user is editing stays pending.
    if (!m_scheduler.markExecuted(plan->key)) {
        reportError(m_scheduler.lastError());
        return;
    }
    if (m_planTable.state() == TableCursor::State::Browse)
        m_planTable.findKey(plan->key);
    perform(*plan);
    ArmNextPlan();
}

void TaskForm::perform(const PlanRecord &plan)
{
    switch (TypeIndex(plan.type)) {
    case 0:
        remind(plan);
        break;
    case 1:
        m_services.powerOff->powerOff();
        break;
    case 2:
        m_services.fileOpener->open(plan.file);
        break;
    default:
        break;
    }
}

void TaskForm::remind(const PlanRecord &plan)
{
    CompanionWindow *window = m_clock.companions().alarmForm();
    AlarmFormCreated = true;
    if (auto *reminders = dynamic_cast<ReminderSink *>(window))
        reminders->addReminder(plan.name, plan.time, plan.description);
    m_clock.setTrayAnimated(true);
    m_clock.playReminderSound();
}

void TaskForm::FindNextAlarmButtonClick()
{
    // Moving to the armed plan never posts a plan under edit without its checks.
    if (m_planTable.isOpen() && m_pages->concludePlanEdit())
        m_scheduler.showArmedPlan(m_planTable);
}

int TaskForm::addPage(QWidget *page, const QString &caption)
{
    return MainPage->addTab(page, caption);
}

void TaskForm::showWindow()
{
    show();
    raise();
    activateWindow();
}

void TaskForm::closeWindow()
{
    close();
}

bool TaskForm::isShown() const
{
    return isVisible();
}

QRect TaskForm::frameGeometry() const
{
    return QWidget::frameGeometry();
}

void TaskForm::placeAt(const QPoint &topLeft)
{
    move(topLeft);
}

void TaskForm::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the store, the scheduler and any row under edit live on.
    event->accept();
    reportClosed();
}

void TaskForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_titleBar.paint(painter, QColor(127, 127, 127), Caption);
}

void TaskForm::mousePressEvent(QMouseEvent *event)
{
    if (m_titleBar.mousePress(event))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void TaskForm::mouseMoveEvent(QMouseEvent *event)
{
    m_titleBar.mouseMove(event);
    QWidget::mouseMoveEvent(event);
}

void TaskForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_titleBar.mouseRelease(event))
        event->accept();
    else
        QWidget::mouseReleaseEvent(event);
}

void TaskForm::leaveEvent(QEvent *event)
{
    m_titleBar.leave();
    QWidget::leaveEvent(event);
}

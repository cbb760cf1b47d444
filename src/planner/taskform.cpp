#include "planner/taskform.h"

#include "clock/clockcontrol.h"
#include "clock/clockticks.h"
#include "clock/companionwindows.h"
#include "planner/alarmclock.h"
#include "planner/pages/plannerpages.h"
#include "planner/pages/planpage.h"
#include "planner/plansync.h"
#include "planner/store/planrecord.h"
#include "planner/store/tabledefinition.h"
#include "platform/dialogs.h"
#include "platform/screenfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QIODevice>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

TaskForm::TaskForm(ClockControl &clock, const PlannerServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_clock(clock)
    , m_services(services)
    , m_alarms(*services.alarms)
    , m_planTable(m_alarms.store(), TableDefinition::plans())
{
    Q_ASSERT(services.dialogs && services.time && services.alarms);
    setObjectName(QStringLiteral("TaskForm"));
    setWindowTitle(Caption);
    setMinimumWidth(130);
    resize(646, 556);
    move(319, 120);
    ScreenFit::keepOnScreen(this);
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor(231, 231, 231));
    setPalette(face);
    setAutoFillBackground(true);

    m_mainPage = new QTabWidget(this);
    m_mainPage->setObjectName(QStringLiteral("MainPage"));
    // Rounded tabs, the current one bold, the one under the pointer in blue.
    m_mainPage->setStyleSheet(QStringLiteral(
        "QTabWidget#MainPage::pane { border: 1px solid rgb(160, 160, 160); background: rgb(231, 231, 231);"
        " top: -1px; }"
        "QTabBar::tab { color: black; padding: 4px 14px; margin-right: 2px; border: 1px solid rgb(160, 160, "
        "160);"
        " border-bottom: none; border-top-left-radius: 6px; border-top-right-radius: 6px;"
        " background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 rgb(250, 250, 250),"
        " stop: 1 rgb(212, 220, 232)); }"
        "QTabBar::tab:selected { font-weight: bold; background: rgb(231, 231, 231); }"
        "QTabBar::tab:hover { color: blue; }"));
    // On a small screen at a large scale the pages need more room than there is: the window then shrinks
    // to the screen and its pages scroll.
    auto *scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("MainPageScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setWidget(m_mainPage);
    // The keyboard goes from the tab bar straight to the page's controls.
    scroller->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, TitleBarHeight + 4, 4, 4);
    setMouseTracking(true);
    layout->addWidget(scroller);

    m_alarmClock = new AlarmClock(*services.time, this);
    m_alarmClock->hide();
    m_findNextAlarmButton = new QPushButton(QStringLiteral("查看即将执行的计划"), this);
    m_findNextAlarmButton->setObjectName(QStringLiteral("FindNextAlarmButton"));
    m_findNextAlarmButton->setEnabled(false);
    m_findNextAlarmButton->hide();

    connect(m_findNextAlarmButton, &QPushButton::clicked, this, &TaskForm::FindNextAlarmButtonClick);
    PlanScheduler &scheduler = m_alarms.scheduler();
    connect(&scheduler, &PlanScheduler::armed, this, &TaskForm::showArmed);
    connect(&scheduler, &PlanScheduler::disarmed, this, &TaskForm::showDisarmed);
    connect(&m_alarms, &PlanAlarms::planFired, this, &TaskForm::showFired);
    // The face's hands move with the clock's tick while the window shows.
    connect(&m_clock.ticks(), &ClockTicks::ticked, m_alarmClock, [this] {
        if (m_alarmClock->isVisible())
            m_alarmClock->update();
    });

    PlannerPageServices pageServices;
    pageServices.dialogs = services.dialogs;
    pageServices.time = services.time;
    pageServices.settings = services.settings;
    m_pages = std::make_unique<PlannerPages>(m_mainPage, m_alarms.store(), &m_planTable, pageServices);
    m_pages->planPage()->setArmNextPlan([this] { m_alarms.ArmNextPlan(); });
    auto *alarmArea = new QWidget;
    auto *alarmLayout = new QVBoxLayout(alarmArea);
    alarmLayout->setContentsMargins(0, 0, 0, 0);
    alarmLayout->addWidget(m_alarmClock, 0, Qt::AlignHCenter);
    alarmLayout->addWidget(m_findNextAlarmButton);
    m_alarmClock->show();
    m_findNextAlarmButton->show();
    m_pages->planPage()->setAlarmArea(alarmArea);
    if (services.sync)
        m_pages->planPage()->setSyncLine(syncStatusLabel(*services.sync));

    // A new date's purge leaves a row the user is adding or editing alone, and follows when it is posted
    // or cancelled.
    m_alarms.setPurgeGate([this] { return m_planTable.state() == TableCursor::State::Browse; });
    const auto finishPurge = [this] {
        QMetaObject::invokeMethod(&m_alarms, &PlanAlarms::finishDeferredPurge, Qt::QueuedConnection);
    };
    connect(&m_planTable, &TableCursor::afterPost, this, finishPurge);
    connect(&m_planTable, &TableCursor::afterCancel, this, finishPurge);

    FormCreate();
}

TaskForm::~TaskForm()
{
    m_alarms.setPurgeGate({});
    // The pages use the store and the plan table; they go first.
    m_pages.reset();
}

QLabel *TaskForm::syncStatusLabel(PlanSync &sync)
{
    m_syncStatus = new QLabel;
    m_syncStatus->setObjectName(QStringLiteral("PlanSyncStatus"));
    m_syncStatus->setWordWrap(true);
    m_syncStatus->setTextFormat(Qt::PlainText);
    const auto show = [this, &sync] {
        const PlanSync::Status status = sync.status();
        m_syncStatus->setText(status.text().replace(QLatin1Char('\n'), QStringLiteral("；")));
        m_syncStatus->setVisible(status.accountSet);
    };
    connect(&sync, &PlanSync::statusChanged, m_syncStatus, show);
    show();
    return m_syncStatus;
}

void TaskForm::FormCreate()
{
    // Designed on the plan page; creation turns to the calendar, which resets it.
    m_pages->start();
    if (m_alarms.hasPlans()) {
        m_planTable.setOrderBy(PlanRecord::StatusField);
        if (!m_planTable.open())
            QMetaObject::invokeMethod(
                this, [this, error = m_planTable.lastError()] { reportError(error); }, Qt::QueuedConnection);
    }
    const PlanScheduler &scheduler = m_alarms.scheduler();
    if (scheduler.isArmed())
        showArmed(scheduler.NextAlarmTime().time());
}

void TaskForm::reportError(const QString &text)
{
    m_services.dialogs->message(text, nullptr);
}

void TaskForm::showArmed(const QTime &time)
{
    m_alarmClock->setAlarmHour(time.hour());
    m_alarmClock->setAlarmMinute(time.minute());
    m_alarmClock->setAlarmSecond(time.second());
    m_alarmClock->setAlarmEnabled(true);
    m_findNextAlarmButton->setEnabled(true);
}

void TaskForm::showDisarmed()
{
    m_findNextAlarmButton->setEnabled(false);
    m_alarmClock->setAlarmEnabled(false);
}

void TaskForm::showFired(qint64 key)
{
    // The grid's row becomes the plan that fired, unless the user is adding or editing one.
    if (m_planTable.isOpen() && m_planTable.state() == TableCursor::State::Browse)
        m_planTable.findKey(key);
}

void TaskForm::FindNextAlarmButtonClick()
{
    // Moving to the armed plan never posts a plan under edit without its checks.
    if (m_planTable.isOpen() && m_pages->concludePlanEdit())
        m_alarms.scheduler().showArmedPlan(m_planTable);
}

int TaskForm::addPage(QWidget *page, const QString &caption)
{
    return m_mainPage->addTab(page, caption);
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

bool TaskForm::isPending() const
{
    // A box of the window's (every one goes through Dialogs and is modal) may be waiting for an answer
    // with a handler of the window beneath it.
    return m_pages->isPending() || QApplication::activeModalWidget() != nullptr;
}

QByteArray TaskForm::saveState() const
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << geometry() << m_pages->saveState();
    return state;
}

void TaskForm::restoreState(const QByteArray &state)
{
    QDataStream in(state);
    QRect place;
    QByteArray pages;
    in >> place >> pages;
    if (in.status() != QDataStream::Ok)
        return;
    if (place.isValid()) {
        move(place.topLeft());
        resize(place.size().expandedTo(minimumSize()));
    }
    m_pages->restoreState(pages);
}

void TaskForm::closeEvent(QCloseEvent *event)
{
    // Closing hides the window; the clock lets it go a moment later unless a row is under edit. The
    // store and the scheduler are not the window's and live on either way.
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

/*
 * A frameless, always-on-top window counts down Seconds and then calls PowerOff. The constructor
 * builds the label and buttons and follows the clock's ticks. start() begins the count and centres
 * the window, and tick() takes the time between ticks off m_left. finish() ends the count, hides
 * the window and powers off only when asked to. A valid m_lastTick marks a running count, so the
 * entry points check isCounting() first.
 */
#include "reminder/poweroffcountdown.h"

#include "clock/clockcontrol.h"
#include "clock/clockticks.h"
#include "platform/poweroff.h"
#include "platform/screenfit.h"
#include "platform/timesource.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

PowerOffCountdown::PowerOffCountdown(
    ClockControl &clock, const TimeSource &time, PowerOff &powerOff, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_time(time)
    , m_powerOff(powerOff)
{
    setObjectName(QStringLiteral("PowerOffCountdown"));
    setWindowTitle(Caption);
    ScreenFit::keepOnScreen(this);
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor(231, 231, 231));
    setPalette(face);
    setAutoFillBackground(true);

    m_countLabel = new QLabel(countText(Seconds), this);
    m_countLabel->setObjectName(QStringLiteral("CountLabel"));
    m_countLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_countLabel->font();
    bold.setBold(true);
    m_countLabel->setFont(bold);
    m_powerOffNowButton = new QPushButton(QStringLiteral("立即关机"), this);
    m_powerOffNowButton->setObjectName(QStringLiteral("PowerOffNowButton"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setDefault(true);

    // Laid out as the reminder window's buttons are: fixed places, the safe choice on the right.
    setFixedSize(340, 110);
    m_countLabel->setGeometry(16, 20, 308, 30);
    m_powerOffNowButton->setGeometry(124, 70, 96, 25);
    m_cancelButton->setGeometry(228, 70, 96, 25);

    connect(m_powerOffNowButton, &QPushButton::clicked, this, &PowerOffCountdown::powerOffNowButtonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &PowerOffCountdown::cancelButtonClick);
    connect(&clock.ticks(), &ClockTicks::ticked, this, &PowerOffCountdown::tick);
}

QString PowerOffCountdown::countText(int seconds)
{
    return QStringLiteral("Morvane将在%1秒后关闭计算机").arg(seconds);
}

void PowerOffCountdown::start()
{
    if (isCounting())
        return;
    countFrom(m_time.now());
    // In the middle of the screen, where a person at the machine looks first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void PowerOffCountdown::machineWoke()
{
    if (isCounting())
        countFrom(m_time.now());
}

void PowerOffCountdown::countFrom(const QDateTime &now)
{
    m_lastTick = now;
    // m_left is kept in milliseconds: 60 seconds gives 60000.
    m_left = qint64(Seconds) * 1000;
    showLeft();
}

void PowerOffCountdown::tick(const QDateTime &now)
{
    if (!isCounting())
        return;
    const qint64 step = m_lastTick.msecsTo(now);
    // With the last tick at 10:00:00 and this one at 10:00:07, the step is 7000, which is above
    // 5000, so the count restarts at 60000 instead of losing seven seconds.
    if (step > LongestStep) {
        countFrom(now);
        return;
    }
    m_lastTick = now;
    // A tick comes a second after the one before, whatever the wall clock says.
    m_left -= step < 0 ? 1000 : step;
    if (m_left <= 0) {
        finish(true);
        return;
    }
    showLeft();
}

void PowerOffCountdown::showLeft()
{
    // Rounds up, so the label reads 1 until nothing is left: 59001 ms shows 60 and 58500 shows 59.
    // qMin keeps the label at Seconds or below.
    m_countLabel->setText(countText(int(qMin<qint64>(Seconds, (m_left + 999) / 1000))));
}

void PowerOffCountdown::powerOffNowButtonClick()
{
    finish(true);
}

void PowerOffCountdown::cancelButtonClick()
{
    finish(false);
}

void PowerOffCountdown::finish(bool powerOff)
{
    if (!isCounting())
        return;
    // Invalidated first, so any later finish, tick or click returns early, and power-off is asked
    // for at most once per count.
    m_lastTick = QDateTime();
    hide();
    if (powerOff)
        m_powerOff.powerOff();
}

void PowerOffCountdown::closeEvent(QCloseEvent *event)
{
    // Closing the window is saying no.
    event->accept();
    // After a button already ended the count, this does nothing.
    finish(false);
}

void PowerOffCountdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(127, 127, 127));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

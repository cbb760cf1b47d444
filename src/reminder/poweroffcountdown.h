#pragma once

#include "reminder/poweroffwarning.h"

#include <QDateTime>
#include <QWidget>

class ClockControl;
class PowerOff;
class QLabel;
class QPushButton;
class TimeSource;

/// The last minute before a power-off plan turns the machine off: a small window on top of the others
/// counts down, and the user may power off at once or cancel. A machine turned off unattended loses what
/// other programs had not saved, so nothing is asked of the system before the count ends or the user says
/// so. The count follows the clock's tick and counts only time the window could be seen: a wall clock set
/// back takes a second per tick as any tick does, and a wake from sleep, or a wall clock moved forward,
/// starts the whole minute again.
class PowerOffCountdown : public QWidget, public PowerOffWarning
{
    Q_OBJECT
public:
    static constexpr int Seconds = 60;
    /// Ticks further apart than this were not watched one after the other: the machine slept, the program
    /// stalled or the wall clock was moved forward.
    static constexpr qint64 LongestStep = 5 * 1000;
    static inline const QString Caption = QStringLiteral("Morvane关机");

    PowerOffCountdown(
        ClockControl &clock, const TimeSource &time, PowerOff &powerOff, QWidget *parent = nullptr);

    /// Starts the count and shows the window; a count already running goes on as it was.
    void start() override;
    bool isCounting() const { return m_lastTick.isValid(); }
    /// The machine woke from sleep: nobody saw the count meanwhile, so it starts again.
    void machineWoke() override;
    /// "Morvane将在N秒后关闭计算机"
    static QString countText(int seconds);

    QLabel *countLabel() const { return m_countLabel; }
    QPushButton *powerOffNowButton() const { return m_powerOffNowButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void powerOffNowButtonClick();
    void cancelButtonClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tick(const QDateTime &now);
    void countFrom(const QDateTime &now);
    void showLeft();
    void finish(bool powerOff);

    QLabel *m_countLabel = nullptr;
    QPushButton *m_powerOffNowButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    const TimeSource &m_time;
    PowerOff &m_powerOff;
    /// The clock's last tick while counting; invalid while the window does not count.
    QDateTime m_lastTick;
    qint64 m_left = 0;
};

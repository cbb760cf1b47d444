#pragma once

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
/// so. The count follows the clock's tick.
class PowerOffCountdown : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Seconds = 60;
    static inline const QString Caption = QStringLiteral("Morvane关机");

    PowerOffCountdown(
        ClockControl &clock, const TimeSource &time, PowerOff &powerOff, QWidget *parent = nullptr);

    /// Starts the count and shows the window; a count already running goes on as it was.
    void start();
    bool isCounting() const { return m_deadline.isValid(); }
    /// "Morvane将在N秒后关闭计算机"
    static QString countText(int seconds);

    QLabel *CountLabel() const { return m_countLabel; }
    QPushButton *PowerOffNowButton() const { return m_powerOffNowButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }

    void PowerOffNowButtonClick();
    void CancelButtonClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tick(const QDateTime &now);
    void finish(bool powerOff);

    QLabel *m_countLabel = nullptr;
    QPushButton *m_powerOffNowButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    const TimeSource &m_time;
    PowerOff &m_powerOff;
    QDateTime m_deadline;
};

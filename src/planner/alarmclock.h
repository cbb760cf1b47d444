#pragma once

#include <QTime>
#include <QTimer>
#include <QWidget>

class TimeSource;

/// An analog clock face showing the running time, with one alarm: a time of day and a switch.
///
/// It checks the alarm by AlarmRule every CheckInterval and raises alarm() when it rings. Setting any
/// element of the alarm time decides afresh whether the alarm may ring today. Checks that cannot change
/// anything are left out: hidden, the face checks every CheckInterval only from a minute before the alarm
/// to a minute after it, and otherwise wakes at most every SleepLimit (a changed wall clock is then seen
/// in time); with the alarm off and the face hidden it does not wake at all.
class AlarmClock : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CheckInterval = 450;
    static constexpr int FaceSize = 150;
    static constexpr int SleepLimit = 10 * 60 * 1000;

    explicit AlarmClock(const TimeSource &time, QWidget *parent = nullptr);

    void setAlarmHour(int hour);
    void setAlarmMinute(int minute);
    void setAlarmSecond(int second);
    void setAlarmEnabled(bool enabled);

    QTime alarmTime() const { return m_alarm; }
    bool isAlarmEnabled() const { return m_enabled; }
    /// Whether the alarm may still ring.
    bool isPending() const { return m_pending; }

    /// One check of the alarm, as the timer runs it.
    void check();
    /// When the timer runs the next check; negative when it does not run.
    int nextCheckIn() const;

    QSize sizeHint() const override { return { FaceSize, FaceSize }; }

signals:
    void alarm();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setAlarmTime(const QTime &time);
    void onTimer();
    void schedule();

    const TimeSource &m_time;
    QTimer m_timer;
    QTime m_alarm { 0, 0 };
    bool m_enabled = false;
    bool m_pending = false;
    int m_shownSecond = -1;
};

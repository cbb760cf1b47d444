#pragma once

#include <QTime>
#include <QWidget>

class TimeSource;

/// An analog clock face showing the running time and the armed plan's time of day, when one is armed.
/// It only draws: the scheduler decides what fires, and the calendar tool repaints the face on the clock's
/// tick while it shows.
class AlarmClock : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FaceSize = 150;

    explicit AlarmClock(const TimeSource &time, QWidget *parent = nullptr);

    void setAlarmHour(int hour);
    void setAlarmMinute(int minute);
    void setAlarmSecond(int second);
    void setAlarmEnabled(bool enabled);

    QTime alarmTime() const { return m_alarm; }
    bool isAlarmEnabled() const { return m_enabled; }

    QSize sizeHint() const override { return { FaceSize, FaceSize }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setAlarmTime(const QTime &time);

    const TimeSource &m_time;
    QTime m_alarm { 0, 0 };
    bool m_enabled = false;
};

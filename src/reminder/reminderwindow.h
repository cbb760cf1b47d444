#pragma once

#include "clock/companionwindow.h"
#include "reminder/remindersink.h"

#include <QStringList>
#include <QWidget>

class ClockControl;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTime;
class QToolButton;

/// The stay-on-top window that collects reminders until the user acknowledges them.
///
/// While it shows, each new reminder is added below the ones before, with a separator, and raises the
/// counter of unacknowledged reminders; once it was hidden the next reminder starts afresh.
class ReminderWindow : public QWidget, public CompanionWindow, public ReminderSink
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Morvane提醒您：");
    /// The line between two reminders: a line feed, forty "=" and a line feed.
    static inline const QString Separator = QStringLiteral("\n========================================\n");
    static constexpr int DesignWidth = 381;
    static constexpr int FixedHeight = 240;
    static constexpr int MinimumWidth = 130;
    static constexpr int MaximumWidth = 389;

    explicit ReminderWindow(ClockControl &clock, QWidget *parent = nullptr);

    /// Adds one reminder and shows the window.
    void addReminder(const QString &name, const QTime &time, const QString &description) override;

    void showWindow() override;
    void closeWindow() override;
    bool isShown() const override;
    QRect frameGeometry() const override;
    void placeAt(const QPoint &topLeft) override;

    /// The memo lines of one reminder: "提醒: " and the name, "时间: " and the time, a line holding a line
    /// feed, then the description's lines (none when it is empty).
    static QStringList reminderLines(
        const QString &name, const QString &timeText, const QString &description);
    /// The time of day in the user's long time format, without a time zone.
    static QString longTime(const QTime &time);
    /// The counter label's text.
    static QString counterText(int count);

    int UnCheckCount = 0;
    QPlainTextEdit *AlarmInfoMemo = nullptr;
    QLabel *UnCheckAlarmLabel = nullptr;
    QPushButton *CheckButton = nullptr;

    /// The acknowledgement: hides the window and stops the tray icon's animation, which shows its resting
    /// picture again.
    void CheckButtonClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static constexpr int TitleHeight = 28;

    ClockControl &m_clock;
    QStringList m_lines;
    QToolButton *m_closeButton = nullptr;
};

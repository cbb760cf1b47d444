#pragma once

#include "clock/companionwindow.h"
#include "reminder/remindersink.h"

#include <QStringList>
#include <QWidget>

class ClockControl;
class QComboBox;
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

    /// The line above the plans whose time passed unseen.
    static inline const QString MissedHeading = QStringLiteral("错过的提醒:");
    /// The delays "稍后提醒" offers, in minutes; the middle one is preselected.
    static inline const QVector<int> SnoozeMinutes { 5, 10, 30 };

    /// Adds one reminder and shows the window.
    void addReminder(const QString &name, const QTime &time, const QString &description) override;
    /// Lists plans whose time passed unseen, after the reminders that came on time, and shows the window.
    void addMissed(const QVector<DueReminder> &missed) override;
    void setSnoozeHandler(SnoozeHandler handler) override { m_snooze = std::move(handler); }

    void showWindow() override;
    void closeWindow() override;
    bool isShown() const override;
    QRect frameGeometry() const override;
    void placeAt(const QPoint &topLeft) override;

    /// The memo lines of one reminder: "提醒: " and the name, "时间: " and the time, a line holding a line
    /// feed, then the description's lines (none when it is empty).
    static QStringList reminderLines(
        const QString &name, const QString &timeText, const QString &description);
    /// The counter label's text.
    static QString counterText(int count);

    /// The count the label shows of reminders not yet acknowledged.
    int UnCheckCount() const { return m_unCheckCount; }
    QPlainTextEdit *AlarmInfoMemo() const { return m_alarmInfoMemo; }
    QLabel *UnCheckAlarmLabel() const { return m_unCheckAlarmLabel; }
    QPushButton *CheckButton() const { return m_checkButton; }
    QComboBox *snoozeBox() const { return m_snoozeBox; }
    QPushButton *snoozeButton() const { return m_snoozeButton; }

    /// The acknowledgement: hides the window and stops the tray icon's animation, which shows its resting
    /// picture again.
    void CheckButtonClick();
    /// Makes the on-time reminders come again after the chosen delay, then acknowledges.
    void snoozeButtonClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    /// Whether the window may take the keyboard focus when it is shown or clicked.
    void takeKeyboardFocus(bool take);

    static constexpr int TitleHeight = 28;

    void startAfresh();
    void showText(int scrollToLine);
    void fitMemoFont();
    void elideCounter();

    ClockControl &m_clock;
    int m_unCheckCount = 0;
    QPlainTextEdit *m_alarmInfoMemo = nullptr;
    QLabel *m_unCheckAlarmLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    QComboBox *m_snoozeBox = nullptr;
    QPushButton *m_snoozeButton = nullptr;
    QStringList m_lines;
    QStringList m_missedLines;
    QVector<DueReminder> m_onTime;
    QString m_counterText;
    SnoozeHandler m_snooze;
    QToolButton *m_closeButton = nullptr;
};

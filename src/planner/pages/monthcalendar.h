#pragma once

#include "planner/logic/monthlayout.h"

#include <QWidget>

class QToolButton;

/// One month of the calendar page: a caption band with the month and year, day columns from Monday to
/// Sunday, week numbers, today's mark and the selected day. Days of the neighbouring months are left out.
class MonthCalendar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Side = 154;

    explicit MonthCalendar(QWidget *parent = nullptr);

    void setMonth(int year, int month);
    int year() const { return m_layout.year(); }
    int month() const { return m_layout.month(); }
    void setToday(const QDate &today);
    void setSelectedDate(const QDate &date);
    QDate selectedDate() const { return m_selected; }

    /// The caption: the locale's short month name, a space and the year.
    QString caption() const;

    /// Arrows in the caption band; each one asks the group to move the view.
    QToolButton *addArrow(
        const QString &objectName, const QString &text, const QString &hint, int months, bool atLeft);

    /// The rectangle of a day's cell in the widget; empty for a day of another month.
    QRect cellRect(const QDate &date) const;

signals:
    void dayClicked(const QDate &date);
    void moveRequested(int months);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect cellRect(int row, int column) const;
    void placeArrows();

    MonthLayout m_layout { 2000, 1 };
    QDate m_today;
    QDate m_selected;
    QList<QToolButton *> m_leftArrows;
    QList<QToolButton *> m_rightArrows;
};

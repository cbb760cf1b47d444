/*
 * Draws one month as a fixed square widget: a caption band with the month and year, Monday-first
 * day titles, a week-number column and a grid of day cells whose contents come from MonthLayout.
 * Painting and mouse hits both get their geometry from cellRect, so a click lands on the cell that
 * was drawn. The setters only store a value and schedule a repaint. The widget never changes month
 * itself: its caption arrows and its day cells emit moveRequested and dayClicked, and the owner
 * decides what follows.
 */
#include "planner/pages/monthcalendar.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// Pixel sizes shared by placeArrows, cellRect and paintEvent; the day grid gets whatever the
// caption, the header and the week column leave.
const int CaptionHeight = 22;
const int HeaderHeight = 18;
const int WeekColumnWidth = 22;
const int ArrowWidth = 16;

const QColor PageColour(231, 231, 231);
const QColor Silver(192, 192, 192);
const QColor LineLight(236, 236, 236);
const QColor WeekendGreen(0, 128, 0);
const QColor SelectedBlue(0, 84, 200);
const QColor TodayMark(200, 40, 40);
const QColor WeekNumberGrey(128, 128, 128);

// Indexed by column in paintEvent, so columns 5 and 6 are the two drawn in weekend green.
const char *const DayTitles[] = { "一", "二", "三", "四", "五", "六", "日" };

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(Side, Side);
    // paintEvent fills the whole rectangle before anything else, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MonthCalendar::setMonth(int year, int month)
{
    // Only the layout changes; today and the selected day are kept and are drawn only if they fall
    // in the new month.
    m_layout = MonthLayout(year, month);
    update();
}

void MonthCalendar::setToday(const QDate &today)
{
    m_today = today;
    update();
}

void MonthCalendar::setSelectedDate(const QDate &date)
{
    m_selected = date;
    update();
}

QString MonthCalendar::caption() const
{
    return QLocale().monthName(month(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(year());
}

QToolButton *MonthCalendar::addArrow(
    const QString &objectName, const QString &text, const QString &hint, int months, bool atLeft)
{
    auto *arrow = new QToolButton(this);
    arrow->setObjectName(objectName);
    arrow->setText(text);
    arrow->setToolTip(hint);
    arrow->setAutoRaise(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    // The widget does not move itself: the captured month offset goes to whoever handles
    // moveRequested.
    connect(arrow, &QToolButton::clicked, this, [this, months] { emit moveRequested(months); });
    (atLeft ? m_leftArrows : m_rightArrows).append(arrow);
    // Every arrow is placed again, because an arrow's position depends on its index in its list.
    placeArrows();
    return arrow;
}

void MonthCalendar::placeArrows()
{
    for (int i = 0; i < m_leftArrows.size(); ++i)
        m_leftArrows.at(i)->setGeometry(2 + i * ArrowWidth, 2, ArrowWidth, CaptionHeight - 4);
    for (int i = 0; i < m_rightArrows.size(); ++i)
        m_rightArrows.at(i)->setGeometry(
            width() - 2 - (i + 1) * ArrowWidth, 2, ArrowWidth, CaptionHeight - 4);
}

void MonthCalendar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Right arrows are placed from width(), so they move on every resize.
    placeArrows();
}

QRect MonthCalendar::cellRect(int row, int column) const
{
    const int top = CaptionHeight + HeaderHeight;
    // At Side 154 the grid starts at 40, and the row height is (154 - 40) / Rows, rounded down;
    // leftover pixels stay below the last row. Each column edge is scaled on its own: column 0
    // spans 22 to 22 + 132/7 = 40, and column 1 ends at 22 + 264/7 = 59, so cells differ by at
    // most a pixel and leave no gaps.
    const int rowHeight = (height() - top) / MonthLayout::Rows;
    const int dayWidth = width() - WeekColumnWidth;
    const int left = WeekColumnWidth + dayWidth * column / MonthLayout::Columns;
    const int right = WeekColumnWidth + dayWidth * (column + 1) / MonthLayout::Columns;
    return QRect(left, top + row * rowHeight, right - left, rowHeight);
}

QRect MonthCalendar::cellRect(const QDate &date) const
{
    // A negative cell means the date is not in this month, which gives the empty rectangle.
    const int cell = m_layout.cellOf(date);
    if (cell < 0)
        return {};
    return cellRect(cell / MonthLayout::Columns, cell % MonthLayout::Columns);
}

void MonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), PageColour);

    // The caption band
    const QRect band(0, 0, width(), CaptionHeight);
    p.fillRect(band, Silver);
    p.setPen(LineLight);
    p.drawLine(band.topLeft(), band.topRight());
    p.setPen(Silver.darker(130));
    p.drawLine(band.bottomLeft(), band.bottomRight());
    QFont captionFont = font();
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    p.setFont(captionFont);
    p.setPen(Qt::black);
    p.drawText(band, Qt::AlignCenter, caption());

    // Day titles and week numbers
    QFont dayFont = font();
    dayFont.setPixelSize(11);
    p.setFont(dayFont);
    const int headerTop = CaptionHeight;
    for (int column = 0; column < MonthLayout::Columns; ++column) {
        const QRect cell = cellRect(0, column);
        const QRect title(cell.left(), headerTop, cell.width(), HeaderHeight);
        p.setPen(column >= 5 ? WeekendGreen : Qt::black);
        p.drawText(title, Qt::AlignCenter, QString::fromUtf8(DayTitles[column]));
    }
    p.setPen(Silver);
    p.drawLine(2, headerTop + HeaderHeight - 1, width() - 3, headerTop + HeaderHeight - 1);
    p.drawLine(WeekColumnWidth - 1, headerTop + 2, WeekColumnWidth - 1, height() - 3);

    for (int row = 0; row < MonthLayout::Rows; ++row) {
        // A week number of zero draws nothing for that row.
        if (const int week = m_layout.weekNumber(row)) {
            const QRect cell = cellRect(row, 0);
            p.setPen(WeekNumberGrey);
            p.drawText(QRect(1, cell.top(), WeekColumnWidth - 3, cell.height()), Qt::AlignCenter,
                QString::number(week));
        }
        for (int column = 0; column < MonthLayout::Columns; ++column) {
            const int day = m_layout.day(row, column);
            // A zero day marks a cell outside the month; it is neither drawn nor clickable.
            if (!day)
                continue;
            const QDate date = m_layout.date(row, column);
            // Inset by a pixel so the selection fill and the today ring stay inside their own
            // cell.
            const QRect cell = cellRect(row, column).adjusted(1, 1, -1, -1);
            QColor text = column >= 5 ? WeekendGreen : QColor(Qt::black);
            // The fill comes before the ring and the number, so both stay visible on the blue.
            if (date == m_selected) {
                p.fillRect(cell, SelectedBlue);
                text = Qt::white;
            }
            if (date == m_today) {
                p.setPen(QPen(TodayMark, 1.5));
                // Antialiasing is on only for the round ring and is switched off again, so the
                // grid lines stay sharp.
                p.setRenderHint(QPainter::Antialiasing, true);
                p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
                p.setRenderHint(QPainter::Antialiasing, false);
            }
            p.setPen(text);
            p.drawText(cell, Qt::AlignCenter, QString::number(day));
        }
    }

    // A raised silver edge keeps each month apart from its neighbours.
    p.setPen(Qt::white);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(Silver.darker(115));
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void MonthCalendar::mousePressEvent(QMouseEvent *event)
{
    for (int row = 0; row < MonthLayout::Rows; ++row) {
        for (int column = 0; column < MonthLayout::Columns; ++column) {
            // The same cellRect as painting; only cells holding a day count, and a press elsewhere
            // goes to the base class.
            if (m_layout.day(row, column) && cellRect(row, column).contains(event->position().toPoint())) {
                emit dayClicked(m_layout.date(row, column));
                return;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

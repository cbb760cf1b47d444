/*
 * Draws an analog clock face that shows the running time and, when enabled, the alarm's time of
 * day. It draws everything in a 200-unit square centred on the origin and scales that square to
 * the widget. The alarm setters all pass through setAlarmTime, which drops invalid times and
 * schedules a repaint. paintEvent reads the current time from the TimeSource on every paint and
 * only draws, so something else must call update() for the hands to move.
 */
#include "planner/alarmclock.h"

#include "platform/timesource.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor Ink(0x2b, 0x33, 0x3d);
const QColor SecondRed(0xd0, 0x3a, 0x2f);
const QColor AlarmGold(0xe0, 0x9a, 0x1a);

// A hand from the centre, pointing up at angle 0, drawn as a slim tapered shape.
void drawHand(QPainter &painter, qreal angle, qreal length, qreal tail, qreal width, const QColor &colour)
{
    // save/restore keeps the rotation from leaking into the caller's later drawing; `tail` is how
    // far the base reaches past the centre on the opposite side.
    painter.save();
    painter.rotate(angle);
    QPainterPath hand;
    hand.moveTo(-width / 2, tail);
    hand.lineTo(-width / 4, -length);
    hand.quadTo(0, -length - width / 2, width / 4, -length);
    hand.lineTo(width / 2, tail);
    hand.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(hand);
    painter.restore();
}

} // namespace

// m_time is a reference, so the TimeSource must outlive the widget.
AlarmClock::AlarmClock(const TimeSource &time, QWidget *parent)
    : QWidget(parent)
    , m_time(time)
{
    setObjectName(QStringLiteral("AlarmClock"));
    setFixedSize(FaceSize, FaceSize);
}

void AlarmClock::setAlarmTime(const QTime &time)
{
    // An invalid time is ignored and the previous alarm stays. For example, setAlarmHour(24)
    // builds an invalid QTime and changes nothing.
    if (!time.isValid())
        return;
    m_alarm = time;
    update();
}

void AlarmClock::setAlarmHour(int hour)
{
    // Each single-field setter rebuilds the whole time from the other two stored fields.
    setAlarmTime(QTime(hour, m_alarm.minute(), m_alarm.second()));
}

void AlarmClock::setAlarmMinute(int minute)
{
    setAlarmTime(QTime(m_alarm.hour(), minute, m_alarm.second()));
}

void AlarmClock::setAlarmSecond(int second)
{
    setAlarmTime(QTime(m_alarm.hour(), m_alarm.minute(), second));
}

void AlarmClock::setAlarmEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

void AlarmClock::paintEvent(QPaintEvent *)
{
    // The time is read once so that every hand in this paint shows the same instant.
    const QTime now = m_time.now().time();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    // Scaling by the shorter side keeps the 200-unit face round and whole, even in a non-square
    // widget.
    painter.scale(side / 200.0, side / 200.0);

    // Bezel: a brushed ring lit from the top left, then the dial.
    QLinearGradient bezel(-100, -100, 100, 100);
    bezel.setColorAt(0, QColor(0xfb, 0xfb, 0xfb));
    bezel.setColorAt(0.5, QColor(0xc4, 0xc8, 0xcd));
    bezel.setColorAt(1, QColor(0x86, 0x8c, 0x94));
    painter.setPen(QPen(QColor(0x6b, 0x71, 0x78), 1.5));
    painter.setBrush(bezel);
    painter.drawEllipse(QPointF(0, 0), 97, 97);
    QRadialGradient dial(QPointF(-20, -25), 110);
    dial.setColorAt(0, Qt::white);
    dial.setColorAt(1, QColor(0xe6, 0xe9, 0xee));
    painter.setPen(QPen(QColor(0x9a, 0xa0, 0xa8), 1));
    painter.setBrush(dial);
    painter.drawEllipse(QPointF(0, 0), 86, 86);

    // Ticks: minutes fine, hours bold.
    for (int i = 0; i < 60; ++i) {
        painter.save();
        // Each of the 60 ticks is 6 degrees apart, and every fifth one is an hour tick.
        painter.rotate(i * 6);
        const bool hour = i % 5 == 0;
        painter.setPen(
            QPen(hour ? Ink : QColor(0x9a, 0xa0, 0xa8), hour ? 3.2 : 1.2, Qt::SolidLine, Qt::RoundCap));
        // Hour ticks start at -79 rather than -81, so they are longer as well as thicker.
        painter.drawLine(QPointF(0, hour ? -79 : -81), QPointF(0, -85));
        painter.restore();
    }

    // Numerals at the quarters.
    QFont numerals = font();
    numerals.setPixelSize(17);
    numerals.setBold(true);
    painter.setFont(numerals);
    painter.setPen(Ink);
    const QStringList quarters { QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("6"),
        QStringLiteral("9") };
    for (int i = 0; i < 4; ++i) {
        const qreal angle = qDegreesToRadians(i * 90.0);
        // Angle 0 is at 12 o'clock, since y grows downwards. For i = 1 (90 degrees) the centre is
        // (62, 0), where "3" sits.
        const QPointF centre(62 * qSin(angle), -62 * qCos(angle));
        painter.drawText(QRectF(centre.x() - 15, centre.y() - 11, 30, 22), Qt::AlignCenter, quarters[i]);
    }

    // The alarm: a gold marker on the rim and a slim gold hand while it is on.
    if (m_enabled) {
        // The alarm hand moves like an hour hand with sub-minute precision. For example, 07:30:00
        // gives 7*30 + 30*0.5 = 225 degrees.
        const qreal angle = (m_alarm.hour() % 12) * 30.0 + m_alarm.minute() * 0.5 + m_alarm.second() / 120.0;
        drawHand(painter, angle, 56, 0, 3, AlarmGold);
        painter.save();
        painter.rotate(angle);
        QPainterPath marker;
        marker.moveTo(0, -78);
        marker.lineTo(-6, -90);
        marker.lineTo(6, -90);
        marker.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(AlarmGold);
        painter.drawPath(marker);
        painter.restore();
    }

    // The running time. A soft shadow gives the hands some depth.
    const qreal hourAngle = (now.hour() % 12) * 30.0 + now.minute() * 0.5;
    const qreal minuteAngle = now.minute() * 6.0 + now.second() * 0.1;
    const qreal secondAngle = now.second() * 6.0;
    painter.save();
    // The shadows are the same hands drawn in translucent black, shifted down and right before the
    // real hands are painted over them.
    painter.translate(1.5, 2);
    drawHand(painter, hourAngle, 46, 10, 8, QColor(0, 0, 0, 40));
    drawHand(painter, minuteAngle, 70, 12, 6, QColor(0, 0, 0, 40));
    painter.restore();
    drawHand(painter, hourAngle, 46, 10, 8, Ink);
    drawHand(painter, minuteAngle, 70, 12, 6, Ink);
    painter.save();
    painter.rotate(secondAngle);
    painter.setPen(QPen(SecondRed, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The second hand runs 18 units past the centre and ends in a small disc at 14, which forms
    // its counterweight.
    painter.drawLine(QPointF(0, 18), QPointF(0, -76));
    painter.setPen(Qt::NoPen);
    painter.setBrush(SecondRed);
    painter.drawEllipse(QPointF(0, 14), 3.5, 3.5);
    painter.restore();
    // The pen is still NoPen from the second hand, so the hub discs are drawn as solid fills only.
    painter.setBrush(SecondRed);
    painter.drawEllipse(QPointF(0, 0), 5, 5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(0, 0), 1.8, 1.8);
}

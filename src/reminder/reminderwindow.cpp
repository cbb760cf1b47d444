#include "reminder/reminderwindow.h"

#include "clock/clockcontrol.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QToolButton>
#include <QWindow>

namespace {

const QColor Face(231, 231, 231);
const QColor Border(127, 127, 127);

// How each line of the memo shows: a line feed inside a line breaks it there.
QString memoText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ReminderWindow::ReminderWindow(ClockControl &clock, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("AlarmForm"));
    setWindowTitle(Caption);
    setMinimumWidth(MinimumWidth);
    setMaximumWidth(MaximumWidth);
    setFixedHeight(FixedHeight);
    resize(DesignWidth, FixedHeight);
    move(262, 107);
    QPalette face = palette();
    face.setColor(QPalette::Window, Face);
    setPalette(face);
    setAutoFillBackground(true);

    AlarmInfoMemo = new QPlainTextEdit(this);
    AlarmInfoMemo->setObjectName(QStringLiteral("AlarmInfoMemo"));
    AlarmInfoMemo->setReadOnly(true);
    AlarmInfoMemo->setFrameShape(QFrame::StyledPanel);
    QPalette white = AlarmInfoMemo->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        white.setColor(group, QPalette::Base, Qt::white);
    AlarmInfoMemo->setPalette(white);

    UnCheckAlarmLabel = new QLabel(counterText(0), this);
    UnCheckAlarmLabel->setObjectName(QStringLiteral("UnCheckAlarmLabel"));
    UnCheckAlarmLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette red = UnCheckAlarmLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    UnCheckAlarmLabel->setPalette(red);

    CheckButton = new QPushButton(QStringLiteral("知道了"), this);
    CheckButton->setObjectName(QStringLiteral("CheckButton"));
    connect(CheckButton, &QPushButton::clicked, this, &ReminderWindow::CheckButtonClick);

    // The title bar's only button: it hides the window and leaves the tray icon as it is.
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    m_closeButton->setText(QStringLiteral("×"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setToolTip(QStringLiteral("关闭"));
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::hide);
}

QStringList ReminderWindow::reminderLines(
    const QString &name, const QString &timeText, const QString &description)
{
    QStringList lines { QStringLiteral("提醒: ") + name, QStringLiteral("时间: ") + timeText,
        QStringLiteral("\n") };
    if (!description.isEmpty()) {
        QString text = description;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.append(text.split(QLatin1Char('\n')));
    }
    return lines;
}

QString ReminderWindow::longTime(const QTime &time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return time.toString(format.trimmed());
}

QString ReminderWindow::counterText(int count)
{
    return QStringLiteral("未被确认的提醒: %1个").arg(count);
}

void ReminderWindow::addReminder(const QString &name, const QTime &time, const QString &description)
{
    if (isVisible()) {
        ++UnCheckCount;
        m_lines.append(Separator);
    } else {
        UnCheckCount = 0;
        m_lines.clear();
    }
    m_lines.append(reminderLines(name, longTime(time), description));
    AlarmInfoMemo->setPlainText(memoText(m_lines));
    UnCheckAlarmLabel->setText(counterText(UnCheckCount));
    show();
    raise();
}

void ReminderWindow::CheckButtonClick()
{
    hide();
    m_clock.setTrayAnimated(false);
}

void ReminderWindow::showWindow()
{
    show();
    raise();
}

void ReminderWindow::closeWindow()
{
    hide();
}

bool ReminderWindow::isShown() const
{
    return isVisible();
}

QRect ReminderWindow::frameGeometry() const
{
    return QWidget::frameGeometry();
}

void ReminderWindow::placeAt(const QPoint &topLeft)
{
    move(topLeft);
}

void ReminderWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Laid out as designed at 381 pixels; narrower, the memo and the button follow the right edge.
    const int w = width();
    AlarmInfoMemo->setGeometry(16, 40, qMax(0, w - 34), 121);
    const int buttonX = qMax(16, w - 117);
    CheckButton->setGeometry(buttonX, 176, 96, 25);
    UnCheckAlarmLabel->setGeometry(16, 176, qMax(0, qMin(233, buttonX - 31)), 25);
    m_closeButton->setGeometry(w - 26, 4, 20, 20);
}

void ReminderWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    // Title bar: a soft vertical sheen over the face colour, a hairline below it.
    QLinearGradient sheen(0, 0, 0, TitleHeight);
    sheen.setColorAt(0, QColor(250, 250, 250));
    sheen.setColorAt(1, QColor(214, 214, 214));
    painter.fillRect(QRect(0, 0, width(), TitleHeight), sheen);
    painter.setPen(QColor(190, 190, 190));
    painter.drawLine(1, TitleHeight, width() - 2, TitleHeight);
    QFont caption(QStringLiteral("Tahoma"));
    caption.setPixelSize(12);
    caption.setBold(true);
    painter.setFont(caption);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRect(10, 0, width() - 40, TitleHeight), Qt::AlignVCenter | Qt::AlignLeft, Caption);
    painter.setPen(Border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

void ReminderWindow::mousePressEvent(QMouseEvent *event)
{
    // The title bar moves the window, as a system frame would.
    if (event->button() == Qt::LeftButton && event->position().y() < TitleHeight && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

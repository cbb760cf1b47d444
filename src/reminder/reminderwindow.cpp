#include "reminder/reminderwindow.h"

#include "clock/clockcontrol.h"
#include "platform/screenfit.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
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
    ScreenFit::keepOnScreen(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette face = palette();
    face.setColor(QPalette::Window, Face);
    setPalette(face);
    setAutoFillBackground(true);

    m_alarmInfoMemo = new QPlainTextEdit(this);
    m_alarmInfoMemo->setObjectName(QStringLiteral("AlarmInfoMemo"));
    m_alarmInfoMemo->setReadOnly(true);
    m_alarmInfoMemo->setFrameShape(QFrame::StyledPanel);
    QPalette white = m_alarmInfoMemo->palette();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        white.setColor(group, QPalette::Base, Qt::white);
    m_alarmInfoMemo->setPalette(white);

    m_counterText = counterText(0);
    m_unCheckAlarmLabel = new QLabel(m_counterText, this);
    m_unCheckAlarmLabel->setObjectName(QStringLiteral("UnCheckAlarmLabel"));
    m_unCheckAlarmLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette red = m_unCheckAlarmLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_unCheckAlarmLabel->setPalette(red);

    m_checkButton = new QPushButton(QStringLiteral("知道了"), this);
    m_checkButton->setObjectName(QStringLiteral("CheckButton"));
    connect(m_checkButton, &QPushButton::clicked, this, &ReminderWindow::CheckButtonClick);

    m_snoozeBox = new QComboBox(this);
    m_snoozeBox->setObjectName(QStringLiteral("SnoozeBox"));
    for (const int minutes : SnoozeMinutes)
        m_snoozeBox->addItem(QStringLiteral("%1分钟").arg(minutes), minutes);
    m_snoozeBox->setCurrentIndex(1);
    m_snoozeButton = new QPushButton(QStringLiteral("稍后提醒"), this);
    m_snoozeButton->setObjectName(QStringLiteral("SnoozeButton"));
    connect(m_snoozeButton, &QPushButton::clicked, this, &ReminderWindow::snoozeButtonClick);
    fitMemoFont();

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

QString ReminderWindow::counterText(int count)
{
    return QStringLiteral("未被确认的提醒: %1个").arg(count);
}

void ReminderWindow::startAfresh()
{
    // Once the window was hidden, acknowledged or closed, the next reminder starts a new list.
    if (isVisible()) {
        ++m_unCheckCount;
        return;
    }
    m_unCheckCount = 0;
    m_lines.clear();
    m_missedLines.clear();
    m_onTime.clear();
}

void ReminderWindow::addReminder(const QString &name, const QTime &time, const QString &description)
{
    const bool wasVisible = isVisible();
    startAfresh();
    if (wasVisible && !m_lines.isEmpty())
        m_lines.append(Separator);
    const int firstLine = m_lines.size();
    m_lines.append(reminderLines(name, DueReminder::longTime(time), description));
    m_onTime.append({ name, QDateTime(), description });
    showText(firstLine);
}

void ReminderWindow::addMissed(const QVector<DueReminder> &missed)
{
    if (missed.isEmpty())
        return;
    // The first joins the list as a reminder would; each further one counts as one more.
    startAfresh();
    m_unCheckCount += int(missed.size()) - 1;
    for (const DueReminder &plan : missed)
        m_missedLines.append(plan.missedLine());
    showText(m_lines.size() + (m_lines.isEmpty() ? 0 : 1));
}

void ReminderWindow::showText(int scrollToLine)
{
    QStringList lines = m_lines;
    if (!m_missedLines.isEmpty()) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(MissedHeading);
        lines.append(m_missedLines);
    }
    m_alarmInfoMemo->setPlainText(memoText(lines));
    // The newest reminder shows at the top of the memo: count the memo blocks of the lines before it.
    int block = 0;
    for (int i = 0; i < qMin(scrollToLine, int(lines.size())); ++i)
        block += lines[i].count(QLatin1Char('\n')) + 1;
    // From the end back up to the block, so that it comes to the top however many lines the reminders
    // above it wrap into.
    m_alarmInfoMemo->verticalScrollBar()->setValue(m_alarmInfoMemo->verticalScrollBar()->maximum());
    m_alarmInfoMemo->setTextCursor(QTextCursor(m_alarmInfoMemo->document()->findBlockByNumber(block)));
    m_alarmInfoMemo->ensureCursorVisible();
    // Only reminders that came on time can come again later; missed plans are only listed.
    m_snoozeButton->setEnabled(!m_onTime.isEmpty());
    m_snoozeBox->setEnabled(!m_onTime.isEmpty());
    m_counterText = counterText(m_unCheckCount);
    elideCounter();
    // A reminder comes up on top as a notification does: it takes no keyboard focus from the window being
    // typed into (window managers that pay no heed to the showing without activation still keep the focus
    // off a window that says it takes none). Its buttons still answer a click.
    takeKeyboardFocus(false);
    show();
    raise();
}

void ReminderWindow::takeKeyboardFocus(bool take)
{
    winId();
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, !take);
}

void ReminderWindow::CheckButtonClick()
{
    hide();
    m_clock.setTrayAnimated(false);
}

void ReminderWindow::snoozeButtonClick()
{
    if (m_snooze && !m_onTime.isEmpty())
        m_snooze(m_onTime, m_snoozeBox->currentData().toInt());
    CheckButtonClick();
}

void ReminderWindow::fitMemoFont()
{
    // The separator is one line at the designed width: the memo's font shrinks until forty "=" fit.
    QFont font = m_alarmInfoMemo->font();
    const int room = 347 - 2 * m_alarmInfoMemo->frameWidth()
        - 2 * int(m_alarmInfoMemo->document()->documentMargin())
        - m_alarmInfoMemo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    const QString rule = Separator.trimmed();
    if (font.pixelSize() <= 0)
        font.setPixelSize(QFontInfo(font).pixelSize());
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(rule) > room)
        font.setPixelSize(font.pixelSize() - 1);
    m_alarmInfoMemo->setFont(font);
}

void ReminderWindow::elideCounter()
{
    m_unCheckAlarmLabel->setText(m_unCheckAlarmLabel->fontMetrics().elidedText(
        m_counterText, Qt::ElideRight, m_unCheckAlarmLabel->width()));
}

void ReminderWindow::showWindow()
{
    // Asked for by the user, it is the window to work in.
    takeKeyboardFocus(true);
    show();
    raise();
    activateWindow();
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
    // Laid out as designed at 381 pixels, "稍后提醒" below "知道了"; narrower, the memo and the buttons
    // follow the right edge, and where the counter has no room beside the button it moves above it.
    const int w = width();
    const int buttonX = qMax(16, w - 117);
    const bool counterBeside = buttonX - 31 >= 120;
    m_alarmInfoMemo->setGeometry(16, 40, qMax(0, w - 34), counterBeside ? 121 : 91);
    m_checkButton->setGeometry(buttonX, 176, 96, 25);
    m_snoozeButton->setGeometry(buttonX, 207, 96, 25);
    m_snoozeBox->setGeometry(buttonX - 78, 207, 72, 25);
    m_snoozeBox->setVisible(buttonX - 78 >= 16);
    if (counterBeside)
        m_unCheckAlarmLabel->setGeometry(16, 176, qMin(233, buttonX - 31), 25);
    else
        m_unCheckAlarmLabel->setGeometry(16, 140, qMax(0, w - 32), 25);
    elideCounter();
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

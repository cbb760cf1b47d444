/*
 * Tests the reminder window beside the clock: its fixed layout and size limits, the text it builds
 * for each reminder, the count of unacknowledged reminders, and how acknowledging or closing hides
 * it. Each test gives the window a FakeClockControl, which keeps what the window applies, such as
 * whether the tray is animated. Reminders go in through addReminder and addMissed. The tests then
 * read the memo's plain text, the counter label and UnCheckCount. The C locale set before all
 * tests keeps number and time formatting the same on every machine.
 */
#include "reminder/reminderwindow.h"
#include "testsupport/fakeclockcontrol.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTime>
#include <QToolButton>

namespace {

// The rule between reminders in the memo; one test checks that it fits the memo's width on a
// single line.
const QString Rule = QStringLiteral("========================================");

} // namespace

class ReminderWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void partsSitWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // Each part's geometry is relative to the window, checked once the window is shown.
        QTest::newRow("memo") << QStringLiteral("AlarmInfoMemo") << QRect(16, 40, 347, 121);
        QTest::newRow("label") << QStringLiteral("UnCheckAlarmLabel") << QRect(16, 176, 233, 25);
        QTest::newRow("button") << QStringLiteral("CheckButton") << QRect(264, 176, 96, 25);
    }

    void partsSitWhereDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        FakeClockControl clock;
        ReminderWindow window(clock);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *part = window.findChild<QWidget *>(name);
        QVERIFY(part);
        QCOMPARE(part->geometry(), geometry);
    }

    void theWindowAsDesigned()
    {
        FakeClockControl clock;
        ReminderWindow window(clock);
        // Checked without showing the window: a new window starts hidden with a count of zero.
        QCOMPARE(window.windowTitle(), QStringLiteral("Morvane提醒您："));
        QCOMPARE(window.size(), QSize(381, 240));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.CheckButton()->text(), QStringLiteral("知道了"));
        QCOMPARE(window.UnCheckAlarmLabel()->text(), QStringLiteral("未被确认的提醒: 0个"));
        QCOMPARE(window.UnCheckCount(), 0);
        QVERIFY(window.AlarmInfoMemo()->isReadOnly());
        QVERIFY(!window.isVisible());
    }

    void widthIsLimitedAndHeightFixed_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("width");
        // Widths below 130 are raised to 130 and widths above 389 are cut to 389. The height stays
        // 240 whatever is asked; for example, resize(600, 500) gives 389 by 240.
        QTest::newRow("narrower than allowed") << 60 << 130;
        QTest::newRow("narrowest") << 130 << 130;
        QTest::newRow("widest") << 389 << 389;
        QTest::newRow("wider than allowed") << 600 << 389;
    }

    void widthIsLimitedAndHeightFixed()
    {
        QFETCH(int, asked);
        QFETCH(int, width);
        FakeClockControl clock;
        ReminderWindow window(clock);
        window.resize(asked, 500);
        QCOMPARE(window.width(), width);
        QCOMPARE(window.height(), 240);
    }

    void reminderLines_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("lines");
        // The third element is a lone newline, not an empty string, and an empty description adds
        // nothing after it.
        const QStringList head { QStringLiteral("提醒: 开会"), QStringLiteral("时间: 14:30:00"),
            QStringLiteral("\n") };
        QTest::newRow("empty description: three lines") << QString() << head;
        QTest::newRow("one line") << QStringLiteral("带上报告")
                                  << head + QStringList { QStringLiteral("带上报告") };
        // "\r\n" breaks split the description into lines, and the empty line between them is kept
        // as an empty element.
        QTest::newRow("several lines, Windows breaks") << QStringLiteral("第一行\r\n第二行\r\n\r\n第四行")
                                                       << head
                + QStringList { QStringLiteral("第一行"), QStringLiteral("第二行"), QString(),
                      QStringLiteral("第四行") };
    }

    void reminderLines()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, lines);
        QCOMPARE(
            ReminderWindow::reminderLines(QStringLiteral("开会"), QStringLiteral("14:30:00"), description),
            lines);
    }

    void theTimeIsInTheLongFormatWithoutAZone()
    {
        // Milliseconds are dropped, not rounded: 09:05:07.800 gives 09:05:07.
        QCOMPARE(DueReminder::longTime(QTime(9, 5, 7, 800)), QStringLiteral("09:05:07"));
    }

    // Each step: "remind <name>", "acknowledge" or "close"; then the memo and the label.
    void textAndCounter_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("count");
        // One reminder's text in the memo: the name line, the time line, then a blank line;
        // reminders are joined by the separator below.
        const QString a = QStringLiteral("提醒: A\n时间: 08:00:00\n\n");
        const QString b = QStringLiteral("提醒: B\n时间: 08:00:00\n\n");
        const QString c = QStringLiteral("提醒: C\n时间: 08:00:00\n\n");
        const QString separator = QStringLiteral("\n\n") + Rule + QStringLiteral("\n\n");
        // The first reminder alone is not counted. Only reminders added while one is already
        // showing raise the counter, so two give 1 and three give 2.
        QTest::newRow("first reminder")
            << QStringList { QStringLiteral("remind A") } << a << QStringLiteral("未被确认的提醒: 0个") << 0;
        QTest::newRow("two while shown")
            << QStringList { QStringLiteral("remind A"), QStringLiteral("remind B") } << a + separator + b
            << QStringLiteral("未被确认的提醒: 1个") << 1;
        QTest::newRow("three while shown")
            << QStringList { QStringLiteral("remind A"), QStringLiteral("remind B"),
                   QStringLiteral("remind C") }
            << a + separator + b + separator + c << QStringLiteral("未被确认的提醒: 2个") << 2;
        // After acknowledging or closing, the next reminder replaces the old text and the count
        // starts again from 0.
        QTest::newRow("after acknowledging") << QStringList { QStringLiteral("remind A"),
            QStringLiteral("remind B"), QStringLiteral("acknowledge"), QStringLiteral("remind C") }
                                             << c << QStringLiteral("未被确认的提醒: 0个") << 0;
        QTest::newRow("after closing") << QStringList { QStringLiteral("remind A"),
            QStringLiteral("remind B"), QStringLiteral("close"), QStringLiteral("remind C") }
                                       << c << QStringLiteral("未被确认的提醒: 0个") << 0;
        // Acknowledging alone keeps the memo text and the count until the next reminder arrives.
        QTest::newRow("acknowledging keeps the text")
            << QStringList { QStringLiteral("remind A"), QStringLiteral("remind B"),
                   QStringLiteral("acknowledge") }
            << a + separator + b << QStringLiteral("未被确认的提醒: 1个") << 1;
    }

    void textAndCounter()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, memo);
        QFETCH(QString, label);
        QFETCH(int, count);
        FakeClockControl clock;
        ReminderWindow window(clock);
        for (const QString &step : steps) {
            // "remind " is seven characters long, so mid(7) is the name.
            if (step.startsWith(QStringLiteral("remind ")))
                window.addReminder(step.mid(7), QTime(8, 0), QString());
            else if (step == QStringLiteral("acknowledge"))
                window.CheckButton()->click();
            else
                window.findChild<QToolButton *>(QStringLiteral("CloseButton"))->click();
        }
        QCOMPARE(window.AlarmInfoMemo()->toPlainText(), memo);
        QCOMPARE(window.UnCheckAlarmLabel()->text(), label);
        QCOMPARE(window.UnCheckCount(), count);
    }

    void missedPlansFollowTheRemindersThatCameOnTime()
    {
        FakeClockControl clock;
        ReminderWindow window(clock);
        window.addReminder(QStringLiteral("A"), QTime(8, 0), QString());
        window.addMissed({ { QStringLiteral("早会"), QDateTime(QDate(2026, 12, 13), QTime(9, 0)), {} },
            { QStringLiteral("周报"), QDateTime(QDate(2026, 12, 14), QTime(17, 30, 5)), {} } });
        window.addReminder(QStringLiteral("B"), QTime(8, 0), QString());
        const QString separator = QStringLiteral("\n\n") + Rule + QStringLiteral("\n\n");
        // The missed plans come after every on-time reminder, even B, which was added later. They
        // sit under their own heading, one per line, as the name, two spaces, then the date and
        // time.
        QCOMPARE(window.AlarmInfoMemo()->toPlainText(),
            QStringLiteral("提醒: A\n时间: 08:00:00\n\n") + separator
                + QStringLiteral("提醒: B\n时间: 08:00:00\n\n")
                + QStringLiteral("\n\n错过的提醒:\n早会  2026-12-13 09:00:00\n周报  2026-12-14 17:30:05"));
        // A is the first and is not counted; B adds 1 and each missed plan adds 1, which gives 3.
        QCOMPARE(window.UnCheckCount(), 3);
    }

    void theSeparatorIsOneLineAndTheCounterStaysReadable_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("as designed") << 381;
        QTest::newRow("narrowest") << 130;
    }

    void theSeparatorIsOneLineAndTheCounterStaysReadable()
    {
        QFETCH(int, width);
        FakeClockControl clock;
        ReminderWindow window(clock);
        // Twelve reminders leave eleven unacknowledged, and the memo becomes long enough to
        // scroll.
        for (int i = 0; i < 12; ++i)
            window.addReminder(QStringLiteral("R%1").arg(i), QTime(8, 0), QString());
        window.resize(width, window.height());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel *label = window.UnCheckAlarmLabel();
        // Even at the narrowest width the label must be shown, at least 90 wide, clear of the
        // button, and wide enough for its whole text.
        QVERIFY(label->isVisible() && label->width() >= 90);
        QVERIFY(!label->geometry().intersects(window.CheckButton()->geometry()));
        QVERIFY(label->text().startsWith(QStringLiteral("未被确认")));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        if (width == 381) {
            QCOMPARE(label->text(), QStringLiteral("未被确认的提醒: 11个"));
            const QPlainTextEdit *memo = window.AlarmInfoMemo();
            // At the designed width the rule fits the viewport, so the separator never wraps onto
            // a second line.
            QVERIFY(memo->fontMetrics().horizontalAdvance(Rule) <= memo->viewport()->width());
        }
        // The newest reminder is scrolled into view.
        QVERIFY(window.AlarmInfoMemo()->verticalScrollBar()->value() > 0);
    }

    void theNewestReminderComesIntoViewAfterALongOne()
    {
        FakeClockControl clock;
        ReminderWindow window(clock);
        // The long description wraps over many visual lines, so B must be scrolled into view by
        // its pixels, not just by its block.
        const QString longLine = QStringLiteral("一段很长的说明，").repeated(40);
        window.addReminder(QStringLiteral("A"), QTime(8, 0), longLine + QLatin1Char('\n') + longLine);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.addReminder(QStringLiteral("B"), QTime(8, 1), QString());
        const QPlainTextEdit *memo = window.AlarmInfoMemo();
        const QTextBlock newest
            = memo->document()->findBlock(memo->toPlainText().indexOf(QStringLiteral("提醒: B")));
        const QRect line = memo->cursorRect(QTextCursor(newest));
        QVERIFY2(memo->viewport()->rect().contains(line),
            qPrintable(
                QStringLiteral("line at %1, memo %2 high").arg(line.y()).arg(memo->viewport()->height())));
    }

    void onlyRemindersThatCameOnTimeCanComeLater()
    {
        FakeClockControl clock;
        ReminderWindow window(clock);
        window.addMissed({ { QStringLiteral("早会"), QDateTime(QDate(2026, 12, 13), QTime(9, 0)), {} } });
        // The snooze button stays off while only missed plans are shown and turns on once an
        // on-time reminder arrives. After acknowledging, a batch of missed plans alone turns it
        // off again.
        QVERIFY(!window.snoozeButton()->isEnabled());
        window.addReminder(QStringLiteral("A"), QTime(8, 0), QString());
        QVERIFY(window.snoozeButton()->isEnabled());
        // Acknowledges through the slot directly rather than through the button.
        window.CheckButtonClick();
        window.addMissed({ { QStringLiteral("周报"), QDateTime(QDate(2026, 12, 13), QTime(9, 0)), {} } });
        QVERIFY(!window.snoozeButton()->isEnabled());
    }

    void acknowledgingHidesAndStopsTheTray()
    {
        FakeClockControl clock;
        ReminderWindow window(clock);
        // The tray is animated first, so the test can see whether acknowledging or closing turns
        // it off.
        clock.setTrayAnimated(true);
        window.addReminder(QStringLiteral("A"), QTime(8, 0), QString());
        QVERIFY(window.isVisible());
        window.CheckButton()->click();
        QVERIFY(!window.isVisible());
        QVERIFY(!clock.m_trayAnimated);
    }

    void closingHidesAndLeavesTheTray()
    {
        FakeClockControl clock;
        ReminderWindow window(clock);
        clock.setTrayAnimated(true);
        window.addReminder(QStringLiteral("A"), QTime(8, 0), QString());
        window.findChild<QToolButton *>(QStringLiteral("CloseButton"))->click();
        QVERIFY(!window.isVisible());
        // Closing hides the window but, unlike acknowledging, leaves the tray animated.
        QVERIFY(clock.m_trayAnimated);
    }

    void looksAsDesigned()
    {
        FakeClockControl clock;
        ReminderWindow window(clock);
        window.addReminder(QStringLiteral("开会"), QTime(14, 30), QStringLiteral("带上季度报告\n三楼会议室"));
        window.addReminder(QStringLiteral("喝水"), QTime(15, 0), QString());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage picture = window.grab().toImage();
        // Column 0 of the grab is the border and column 8 is the face. When TARROWIN_SAVE_PICTURES
        // names a folder, the picture is also saved there.
        QCOMPARE(picture.pixelColor(0, 100), QColor(127, 127, 127)); // the border
        QCOMPARE(picture.pixelColor(8, 100), QColor(231, 231, 231)); // the face
        if (!qEnvironmentVariableIsEmpty("TARROWIN_SAVE_PICTURES"))
            picture.save(qEnvironmentVariable("TARROWIN_SAVE_PICTURES") + QStringLiteral("/reminder.png"));
    }
};

QTEST_MAIN(ReminderWindowTest)
#include "tst_reminderwindow.moc"

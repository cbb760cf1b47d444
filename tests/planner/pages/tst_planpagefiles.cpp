/*
 * Drives the plan page's import and export buttons through PlannerPagesFixture. Its message stub
 * is loaded beforehand with the file to choose and the answer to give, and it then records every
 * dialog, question and message shown. Each test builds a fresh fixture, switches to tab index 1
 * and clicks buttons by object name. It then checks the recorded texts, the rows in planTable and
 * how often the next plan was armed. Calendars are written into the fixture's folder and, after an
 * export, read back with PlanCalendar::read.
 */
#include "planner/exchange/planexchange.h"
#include "plannerpagesfixture.h"
#include "testsupport/plantexts.h"
#include "testsupport/testfiles.h"

namespace {

using namespace PlanTexts;

// Three events: a plain one, one carrying the custom power-off type, and one with a yearly RRULE
// that the import skips, so importing the text as it is adds two plans.
const QByteArray Calendar
    = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
      "BEGIN:VEVENT\r\nUID:lunch\r\nSUMMARY:午饭\r\nDTSTART:20261214T120000\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:off\r\nSUMMARY:关机\r\nDTSTART:20261214T230000\r\n"
      "X-TARROWIN-TYPE:POWEROFF\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:birthday\r\nSUMMARY:生日\r\nDTSTART:20261220T090000\r\n"
      "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";

QString typeOf(TableCursor &plans, const QString &name)
{
    // Returns an empty string when no row has the name, so a missing plan fails the comparison
    // instead of reading whichever row the cursor was on.
    return plans.find(PlanRecord::NameField, name) ? plans.value(PlanRecord::TypeField).toString()
                                                   : QString();
}

} // namespace

class TstPlanPageFiles : public QObject
{
    Q_OBJECT

private slots:
    void importTakesTheChosenFileAndSaysWhatItDid_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("powerOffType");
        QTest::newRow("actions not allowed here") << false << Reminder;
        // The power-off event becomes a shutdown plan only where the actions setting is true;
        // otherwise it arrives as a reminder.
        QTest::newRow("actions allowed here") << true << Shutdown;
    }

    void importTakesTheChosenFileAndSaysWhatItDid()
    {
        QFETCH(bool, allowed);
        PlannerPagesFixture f;
        f.tabs.setCurrentIndex(1);
        if (allowed)
            f.settings.setValue(PlanExchange::AllowActionsSetting, true);
        const QString path = f.dir.filePath(QStringLiteral("其他日历.ics"));
        QVERIFY(writeAll(path, Calendar));
        // Queues the path the open-file dialog will return, before the click that asks for it.
        f.messages.chooseOpenFile(path);
        f.click("PlanImportButton");
        QCOMPARE(f.find<QPushButton>("PlanImportButton")->text(), QStringLiteral("导入…"));
        QCOMPARE(f.messages.m_fileDialogs, QStringList { QStringLiteral("导入计划") });
        QCOMPARE(f.messages.m_messages,
            QStringList { QStringLiteral("新增 2 个，更新 0 个，未变 0 个，跳过 1 个计划。\n"
                                         "跳过 “生日”: 每年重复的规则没有对应的执行方式") });
        // The grid shows them and the next plan is armed.
        QCOMPARE(f.planTable->count(), 2);
        // One arming for the whole import, not one per added plan.
        QCOMPARE(f.armings, 1);
        QTEST(typeOf(*f.planTable, QStringLiteral("关机")), "powerOffType");
    }

    void aFileThatIsNoCalendarChangesNothing()
    {
        PlannerPagesFixture f;
        f.tabs.setCurrentIndex(1);
        const QString path = f.dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(writeAll(path, "shopping list\n"));
        f.messages.chooseOpenFile(path);
        f.click("PlanImportButton");
        QCOMPARE(f.messages.m_messages,
            QStringList { PlanExchange::unreadableMessage(path, QStringLiteral("不是 iCalendar 日历文件")) });
        QCOMPARE(f.planTable->count(), 0);
        // Nothing was added, so nothing is armed.
        QCOMPARE(f.armings, 0);
    }

    void exportWritesTheSelectedPlanOrAll_data()
    {
        QTest::addColumn<bool>("onlySelected");
        QTest::addColumn<int>("events");
        QTest::newRow("the selected one") << true << 1;
        QTest::newRow("all of them") << false << 3;
    }

    void exportWritesTheSelectedPlanOrAll()
    {
        QFETCH(bool, onlySelected);
        QFETCH(int, events);
        PlannerPagesFixture f;
        f.tabs.setCurrentIndex(1);
        // Turning the yearly rule into a daily one lets all three events import, so exporting all
        // of them writes three.
        QVERIFY(writeAll(f.dir.filePath(QStringLiteral("in.ics")),
            QByteArray(Calendar).replace("FREQ=YEARLY", "FREQ=DAILY")));
        f.messages.chooseOpenFile(f.dir.filePath(QStringLiteral("in.ics")));
        f.click("PlanImportButton");
        QCOMPARE(f.planTable->count(), 3);
        // Cleared so that the comparison below sees only the export's message.
        f.messages.m_messages.clear();
        // The user picks the second row.
        QVERIFY(f.planTable->goTo(2));

        const QString path = f.dir.filePath(QStringLiteral("计划.ics"));
        // Both answers are queued before the click: yes or no to the only-the-selected question,
        // then the save path.
        f.messages.answerQuestion(onlySelected);
        f.messages.chooseSaveFile(path);
        f.click("PlanExportButton");
        QCOMPARE(f.messages.m_questions.size(), 1);
        QVERIFY(f.messages.m_questions[0].startsWith(QStringLiteral("只导出选中的计划“")));
        QCOMPARE(f.messages.m_fileRequests.last().defaultSuffix, QStringLiteral("ics"));
        QCOMPARE(f.messages.m_messages, QStringList { QStringLiteral("已导出 %1 个计划。").arg(events) });
        const CalendarRead read = PlanCalendar::read(readAll(path));
        QCOMPARE(read.plans.size(), events);
        // The cursor is still on the picked row after the export, so its name must be the one
        // written to the file.
        if (onlySelected)
            QCOMPARE(read.plans[0].plan.name, f.planTable->value(PlanRecord::NameField).toString());
    }

    void aRowUnderEditIsConcludedFirst()
    {
        PlannerPagesFixture f;
        f.tabs.setCurrentIndex(1);
        f.click("PlanAppendButton");
        f.click("PlanImportButton");
        f.click("PlanExportButton");
        // The import and the export click are both refused with the same text, and the appended
        // row stays in edit.
        QCOMPARE(f.messages.m_messages, QStringList(2, QStringLiteral("请先确定或取消正在编辑的计划。")));
        QVERIFY(f.messages.m_fileDialogs.isEmpty());
        QVERIFY(f.pages->planPage()->isPending());
    }
};

QTEST_MAIN(TstPlanPageFiles)
#include "tst_planpagefiles.moc"

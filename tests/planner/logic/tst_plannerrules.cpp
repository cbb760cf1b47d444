/*
 * Table-driven checks of the planner's pure rules: the record counter text, which controls each
 * page enables in browse and edit mode, and the validation messages for plans, notes and ledger
 * entries. Each _data slot lists cases, and the matching slot compares one function result per
 * row. An empty expected message means the entry is accepted. No widgets or store are involved;
 * plan types are passed as ints and turned into PlanType through planTypeAt.
 */
#include "planner/logic/dayrange.h"
#include "planner/logic/entrychecks.h"
#include "planner/logic/pageediting.h"
#include "planner/logic/recordcounter.h"

#include "testsupport/stringlists.h"

#include <QTest>

class TstPlannerRules : public QObject
{
    Q_OBJECT

private slots:
    void counterText_data();
    void counterText();
    void designedCounterHasTheFullWidthColon();
    void editingModes_data();
    void editingModes();
    void modesCoverEveryControlOfThePage();
    void planChecks_data();
    void planChecks();
    void noteChecks_data();
    void noteChecks();
    void ledgerChecks_data();
    void ledgerChecks();
};

void TstPlannerRules::counterText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("recordNumber");
    QTest::addColumn<QString>("expected");
    QTest::newRow("third of twelve") << 12 << 3 << QStringLiteral("记录总数: 12条，当前记录: 第3条");
    // A record number past the count means a row is being added, so the counter reads 新记录 instead
    // of a position.
    QTest::newRow("adding a thirteenth") << 12 << 13 << QStringLiteral("记录总数: 12条，当前记录: 新记录");
    QTest::newRow("empty table") << 0 << 0 << QStringLiteral("记录总数: 0条，当前记录: 第0条");
    QTest::newRow("first row of an empty table")
        << 0 << 0 << QStringLiteral("记录总数: 0条，当前记录: 第0条");
    QTest::newRow("last row") << 100000 << 100000
                              << QStringLiteral("记录总数: 100000条，当前记录: 第100000条");
}

void TstPlannerRules::counterText()
{
    QFETCH(int, count);
    QFETCH(int, recordNumber);
    QFETCH(QString, expected);
    QCOMPARE(RecordCounter::text(count, recordNumber), expected);
}

void TstPlannerRules::designedCounterHasTheFullWidthColon()
{
    // designedText keeps a full-width colon before 第0条, while text uses an ASCII colon and a
    // space, so the two strings differ even for a zero count.
    QCOMPARE(RecordCounter::designedText(), QStringLiteral("记录总数: 0条，当前记录：第0条"));
    QVERIFY(RecordCounter::designedText() != RecordCounter::text(0, 0));
}

void TstPlannerRules::editingModes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("planType");
    QTest::addColumn<QStringList>("enabled");

    // Page 0 is the calendar, which enables nothing in either mode. planType is -1 on every row
    // except those for the plans page.
    QTest::newRow("calendar, browse") << 0 << false << -1 << QStringList {};
    QTest::newRow("calendar, edit") << 0 << true << -1 << QStringList {};
    QTest::newRow("plans, browse, open-file plan")
        << 1 << false << 2 << strings({ "PlanAppendButton", "PlanDeleteButton", "PlanModifyButton" });
    QTest::newRow("plans, edit, reminder")
        << 1 << true << 0
        << strings({ "PlanDateEdit", "PlanTimeEdit", "PlanTypeCombo", "PlanLoopCombo", "PlanNameEdit",
               "PlanInfoMemo", "PlanPostButton", "PlanCancelButton" });
    // PlanFileEdit is enabled only in this row, edit mode with plan type 2. The reminder row, type
    // 0, has the same list without it.
    QTest::newRow("plans, edit, open file")
        << 1 << true << 2
        << strings({ "PlanDateEdit", "PlanTimeEdit", "PlanTypeCombo", "PlanLoopCombo", "PlanNameEdit",
               "PlanInfoMemo", "PlanPostButton", "PlanCancelButton", "PlanFileEdit" });
    QTest::newRow("notes, browse") << 2 << false << -1
                                   << strings({ "NoteAppendButton", "NoteDeleteButton", "NoteModifyButton",
                                          "FastDelNoteButton" });
    QTest::newRow("notes, edit") << 2 << true << -1
                                 << strings({ "NoteDateEdit", "NoteTimeEdit", "NoteTitleEdit", "NoteNoteMemo",
                                        "NotePostButton", "NoteCancelButton" });
    QTest::newRow("ledger, browse") << 3 << false << -1
                                    << strings({ "MoneyAppendButton", "MoneyDeleteButton",
                                           "MoneyModifyButton", "FastDelMoneyButton", "FastCouMoneyButton" });
    QTest::newRow("ledger, edit") << 3 << true << -1
                                  << strings({ "MoneyDateEdit", "MoneyTimeEdit", "MoneyTypeCombo",
                                         "MoneyMoneyEdit", "MoneyMemoMemo", "MoneyPostButton",
                                         "MoneyCancelButton" });
}

void TstPlannerRules::editingModes()
{
    QFETCH(int, page);
    QFETCH(bool, editing);
    QFETCH(int, planType);
    QFETCH(QStringList, enabled);
    QCOMPARE(PageEditing::enabledControls(PlannerPage(page), editing, planTypeAt(planType)), enabled);
}

void TstPlannerRules::modesCoverEveryControlOfThePage()
{
    // OpenFile is used so that PlanFileEdit is included. Sorting both sides makes the order within
    // each list irrelevant. Because lists rather than sets are compared, a control enabled in both
    // modes would appear twice in both and fail unless controls listed it twice too.
    for (int page = 1; page <= 3; ++page) {
        QStringList both = PageEditing::enabledControls(PlannerPage(page), false, PlanType::OpenFile)
            + PageEditing::enabledControls(PlannerPage(page), true, PlanType::OpenFile);
        both.sort();
        QStringList all = PageEditing::controls(PlannerPage(page));
        all.sort();
        QCOMPARE(both, all);
    }
}

void TstPlannerRules::planChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString noName = QStringLiteral("没有名称？不好办哦！");
    const QString noFile = QStringLiteral("不打开任何文件或命令的话，这条任务可没有意义啊！");
    // The name is rejected only when it is empty or exactly 新建任务. It is not trimmed, so blanks, or
    // the default with a trailing space, pass. With plan type 2 the file must be non-empty, but
    // the name is checked first, so an empty name on an open-file plan reports noName.
    QTest::newRow("empty name") << QString() << 0 << QString() << noName;
    QTest::newRow("default name") << QStringLiteral("新建任务") << 0 << QString() << noName;
    QTest::newRow("name checked before file") << QString() << 2 << QString() << noName;
    QTest::newRow("blanks are a name") << QStringLiteral("   ") << 0 << QString() << QString();
    QTest::newRow("default name with a trailing blank")
        << QStringLiteral("新建任务 ") << 0 << QString() << QString();
    QTest::newRow("open file without file") << QStringLiteral("备份") << 2 << QString() << noFile;
    QTest::newRow("open file with file")
        << QStringLiteral("备份") << 2 << QStringLiteral("/bin/true") << QString();
    // Types 0 and 1 ignore the file field, whether it is empty or filled.
    QTest::newRow("shutdown needs no file") << QStringLiteral("关机") << 1 << QString() << QString();
    QTest::newRow("reminder with a file is fine")
        << QStringLiteral("开会") << 0 << QStringLiteral("x") << QString();
}

void TstPlannerRules::planChecks()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QCOMPARE(EntryChecks::plan(name, planTypeAt(type), file), message);
}

void TstPlannerRules::noteChecks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    const QString noTitle = QStringLiteral("没有标题？不好办哦！");
    const QString noContent = QStringLiteral("你什么事儿也不记录吗？");
    // As with plan names, the title fails only when it is empty or exactly 新建记事, so a longer title
    // containing it passes. The title is tested before the content, so an empty title with empty
    // content reports noTitle.
    QTest::newRow("empty title") << QString() << QStringLiteral("x") << noTitle;
    QTest::newRow("default title, content filled")
        << QStringLiteral("新建记事") << QStringLiteral("x") << noTitle;
    QTest::newRow("title checked first") << QString() << QString() << noTitle;
    QTest::newRow("default title inside more text")
        << QStringLiteral("我的新建记事本") << QStringLiteral("x") << QString();
    QTest::newRow("no content") << QStringLiteral("购物") << QString() << noContent;
    QTest::newRow("complete") << QStringLiteral("购物") << QStringLiteral("牛奶") << QString();
}

void TstPlannerRules::noteChecks()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, message);
    QCOMPARE(EntryChecks::note(title, content), message);
}

void TstPlannerRules::ledgerChecks_data()
{
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("message");
    const QString nothing = QStringLiteral("一分钱也没有？不好办呀！^_^");
    // The amount is parsed from display text. Anything under one cent, such as 0.004, counts as
    // nothing, and a parenthesised value like (12.00) passes.
    QTest::newRow("zero") << QStringLiteral("0.00") << nothing;
    QTest::newRow("empty") << QString() << nothing;
    QTest::newRow("below a cent") << QStringLiteral("0.004") << nothing;
    QTest::newRow("negative") << QStringLiteral("(12.00)") << QString();
    QTest::newRow("positive") << QStringLiteral("0.01") << QString();
}

void TstPlannerRules::ledgerChecks()
{
    QFETCH(QString, amountText);
    QFETCH(QString, message);
    QCOMPARE(EntryChecks::ledger(amountText), message);
}

QTEST_GUILESS_MAIN(TstPlannerRules)
#include "tst_plannerrules.moc"

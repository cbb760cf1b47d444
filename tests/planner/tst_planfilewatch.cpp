/*
 * Checks that PlanFileWatch::changed reports a write to the planner file by another connection
 * once, reports nothing when the file is only read, and treats a file appearing or vanishing as a
 * change. Each test starts from a fresh temporary directory whose Data.edb already holds one plan,
 * written by addPlan.
 */
#include "planner/planfilewatch.h"
#include "planner/store/plannerstore.h"
#include "planner/store/planrecord.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes one plan through a store and cursor of its own, separate from any watcher; the && chain
// stops at the first failing step and returns false.
bool addPlan(const QString &path, const QString &name)
{
    PlannerStore store;
    TableCursor plans(store, TableDefinition::plans());
    return store.open(path, {}) && plans.open() && plans.append()
        && plans.setValue(PlanRecord::NameField, name) && plans.post();
}

int countPlans(const QString &path)
{
    PlannerStore store;
    TableCursor plans(store, TableDefinition::plans());
    // Returns -1 instead of a count when the store or table cannot be opened, so a failed open
    // never matches the expected count of 1.
    return store.open(path, {}) && plans.open() ? plans.count() : -1;
}

} // namespace

class PlanFileWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("Data.edb"));
        QVERIFY(addPlan(m_path, QStringLiteral("first")));
    }

    void aChangeByAnotherConnectionIsSeenOnce()
    {
        PlanFileWatch watch(m_path);
        QVERIFY(!watch.changed());
        // Its connection still open, the change is in the log; closed, it is in the file.
        PlannerStore writer;
        TableCursor plans(writer, TableDefinition::plans());
        QVERIFY(writer.open(m_path, {}) && plans.open() && plans.append()
            && plans.setValue(PlanRecord::NameField, QStringLiteral("second")) && plans.post());
        QVERIFY(watch.changed());
        QVERIFY(!watch.changed());
        plans.close();
        writer.close();
        // Closing the writer may or may not show as a further change, so this result is not
        // checked; the call only takes it up before the next call must be false.
        watch.changed();
        QVERIFY(!watch.changed());
    }

    void readingIsNoChange()
    {
        PlanFileWatch watch(m_path);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(countPlans(m_path), 1);
            QVERIFY(!watch.changed());
        }
    }

    void aFileMadeOrRemovedIsAChange()
    {
        const QString other = m_dir->filePath(QStringLiteral("Other.edb"));
        PlanFileWatch watch(other);
        // The watch was made before this file existed, so creating it counts as a change.
        QVERIFY(addPlan(other, QStringLiteral("new")));
        QVERIFY(watch.changed());
        QVERIFY(QFile::remove(other));
        QVERIFY(watch.changed());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(PlanFileWatchTest)
#include "tst_planfilewatch.moc"

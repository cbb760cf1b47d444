#pragma once

#include "planner/pages/plannerpageservices.h"

#include <QByteArray>
#include <QObject>
#include <memory>

class CalendarGroup;
class MoneyPage;
class NotePage;
class PlanPage;
class PlannerQueries;
class PlannerStore;
class QTabWidget;
class TableCursor;
class TablePage;

/// The four pages of the calendar tool window on its page control: the calendar, the plans, the notes and
/// the ledger, and what they share: which table is open while which page shows, its order on entry, the
/// browse and edit modes and the record counters. The notes and the ledger are made the first time they
/// are shown or asked for, so that the window opens quickly; their tables stay closed until then, so a page
/// made late starts as one made with the window.
class PlannerPages : public QObject
{
    Q_OBJECT
public:
    /// Adds the pages to `mainPage`. The plan table belongs to the window, which keeps it open; the note and
    /// ledger tables are opened here while their pages show.
    PlannerPages(QTabWidget *mainPage, PlannerStore &store, TableCursor *planTable,
        PlannerPageServices services, QObject *parent = nullptr);
    ~PlannerPages() override;

    /// Shows the calendar page, as the window does when it is created.
    void start();

    /// A row is being added or edited on one of the pages.
    bool isPending() const;
    /// The page shown, the calendar's months and what the table pages show of their open tables: what a
    /// window made anew needs to show the same.
    QByteArray saveState() const;
    void restoreState(const QByteArray &state);

    void MainPageChange(int index);
    void SetPageEditing(bool editing);
    void TableAfterPostOrCancel();
    void TableAfterScroll(TableCursor *table);

    /// Before other code moves the plan cursor (the scheduler's search): a plan under edit passes its
    /// checks and is posted, or stays under edit and the move must not happen.
    bool concludePlanEdit();

    QTabWidget *mainPage() const { return m_mainPage; }
    CalendarGroup *calendar() const { return m_calendar; }
    PlanPage *planPage() const { return m_planPage; }
    /// The notes and the ledger, made by the first call.
    NotePage *notePage();
    MoneyPage *moneyPage();
    TableCursor *noteTable() const { return m_noteTable.get(); }
    TableCursor *moneyTable() const { return m_moneyTable.get(); }

private:
    void watch(TableCursor *table);
    void enterTablePage(TablePage *page, TableCursor *table, const QString &order);
    TablePage *pageOf(TableCursor *table) const;
    /// The tab's page that `sheet` holds, made in it on first use.
    template <typename Page> Page *madeIn(Page *&page, QWidget *sheet, TableCursor *table, const char *name);
    /// The table page on the tab that shows; null on the calendar.
    TablePage *currentPage() const;
    /// The plan, note and ledger pages in that order, null where not made yet.
    QList<TablePage *> tablePages() const;

    QTabWidget *m_mainPage;
    PlannerStore &m_store;
    TableCursor *m_planTable;
    PlannerPageServices m_services;
    std::unique_ptr<PlannerQueries> m_queries;
    std::unique_ptr<TableCursor> m_noteTable;
    std::unique_ptr<TableCursor> m_moneyTable;
    CalendarGroup *m_calendar;
    PlanPage *m_planPage;
    // The tabs of the notes and the ledger hold these sheets, which hold the pages once made.
    QWidget *m_noteSheet;
    QWidget *m_moneySheet;
    NotePage *m_notePage = nullptr;
    MoneyPage *m_moneyPage = nullptr;
};

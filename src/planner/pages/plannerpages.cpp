/*
 * Owns the four tabs of the planner window and decides which table is open. The plan page is made
 * at once on a cursor passed in. The notes and ledger pages are made on first entry into empty
 * sheets and use cursors owned here. MainPageChange runs on each tab change: it closes the tables
 * of the other table pages, opens and orders the one entered, and sets its edit mode. Cursor
 * signals come back through watch to end edit mode or update a page's counter. saveState and
 * restoreState carry the tab, the calendar position and each open page's view.
 */
#include "planner/pages/plannerpages.h"

#include "planner/logic/pageediting.h"
#include "planner/pages/calendargroup.h"
#include "planner/pages/cursortablemodel.h"
#include "planner/pages/fieldbinding.h"
#include "planner/pages/moneypage.h"
#include "planner/pages/notepage.h"
#include "planner/pages/plannerqueries.h"
#include "planner/pages/planpage.h"
#include "planner/store/plannerstore.h"
#include "planner/store/planrecord.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "platform/dialogs.h"
#include "platform/timesource.h"

#include <QDataStream>
#include <QIODevice>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {
// Both tables are put in date-time order each time their page is entered.
const QString NoteOrder = QStringLiteral("日期时间");
const QString MoneyOrder = QStringLiteral("日期时间");
} // namespace

PlannerPages::PlannerPages(QTabWidget *mainPage, PlannerStore &store, TableCursor *planTable,
    PlannerPageServices services, QObject *parent)
    : QObject(parent)
    , m_mainPage(mainPage)
    , m_store(store)
    , m_planTable(planTable)
    , m_services(std::move(services))
    , m_queries(std::make_unique<PlannerQueries>(store))
    , m_noteTable(std::make_unique<TableCursor>(store, TableDefinition::notes()))
    , m_moneyTable(std::make_unique<TableCursor>(store, TableDefinition::ledger()))
{
    // Set before PlanPage is made below, since each page is given these services.
    m_services.store = &store;
    auto *calendarPage = new QWidget;
    calendarPage->setObjectName(QStringLiteral("CalendarPage"));
    auto *calendarLayout = new QVBoxLayout(calendarPage);
    calendarLayout->setContentsMargins(8, 8, 8, 8);
    m_calendar = new CalendarGroup(calendarPage);
    calendarLayout->addWidget(m_calendar, 0, Qt::AlignLeft | Qt::AlignTop);
    calendarLayout->addStretch();

    m_planPage = new PlanPage(m_services);
    m_planPage->setObjectName(QStringLiteral("PlanPage"));
    // Empty sheets with margin-free layouts; madeIn later puts the notes and ledger pages into
    // them.
    const auto sheet = [] {
        auto *widget = new QWidget;
        (new QVBoxLayout(widget))->setContentsMargins(0, 0, 0, 0);
        return widget;
    };
    m_noteSheet = sheet();
    m_moneySheet = sheet();

    m_mainPage->addTab(calendarPage, QStringLiteral("日历"));
    m_mainPage->addTab(m_planPage, QStringLiteral("计划"));
    m_mainPage->addTab(m_noteSheet, QStringLiteral("记事"));
    m_mainPage->addTab(m_moneySheet, QStringLiteral("理财"));
    // The page the window is designed with; creation turns to the calendar.
    m_mainPage->setCurrentIndex(int(PlannerPage::Plans));

    m_planPage->setCursor(m_planTable);
    // A page starting an edit puts the current page in edit mode.
    connect(m_planPage, &TablePage::editingStarted, this, [this] { SetPageEditing(true); });
    // The plan table may be null; watch skips a null table.
    for (TableCursor *table : { m_planTable, m_noteTable.get(), m_moneyTable.get() })
        watch(table);
    connect(m_mainPage, &QTabWidget::currentChanged, this, &PlannerPages::MainPageChange);
}

PlannerPages::~PlannerPages()
{
    // The pages hold the cursors; they go first.
    for (TablePage *page : { static_cast<TablePage *>(m_notePage), static_cast<TablePage *>(m_moneyPage) }) {
        if (page)
            page->setCursor(nullptr);
    }
}

// Makes the page on the first call and stores it through the reference; later calls return the
// same page.
template <typename Page>
Page *PlannerPages::madeIn(Page *&page, QWidget *sheet, TableCursor *table, const char *name)
{
    if (!page) {
        page = new Page(m_services, *m_queries, sheet);
        page->setObjectName(QLatin1String(name));
        sheet->layout()->addWidget(page);
        // Laid out at once, as a page made with the window is, not when the layouts get round to it: the
        // page takes the sheet's size first, then lays out its controls in it.
        sheet->layout()->activate();
        page->show();
        // The cursor is given only after the page is shown and laid out.
        page->setCursor(table);
        connect(page, &TablePage::editingStarted, this, [this] { SetPageEditing(true); });
    }
    return page;
}

NotePage *PlannerPages::notePage()
{
    return madeIn(m_notePage, m_noteSheet, m_noteTable.get(), "NotePage");
}

MoneyPage *PlannerPages::moneyPage()
{
    return madeIn(m_moneyPage, m_moneySheet, m_moneyTable.get(), "MoneyPage");
}

TablePage *PlannerPages::currentPage() const
{
    // Null for the calendar tab, and for the notes or ledger tab before its page is made.
    QWidget *shown = m_mainPage->currentWidget();
    if (shown == m_planPage)
        return m_planPage;
    if (shown && shown == m_noteSheet)
        return m_notePage;
    if (shown && shown == m_moneySheet)
        return m_moneyPage;
    return nullptr;
}

void PlannerPages::start()
{
    m_mainPage->setCurrentIndex(int(PlannerPage::Calendar));
}

QList<TablePage *> PlannerPages::tablePages() const
{
    // Always three entries in tab order, some of them null; the stream format of saveState and
    // restoreState depends on this count and order.
    return { m_planPage, m_notePage, m_moneyPage };
}

bool PlannerPages::isPending() const
{
    const QList<TablePage *> pages = tablePages();
    return std::any_of(pages.begin(), pages.end(), [](TablePage *page) { return page && page->isPending(); });
}

QByteArray PlannerPages::saveState() const
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    // Stream layout: tab index, calendar start year and month, selected day, then for each table
    // page a flag followed by its view when set.
    out << qint32(m_mainPage->currentIndex()) << qint32(m_calendar->startYear())
        << qint32(m_calendar->startMonth()) << m_calendar->selectedDate();
    // A table left closed (the notes and the ledger while another page shows) opens afresh on entry.
    for (TablePage *page : tablePages()) {
        // A page not made yet, or one whose table is closed, writes only false.
        const bool open = page && page->cursor() && page->cursor()->isOpen();
        out << open;
        if (open)
            out << page->view();
    }
    return state;
}

void PlannerPages::restoreState(const QByteArray &state)
{
    QDataStream in(state);
    qint32 index = 0;
    qint32 year = 0;
    qint32 month = 0;
    QDate selected;
    in >> index >> year >> month >> selected;
    QList<std::optional<TablePage::View>> views;
    // The loop count must match the three flags saveState wrote.
    for (int i = 0; i < tablePages().size(); ++i) {
        bool open = false;
        in >> open;
        TablePage::View view;
        if (open)
            in >> view;
        views.append(open ? std::optional(view) : std::nullopt);
    }
    // A short or damaged stream abandons the restore before anything is changed.
    if (in.status() != QDataStream::Ok)
        return;
    // Entering the page opens its table in the page's own order, as a click on its tab does.
    m_mainPage->setCurrentIndex(index);
    // A year or month outside the valid range leaves the calendar where it is.
    if (year >= 1 && month >= 1 && month <= 12)
        m_calendar->setStart(year, month);
    if (selected.isValid())
        m_calendar->select(selected);
    const QList<TablePage *> pages = tablePages();
    for (int i = 0; i < pages.size(); ++i) {
        // A view is applied only if its page exists and its table is open; the views of the other
        // pages are dropped.
        if (pages.at(i) && views.at(i) && pages.at(i)->cursor() && pages.at(i)->cursor()->isOpen())
            pages.at(i)->setView(*views.at(i));
    }
}

void PlannerPages::watch(TableCursor *table)
{
    if (!table)
        return;
    // Posting and cancelling both end edit mode.
    connect(table, &TableCursor::afterPost, this, &PlannerPages::TableAfterPostOrCancel);
    connect(table, &TableCursor::afterCancel, this, &PlannerPages::TableAfterPostOrCancel);
    // The table is captured so the slot can find the page whose counter changes.
    connect(table, &TableCursor::afterScroll, this, [this, table] { TableAfterScroll(table); });
}

TablePage *PlannerPages::pageOf(TableCursor *table) const
{
    // The null check keeps a null table from matching a null plan table.
    if (table && table == m_planTable)
        return m_planPage;
    // A page not made yet has had its table closed all along.
    if (table == m_noteTable.get())
        return m_notePage;
    if (table == m_moneyTable.get())
        return m_moneyPage;
    return nullptr;
}

void PlannerPages::MainPageChange(int index)
{
    // The tabs are in the order of the pages; no tab (-1) changes nothing.
    if (index < 0 || index > int(PlannerPage::Ledger))
        return;
    switch (PlannerPage(index)) {
    case PlannerPage::Calendar:
        // The tables are left as they are, so coming back to the notes or the ledger finds its
        // table still open.
        m_calendar->reset(m_services.time->now().date());
        return;
    case PlannerPage::Plans:
        // Entering the plans closes both lazily made tables; the plan table is opened only if the
        // store has it.
        m_noteTable->close();
        m_moneyTable->close();
        if (m_planTable) {
            if (!m_planTable->isOpen() && m_store.isAvailable(TableDefinition::plans()))
                m_planTable->open();
            // A plan left under edit stays so; the order changes when it is concluded.
            if (m_planPage->isPending()) {
                SetPageEditing(true);
                return;
            }
            if (m_planTable->isOpen())
                m_planTable->setOrderBy(PlanRecord::StatusField);
        }
        // Falls through to end edit mode; the calendar and the table pages return earlier.
        break;
    case PlannerPage::Notes:
        // Each table page closes the other page's table and leaves the plan table open.
        m_moneyTable->close();
        enterTablePage(notePage(), m_noteTable.get(), NoteOrder);
        return;
    case PlannerPage::Ledger:
        m_noteTable->close();
        enterTablePage(moneyPage(), m_moneyTable.get(), MoneyOrder);
        return;
    }
    SetPageEditing(false);
}

void PlannerPages::enterTablePage(TablePage *page, TableCursor *table, const QString &order)
{
    if (table->isOpen()) {
        // Back from the calendar page: a row left under edit stays so, and the page in edit mode.
        if (page->isPending()) {
            SetPageEditing(true);
            return;
        }
        // Setting the order on an open table refreshes its rows in that order.
        table->setOrderBy(order);
    } else {
        // If the store lacks the table, nothing changes, edit mode included.
        if (!m_store.isAvailable(table->table()))
            return;
        // Ordered before the rows are read, so they are read once.
        table->setOrderBy(order);
        // A failed open is reported only when a dialog service exists; the model and the editors
        // are read again either way.
        if (!table->open() && m_services.dialogs)
            m_services.dialogs->message(table->lastError(), page->window(), TablePage::MessageCaption);
        page->model()->reread();
        page->binding()->load();
    }
    SetPageEditing(false);
}

void PlannerPages::SetPageEditing(bool editing)
{
    // Does nothing on the calendar tab or on a sheet whose page is not made yet.
    if (TablePage *page = currentPage())
        page->setEditing(editing);
}

void PlannerPages::TableAfterPostOrCancel()
{
    SetPageEditing(false);
}

void PlannerPages::TableAfterScroll(TableCursor *table)
{
    // No page exists for a table whose page is not made, so nothing is updated.
    if (TablePage *page = pageOf(table))
        page->updateCounter();
}

bool PlannerPages::concludePlanEdit()
{
    // Whether a pending plan edit could be concluded is left to the plan page.
    return m_planPage->concludePending();
}

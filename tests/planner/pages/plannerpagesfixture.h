/*
 * Builds the four planner pages on a QTabWidget over a fresh Data.edb in a temporary folder, with
 * fake dialogs, clock and settings passed through PlannerPageServices. Its helpers drive the
 * widgets by object name the way a user would. Member order matters: the folder and store are
 * declared, and so built, before the plan cursor and the pages that use them, and the pages
 * receive a raw pointer to the plan cursor. Helpers such as addEntry and addNote go through click,
 * which fails the test if a button is missing or disabled.
 */
#pragma once

#include "planner/pages/moneypage.h"
#include "planner/pages/notepage.h"
#include "planner/pages/plannerpages.h"
#include "planner/pages/planpage.h"
#include "planner/store/plannerstore.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"
#include "testsupport/fakeservices.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <memory>

/// The calendar tool's pages on a page control, over a fresh "Data.edb" in a temporary folder, with a
/// fake clock and recorded messages.
struct PlannerPagesFixture
{
    PlannerPagesFixture()
    {
        QVERIFY(store.open(dir.filePath(QStringLiteral("Data.edb")), {}));
        planTable = std::make_unique<TableCursor>(store, TableDefinition::plans());
        QVERIFY(planTable->open());
        PlannerPageServices services;
        services.dialogs = &messages;
        services.time = &time;
        services.settings = &settings;
        tabs.resize(646, 530);
        pages = std::make_unique<PlannerPages>(&tabs, store, planTable.get(), services);
        // Each request to arm the next plan only increments armings, so tests can count arming
        // without a real timer.
        pages->planPage()->setArmNextPlan([this] { ++armings; });
        pages->start();
    }

    ~PlannerPagesFixture()
    {
        // The pages hold a raw pointer to the plan cursor, so they are released first. Both are
        // released before the tabs and the store are destroyed.
        pages.reset();
        planTable.reset();
    }

    template <typename T = QWidget> T *find(const char *name) const
    {
        // The notes and the ledger are made when first shown; a control is looked for on all four pages.
        pages->notePage();
        pages->moneyPage();
        // Looks through every descendant of the tab widget by object name. A missing control logs
        // a warning and yields null.
        T *widget = tabs.findChild<T *>(QLatin1String(name));
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }

    void click(const char *button) const
    {
        auto *b = find<QPushButton>(button);
        QVERIFY(b);
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    bool enabled(const char *name) const { return find(name)->isEnabled(); }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }

    void typeInto(const char *editor, const QString &text) const
    {
        auto *edit = find<QLineEdit>(editor);
        edit->selectAll();
        edit->del();
        // Key events carry ASCII only; other text goes in as typed input would.
        bool ascii = true;
        // For example, 备份 goes in through insert, while 12.50 is typed key by key. Return is sent
        // in both cases.
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void typeMemo(const char *editor, const QString &text) const
    {
        auto *memo = find<QPlainTextEdit>(editor);
        memo->selectAll();
        memo->textCursor().removeSelectedText();
        // The memo gets its text by direct insertion after the old text is removed, with no key
        // events and no Return.
        memo->insertPlainText(text);
    }

    void setDate(const char *editor, const QDate &date) const { find<QDateEdit>(editor)->setDate(date); }
    void setTime(const char *editor, const QTime &value) const { find<QTimeEdit>(editor)->setTime(value); }

    /// Adds a ledger entry through the editors.
    void addEntry(const QDateTime &when, const QString &category, const QString &amount)
    {
        click("MoneyAppendButton");
        setDate("MoneyDateEdit", when.date());
        setTime("MoneyTimeEdit", when.time());
        auto *combo = find<QComboBox>("MoneyTypeCombo");
        // If the category is not in the list, findText gives -1 and the combo is left with no
        // selection.
        combo->setCurrentIndex(combo->findText(category));
        typeInto("MoneyMoneyEdit", amount);
        click("MoneyPostButton");
    }

    /// The ledger page on screen with one 职业收支 entry a day from 1 January 2004 for each amount.
    bool showLedgerWith(const QStringList &amounts)
    {
        tabs.setCurrentIndex(3);
        tabs.show();
        if (!QTest::qWaitForWindowExposed(&tabs))
            return false;
        for (int i = 0; i < amounts.size(); ++i)
            addEntry(
                QDateTime(QDate(2004, 1, 1 + i), QTime(9, 0)), QStringLiteral("职业收支"), amounts.at(i));
        // Entries go in one per day from 1 January 2004, so the third amount is dated 2004-01-03
        // at 09:00. The result is true only when the money table holds exactly that many rows, so
        // a rejected entry shows up here.
        return pages->moneyTable()->count() == amounts.size();
    }

    static void clickTitle(QTableView *grid, int column)
    {
        // Clicks 5 pixels right of the column's left edge and 5 pixels down, inside that column's
        // header section.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(grid->horizontalHeader()->sectionViewportPosition(column) + 5, 5));
    }

    void addNote(const QDateTime &when, const QString &title, const QString &content)
    {
        click("NoteAppendButton");
        setDate("NoteDateEdit", when.date());
        setTime("NoteTimeEdit", when.time());
        typeInto("NoteTitleEdit", title);
        typeMemo("NoteNoteMemo", content);
        click("NotePostButton");
    }

    QTemporaryDir dir;
    PlannerStore store;
    FakeDialogs messages;
    FakeTimeSource time { QDateTime(QDate(2026, 12, 13), QTime(10, 30, 15, 250)) };
    FakeSettingsStore settings;
    int armings = 0;
    std::unique_ptr<TableCursor> planTable;
    QTabWidget tabs;
    std::unique_ptr<PlannerPages> pages;
};

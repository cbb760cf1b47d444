#pragma once

#include "planner/logic/pageediting.h"
#include "planner/store/planrecord.h"

#include <QPushButton>
#include <QWidget>
#include <optional>

class CursorTableModel;
class QDataStream;
class FieldBinding;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QTableView;
class TableCursor;
struct PlannerPageServices;

/// What the plan, note and ledger pages share: the grid on the page's table, the record counter, the
/// editors bound to the current row, the browse and edit modes, and the rule that the row under edit is
/// never posted without its checks when the user moves off it.
class TablePage : public QWidget
{
    Q_OBJECT
public:
    /// The caption of every message the pages show.
    static const QString MessageCaption;

    TablePage(
        PlannerPage page, const QString &prefix, PlannerPageServices &services, QWidget *parent = nullptr);

    PlannerPage page() const { return m_page; }
    void setCursor(TableCursor *cursor);
    TableCursor *cursor() const { return m_cursor; }
    QTableView *grid() const { return m_grid; }
    CursorTableModel *model() const { return m_model; }
    QLabel *counterLabel() const { return m_counter; }
    FieldBinding *binding() const { return m_binding; }

    /// A row is being added or edited.
    bool isPending() const;

    /// What the page shows of its table, kept while the window is let go.
    struct View
    {
        QString order;
        /// The current row's key; 0 for none.
        qint64 key = 0;
        /// The grid's column widths.
        QByteArray titles;
        int verticalScroll = 0;
        int horizontalScroll = 0;
    };
    View view() const;
    /// Orders the open table and goes to the row as in `view`; the grid scrolls as it was when the page
    /// next shows, once it has its size.
    void setView(const View &view);
    /// Enables the controls of browse mode or of edit mode.
    void setEditing(bool editing);
    /// The counter line from the table's row count and position.
    void updateCounter();
    /// Before the cursor leaves a row under edit: the row's checks run and, when they pass, the row is
    /// posted. False when a check failed (its message was shown) or the post failed; the row then stays
    /// under edit and the caller must not move.
    bool concludePending();

signals:
    /// The page started adding or editing a row.
    void editingStarted();

protected:
    void showEvent(QShowEvent *event) override;

    /// The message of the first check the row under edit fails, empty when it passes. The row holds what
    /// the editors show.
    virtual QString pendingCheck() const = 0;
    /// After a row was stored or deleted through this page.
    virtual void afterStoredChange() { }
    /// The plan type that decides whether the file editor is enabled; Other on other pages.
    virtual PlanType editedPlanType() const { return PlanType::Other; }

    /// The five buttons every table page has: 添加, 删除, 修改, 确定, 取消.
    struct RowButtons
    {
        QPushButton *append;
        QPushButton *remove;
        QPushButton *modify;
        QPushButton *post;
        QPushButton *cancel;
    };
    /// Makes the five buttons, named after the page ("NoteAppendButton"), each calling its handler.
    template <typename Page>
    RowButtons addRowButtons(void (Page::*append)(), void (Page::*remove)(), void (Page::*modify)(),
        void (Page::*post)(), void (Page::*cancel)())
    {
        Page *page = static_cast<Page *>(this);
        const RowButtons buttons = makeRowButtons();
        connect(buttons.append, &QPushButton::clicked, page, append);
        connect(buttons.remove, &QPushButton::clicked, page, remove);
        connect(buttons.modify, &QPushButton::clicked, page, modify);
        connect(buttons.post, &QPushButton::clicked, page, post);
        connect(buttons.cancel, &QPushButton::clicked, page, cancel);
        return buttons;
    }
    /// A grid of captioned editors: its columns 1 and 3 take the room.
    QGridLayout *editorGrid();
    /// Two captioned editors side by side on a row of the grid.
    void addEditorPair(QGridLayout *grid, int row, const QString &caption, QWidget *editor,
        const QString &secondCaption, QWidget *second);
    /// One captioned editor across the whole row.
    void addWideEditor(QGridLayout *grid, int row, const QString &caption, QWidget *editor);
    /// A memo of the page: named, not wrapping, short enough to leave the grid room.
    void setUpMemo(QPlainTextEdit *memo, const QString &name, bool typesTabs);
    /// The range bounds under their heading; rows from 4 on are free for the range's buttons.
    QGridLayout *rangeGrid(QDateEdit *begin, QDateEdit *end);
    /// The page: the grid with its counter on top; below it the editors, the row buttons and a side column;
    /// then any further widgets.
    void layOut(
        QLayout *editors, const RowButtons &buttons, QLayout *side, const QList<QWidget *> &below = {});

    /// Where to export to, or an empty text when the user cancelled.
    QString chooseSaveFile(const QString &suggestedName);
    QPushButton *addButton(const QString &name, const QString &caption);
    QLabel *addCaption(const QString &text);
    void showMessage(const QString &text);
    /// Shows the cursor's error when `ok` is false.
    bool reportCursor(bool ok);

    // The button handlers that are the same on every page.
    void appendRow();
    void modifyRow();
    bool deleteRow();
    void postRow();
    void cancelRow();

    PlannerPageServices &m_services;
    TableCursor *m_cursor = nullptr;
    QTableView *m_grid;
    CursorTableModel *m_model;
    FieldBinding *m_binding;
    QLabel *m_counter;

private:
    RowButtons makeRowButtons();
    void gridRowChosen(int row);
    void gridTitleClicked(int column);
    void selectCurrentRow();

    PlannerPage m_page;
    QString m_prefix;
    bool m_selecting = false;
    std::optional<QPoint> m_pendingScroll;
};

QDataStream &operator<<(QDataStream &out, const TablePage::View &view);
QDataStream &operator>>(QDataStream &in, TablePage::View &view);

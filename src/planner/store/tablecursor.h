#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QVector>

class PlannerStore;
class QSqlQuery;
class TableDefinition;

/// A cursor over one table of the planner's file: a current row, moves in the order of one field,
/// and a pending row that is added or edited and then posted or cancelled.
///
/// Rows are numbered from 1 in the current order. The cursor keeps only the rows' keys in memory and
/// reads the rows themselves a page at a time, so a table of many rows opens quickly. Ordered by a field
/// of the file's own order, it reads the row count and only the first keys when it opens, and the rest of
/// the keys the first time a row beyond them is asked for. Each post and
/// delete is on the disk when it returns. Field names are those of the table's definition; any other
/// name is refused.
class TableCursor : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Closed,
        Browse,
        Edit, ///< the current row is being changed
        Insert, ///< a new row is being added; it is current
    };

    TableCursor(PlannerStore &store, const TableDefinition &table, QObject *parent = nullptr);
    ~TableCursor() override;

    /// Reads the table in the current order and makes the first row current. False, with lastError(), when
    /// the table is not available.
    bool open();
    /// Drops a pending row without posting it and without any event.
    void close();
    bool isOpen() const { return m_state != State::Closed; }
    State state() const { return m_state; }
    const TableDefinition &table() const { return m_table; }
    /// The store's message for the last operation that failed.
    QString lastError() const { return m_error; }

    // Moves. Moving to the first or the next row, going to a row, finding a row and changing the order
    // first conclude a pending row: it is posted when something in it changed, else cancelled. When that
    // post fails the move does not happen and the call returns false.
    bool first();
    bool next();
    /// Goes to row `recNo` (from 1); ignored when out of range or already current.
    bool goTo(int recNo);
    /// Makes current the first row, in the current order, whose field equals `value`. When none does,
    /// returns false and leaves the cursor where it was.
    bool find(const QString &field, const QVariant &value);

    /// Set when next() ran past the last row (the cursor stays on it) and on an empty table; cleared by
    /// every other move that lands on a row.
    bool eof() const { return m_eof; }
    int count() const { return m_count; }
    /// The current row's number from 1; 0 on an empty table; count() + 1 while a row is added to a table
    /// that holds rows.
    int recNo() const;

    // Changes.
    /// A new, empty row becomes current, in the Insert state.
    bool append();
    /// The current row enters the Edit state; nothing happens on an empty table.
    bool edit();
    /// Stores the pending row, which stays current. Only the fields written since append() or edit() are
    /// written, so a change stored meanwhile by someone else to another field survives.
    bool post();
    /// Drops the pending changes; an added row disappears and the row current before it comes back.
    void cancel();
    /// Deletes the current row (an added row is cancelled instead). The row that followed becomes current,
    /// or the new last row when the last was deleted.
    bool remove();
    bool isModified() const { return !m_changed.isEmpty(); }

    /// The current row's field, as its kind (QDate, QTime, QDateTime, QString, double); the pending value
    /// while a row is added or edited. An invalid variant for an unknown field or when there is no row.
    QVariant value(const QString &field) const;
    /// Writes a field of the pending row; false outside Edit and Insert and for an unknown field.
    bool setValue(const QString &field, const QVariant &value);
    /// A field of row `recNo` without moving to it, for views that show many rows. A row being added is
    /// row count() + 1, after the stored ones.
    QVariant valueAt(int recNo, const QString &field) const;

    /// The field the rows are ordered by, empty for the order in which they were added.
    QString orderBy() const { return m_order; }
    /// Orders the rows by one field (or by addition when empty), keeping the current row current. Fails when
    /// the field is unknown or the file has no index on it.
    bool setOrderBy(const QString &field);

    /// The stored key of the current row; 0 when there is none or it is being added.
    qint64 key() const;
    /// Makes current the row with that key; false and no move when there is none.
    bool findKey(qint64 key);

    /// Reads the rows again after a change behind the cursor; the current row stays current when it still
    /// exists, and a pending row stays pending.
    void refresh();

signals:
    void afterPost();
    void afterCancel();
    /// The current row changed: a move, an append, a delete, a cancelled addition, an order change.
    void afterScroll();
    /// The rows were read again after a change behind the cursor.
    void rowsChanged();
    /// A field of the row being added or edited was written.
    void fieldChanged();

private:
    using Row = QVector<QVariant>;

    bool concludePending();
    bool loadKeys(QString *error);
    bool loadTextOrderedKeys(QSqlQuery &query, QString *error);
    /// The keys in the current order from the first on, `limit` of them at most (all when negative).
    bool readKeys(QVector<qint64> *keys, int limit, QString *error) const;
    /// Reads every key when only the first ones are known.
    void loadAllKeys() const;
    /// The key of the row at `index` (from 0), reading the rest of the keys when it is not among them.
    qint64 keyAt(int index) const;
    /// Where the key stands in the current order; -1 when no row has it.
    int indexOfKey(qint64 key) const;
    /// Ordered by a text field, whose order the cursor keeps itself.
    bool orderedAsText() const;
    void setCurrent(int index, bool scroll = true);
    /// The row as stored; valid until the next page is read.
    const Row &storedRow(int index) const;
    void fetchPage(int page) const;
    bool fail(const QString &error);
    void onTableChanged(const QString &table, const QObject *source);

    PlannerStore &m_store;
    const TableDefinition &m_table;
    State m_state = State::Closed;
    QString m_order;
    QString m_error;
    // The keys of the rows in the current order: all of them, or the first ones until more are needed.
    mutable QVector<qint64> m_keys;
    mutable bool m_allKeys = true;
    int m_count = 0;
    int m_index = -1;
    bool m_eof = true;

    // The pending row: its stored values, which fields were written, and where the cursor was before an
    // append so that a cancel returns there.
    Row m_pending;
    QSet<int> m_changed;
    int m_indexBeforeInsert = -1;

    static constexpr int PageSize = 128;
    /// The keys read when the table opens: more than a grid shows.
    static constexpr int FirstKeys = 8 * PageSize;
    static constexpr int MaxPages = 16;
    mutable QHash<int, QVector<Row>> m_pages;
};

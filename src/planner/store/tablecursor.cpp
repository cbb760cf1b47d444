/*
 * Keeps a position in one table of the store by the rows' stored keys, and reads whole rows only
 * as cached pages when they are needed; an edit or insert holds its values in a pending row until
 * it is posted. Opening loads the keys in the chosen order: all of them for a text order, which
 * the program sorts with a Chinese collator, otherwise a count and only the first keys, the rest
 * read once an index or lookup goes past them. Every move first concludes a pending edit by
 * posting or cancelling it. A cursor's own writes are announced through the store with itself as
 * source, so other cursors on the table refresh and this one does not.
 */
#include "planner/store/tablecursor.h"

#include "planner/store/plannerstore.h"
#include "planner/store/storeerror.h"
#include "planner/store/tabledefinition.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

// The cursor counts itself in the store for its whole life, the destructor undoing it, and hears
// every change the store announces; onTableChanged keeps only those to this table from other
// sources.
TableCursor::TableCursor(PlannerStore &store, const TableDefinition &table, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_table(table)
{
    m_store.addCursor();
    connect(&m_store, &PlannerStore::tableChanged, this, &TableCursor::onTableChanged);
}

TableCursor::~TableCursor()
{
    m_store.removeCursor();
}

bool TableCursor::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool TableCursor::open()
{
    if (isOpen())
        return true;
    if (!m_store.isAvailable(m_table))
        return fail(QStringLiteral("表“%1”不可用。").arg(m_table.name));
    QString error;
    if (!loadKeys(&error))
        return fail(error);
    m_state = State::Browse;
    m_pending.clear();
    m_changed.clear();
    if (m_count == 0) {
        m_index = -1;
        m_eof = true;
    } else {
        setCurrent(0);
    }
    return true;
}

void TableCursor::close()
{
    m_state = State::Closed;
    m_keys.clear();
    m_allKeys = true;
    m_count = 0;
    m_pages.clear();
    m_pending.clear();
    m_changed.clear();
    m_index = -1;
    m_eof = true;
}

namespace {

// Chinese text in the order Chinese readers expect (pinyin), not in the order of its code points, where
// 已 comes before 未.
const QCollator &textCollator()
{
    // Built once, on first use, and shared by every cursor.
    static const QCollator collator = [] {
        QCollator zh { QLocale(QLocale::Chinese, QLocale::China) };
        zh.setNumericMode(false);
        return zh;
    }();
    return collator;
}

bool isTextKind(FieldKind kind)
{
    return kind == FieldKind::Text || kind == FieldKind::Memo;
}

} // namespace

bool TableCursor::orderedAsText() const
{
    const int field = m_table.fieldIndex(m_order);
    return field >= 0 && isTextKind(m_table.fields[field].kind);
}

bool TableCursor::loadKeys(QString *error)
{
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    if (orderedAsText())
        return loadTextOrderedKeys(query, error);
    // The count and the first keys are what opening needs; reading every key of a long table costs far more.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") % quotedName(m_table.name)) || !query.next()) {
        *error = StoreError::text(query.lastError());
        return false;
    }
    const int count = query.value(0).toInt();
    QVector<qint64> keys;
    // A table of at most FirstKeys rows is read whole with no limit; a longer one only up to
    // FirstKeys, and m_count then holds the counted total so positions past the loaded keys still
    // exist.
    if (!readKeys(&keys, count > FirstKeys ? FirstKeys : -1, error))
        return false;
    m_keys = std::move(keys);
    // A row added between the count and the read leaves more keys than counted; they are then all
    // taken as loaded and the count follows the keys.
    m_allKeys = m_keys.size() >= count;
    m_count = m_allKeys ? int(m_keys.size()) : count;
    m_pages.clear();
    return true;
}

bool TableCursor::readKeys(QVector<qint64> *keys, int limit, QString *error) const
{
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    // rowid breaks ties, so rows with equal order values always come back in the same positions.
    const QString order
        = m_order.isEmpty() ? QStringLiteral("rowid") : quotedName(m_order) % QStringLiteral(", rowid");
    if (!query.exec(QStringLiteral("SELECT rowid FROM ") % quotedName(m_table.name)
            % QStringLiteral(" ORDER BY ") % order
            % (limit >= 0 ? QStringLiteral(" LIMIT ") % QString::number(limit) : QString()))) {
        *error = StoreError::text(query.lastError());
        return false;
    }
    while (query.next())
        keys->append(query.value(0).toLongLong());
    return true;
}

// Called from const readers, so it replaces the cached keys in place; a failed read leaves the
// partial list and m_allKeys false, so the next need tries again.
void TableCursor::loadAllKeys() const
{
    if (m_allKeys)
        return;
    QVector<qint64> keys;
    keys.reserve(m_count);
    QString error;
    // Without the rest of the keys the rows beyond the first ones read as empty.
    if (!readKeys(&keys, -1, &error))
        return;
    m_keys = std::move(keys);
    m_allKeys = true;
}

qint64 TableCursor::keyAt(int index) const
{
    if (index >= m_keys.size())
        loadAllKeys();
    return index >= 0 && index < m_keys.size() ? m_keys[index] : 0;
}

// A linear search of the loaded keys first; only a miss on a partial list loads the rest and
// searches again.
int TableCursor::indexOfKey(qint64 key) const
{
    int index = int(m_keys.indexOf(key));
    if (index < 0 && !m_allKeys) {
        loadAllKeys();
        index = int(m_keys.indexOf(key));
    }
    return index;
}

bool TableCursor::loadTextOrderedKeys(QSqlQuery &query, QString *error)
{
    if (!query.exec(QStringLiteral("SELECT rowid, ") % quotedName(m_order) % QStringLiteral(" FROM ")
            % quotedName(m_table.name) % QStringLiteral(" ORDER BY rowid"))) {
        *error = StoreError::text(query.lastError());
        return false;
    }
    // A sort key is made once per row, so the sort's comparisons do not collate the texts again;
    // hasText tells a null field from an empty text, as both convert to an empty string.
    struct OrderedRow
    {
        qint64 key;
        bool hasText;
        QCollatorSortKey sortKey;
    };
    std::vector<OrderedRow> rows;
    const QCollator &collator = textCollator();
    while (query.next()) {
        const QVariant text = query.value(1);
        rows.push_back({ query.value(0).toLongLong(), !text.isNull(), collator.sortKey(text.toString()) });
    }
    // Empty fields first, as the file's own order has them; equal texts keep the order they were added in.
    std::stable_sort(rows.begin(), rows.end(), [](const OrderedRow &a, const OrderedRow &b) {
        if (a.hasText != b.hasText)
            return !a.hasText;
        return a.sortKey.compare(b.sortKey) < 0;
    });
    QVector<qint64> keys;
    keys.reserve(qsizetype(rows.size()));
    for (const OrderedRow &row : rows)
        keys.append(row.key);
    m_keys = std::move(keys);
    m_allKeys = true;
    m_count = int(m_keys.size());
    m_pages.clear();
    return true;
}

void TableCursor::setCurrent(int index, bool scroll)
{
    m_index = index;
    m_eof = index < 0;
    if (scroll)
        emit afterScroll();
}

// Only a modified edit is posted; an untouched one is cancelled. A failed post returns false with
// the edit still open, so the move that asked does not happen.
bool TableCursor::concludePending()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        if (isModified())
            return post();
        cancel();
    }
    return true;
}

bool TableCursor::first()
{
    if (!isOpen() || !concludePending())
        return false;
    if (m_count == 0) {
        m_index = -1;
        m_eof = true;
        return true;
    }
    setCurrent(0);
    return true;
}

bool TableCursor::next()
{
    if (!isOpen() || !concludePending())
        return false;
    if (m_index + 1 >= m_count) {
        m_eof = true;
        return true;
    }
    setCurrent(m_index + 1);
    return true;
}

bool TableCursor::goTo(int recNo)
{
    if (!isOpen() || recNo < 1 || recNo > m_count)
        return false;
    // Asking for the current record again does nothing, unless a new row is pending; then the
    // insert is concluded.
    if (recNo - 1 == m_index && m_state != State::Insert)
        return true;
    // The key is taken before the edit is concluded: a post that changes the order field reloads
    // the keys, and the same record number may then name another row.
    const qint64 target = keyAt(recNo - 1);
    if (!concludePending())
        return false;
    // The row is found again by its key; if it is gone, the record number clamped to the count is
    // used, so record 7 in a table now of 5 rows becomes index 4.
    const int index = indexOfKey(target);
    setCurrent(index >= 0 ? index : qMin(recNo, m_count) - 1);
    return true;
}

bool TableCursor::find(const QString &field, const QVariant &value)
{
    const int fieldIndex = m_table.fieldIndex(field);
    if (!isOpen() || fieldIndex < 0)
        return fail(QStringLiteral("表“%1”中没有字段“%2”。").arg(m_table.name, field));
    const QVariant stored = m_table.fields[fieldIndex].toStored(value);
    QSqlQuery query(m_store.database());
    // Text order is the program's own, so the first match in it is picked here rather than by the file.
    const bool textOrder = orderedAsText();
    const QString order
        = m_order.isEmpty() ? QStringLiteral("rowid") : quotedName(m_order) % QStringLiteral(", rowid");
    // A null value is matched with IS NULL, as "= NULL" matches no row in SQL.
    query.prepare(QStringLiteral("SELECT rowid FROM ") % quotedName(m_table.name) % QStringLiteral(" WHERE ")
        % quotedName(field) % (stored.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"))
        % (textOrder ? QString() : QStringLiteral(" ORDER BY ") % order % QStringLiteral(" LIMIT 1")));
    if (!stored.isNull())
        query.addBindValue(stored);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    if (!textOrder) {
        if (!query.next())
            return false;
        return findKey(query.value(0).toLongLong());
    }
    QSet<qint64> matches;
    while (query.next())
        matches.insert(query.value(0).toLongLong());
    loadAllKeys();
    for (const qint64 key : std::as_const(m_keys)) {
        if (matches.contains(key))
            return findKey(key);
    }
    return false;
}

int TableCursor::recNo() const
{
    if (m_state == State::Closed)
        return 0;
    // The pending new row is numbered after the last stored one, the number valueAt answers to; in
    // an empty table it counts as 0.
    if (m_state == State::Insert)
        return m_count == 0 ? 0 : m_count + 1;
    return m_index + 1;
}

bool TableCursor::append()
{
    if (!isOpen() || !concludePending())
        return false;
    // Kept so cancel() can return to the row that was current; refresh() moves it when the table
    // changes under the insert.
    m_indexBeforeInsert = m_index;
    m_pending = Row(m_table.fields.size());
    m_changed.clear();
    m_state = State::Insert;
    emit afterScroll();
    return true;
}

bool TableCursor::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (!isOpen() || m_index < 0)
        return false;
    m_pending = storedRow(m_index);
    // storedRow gives an empty row for a row it could not read, so the copy is widened to one
    // value per field before setValue writes into it.
    m_pending.resize(m_table.fields.size());
    m_changed.clear();
    m_state = State::Edit;
    return true;
}

bool TableCursor::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return isOpen();
    QStringList columns;
    QVariantList values;
    for (int fieldIndex : m_changed) {
        columns.append(quotedName(m_table.fields[fieldIndex].name));
        values.append(m_pending[fieldIndex]);
    }
    QSqlQuery query(m_store.database());
    qint64 key = 0;
    if (m_state == State::Insert) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        const QString into = QStringLiteral("INSERT INTO ") % quotedName(m_table.name);
        // An insert with nothing set uses DEFAULT VALUES, leaving every field to the file's
        // default.
        query.prepare(columns.isEmpty()
                ? QString(into % QStringLiteral(" DEFAULT VALUES"))
                : QString(into % QStringLiteral(" (") % columns.join(QStringLiteral(", "))
                    % QStringLiteral(") VALUES (") % marks.join(QStringLiteral(", ")) % QLatin1Char(')')));
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            return fail(StoreError::text(query.lastError()));
        key = query.lastInsertId().toLongLong();
    } else {
        key = keyAt(m_index);
        if (!columns.isEmpty()) {
            // Only the changed fields are written: a change to fields a and b becomes "a = ?, b =
            // ? WHERE rowid = ?", the values bound in m_changed's order and the key last.
            query.prepare(QStringLiteral("UPDATE ") % quotedName(m_table.name) % QStringLiteral(" SET ")
                % columns.join(QStringLiteral(" = ?, ")) % QStringLiteral(" = ? WHERE rowid = ?"));
            for (const QVariant &value : values)
                query.addBindValue(value);
            query.addBindValue(key);
            if (!query.exec())
                return fail(StoreError::text(query.lastError()));
            // No row changed means the row was removed elsewhere; the edit stays open with its
            // values.
            if (query.numRowsAffected() == 0)
                return fail(QStringLiteral("这条记录已经不在表“%1”中了。").arg(m_table.name));
        }
    }

    // Only an insert or a change to the order field can move the row, so only then are the keys
    // reloaded and the row found again by key; a failed reload keeps the old index.
    const bool reorder = m_state == State::Insert || m_changed.contains(m_table.fieldIndex(m_order));
    m_state = State::Browse;
    m_pending.clear();
    m_changed.clear();
    QString error;
    if (reorder && loadKeys(&error)) {
        m_index = indexOfKey(key);
        m_eof = m_index < 0;
    }
    // The row cache is dropped on every post, so the written values, and any defaults the file
    // filled in, are read back from the file.
    m_pages.clear();
    // This cursor is named as the source, so its own onTableChanged skips the change.
    m_store.notifyChanged(m_table, this);
    emit afterPost();
    return true;
}

void TableCursor::cancel()
{
    if (m_state == State::Insert) {
        m_state = State::Browse;
        m_pending.clear();
        m_changed.clear();
        // The table may have shrunk since the insert began: a saved index 5 with 3 rows left
        // returns to index 2, and an empty table to -1 with eof.
        const int index = qMin(m_indexBeforeInsert, m_count - 1);
        m_index = index;
        m_eof = index < 0;
        emit afterScroll();
        emit afterCancel();
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        m_pending.clear();
        m_changed.clear();
        emit afterCancel();
    }
}

bool TableCursor::remove()
{
    if (!isOpen())
        return false;
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_index < 0)
        return false;
    QSqlQuery query(m_store.database());
    query.prepare(
        QStringLiteral("DELETE FROM ") % quotedName(m_table.name) % QStringLiteral(" WHERE rowid = ?"));
    const qint64 key = keyAt(m_index);
    query.addBindValue(key);
    if (!query.exec())
        return fail(StoreError::text(query.lastError()));
    m_state = State::Browse;
    m_pending.clear();
    m_changed.clear();
    // With a partial key list the removed row may lie past the loaded keys; the count still drops
    // by one.
    if (m_index < m_keys.size())
        m_keys.remove(m_index);
    --m_count;
    m_pages.clear();
    // The same index now holds the following row, or the new last row when the last was removed.
    setCurrent(m_count == 0 ? -1 : qMin(m_index, m_count - 1), false);
    m_store.notifyChanged(m_table, this);
    emit afterScroll();
    return true;
}

QVariant TableCursor::value(const QString &field) const
{
    const int fieldIndex = m_table.fieldIndex(field);
    if (fieldIndex < 0)
        return {};
    const FieldDefinition &definition = m_table.fields[fieldIndex];
    if (m_state == State::Edit || m_state == State::Insert)
        return definition.fromStored(m_pending[fieldIndex]);
    if (m_index < 0)
        return definition.fromStored({});
    return definition.fromStored(storedRow(m_index).value(fieldIndex));
}

bool TableCursor::setValue(const QString &field, const QVariant &value)
{
    const int fieldIndex = m_table.fieldIndex(field);
    if (fieldIndex < 0 || (m_state != State::Edit && m_state != State::Insert))
        return false;
    m_pending[fieldIndex] = m_table.fields[fieldIndex].toStored(value);
    m_changed.insert(fieldIndex);
    emit fieldChanged();
    return true;
}

QVariant TableCursor::valueAt(int recNo, const QString &field) const
{
    const int fieldIndex = m_table.fieldIndex(field);
    if (m_state == State::Insert && recNo == m_count + 1)
        return value(field);
    if (fieldIndex < 0 || recNo < 1 || recNo > m_count)
        return {};
    if (recNo - 1 == m_index && m_state == State::Edit)
        return value(field);
    return m_table.fields[fieldIndex].fromStored(storedRow(recNo - 1).value(fieldIndex));
}

bool TableCursor::setOrderBy(const QString &field)
{
    if (!field.isEmpty() && (m_table.fieldIndex(field) < 0 || !m_store.hasIndex(m_table, field)))
        return fail(QStringLiteral("表“%1”没有字段“%2”的索引，不能按它排序。").arg(m_table.name, field));
    if (!isOpen()) {
        m_order = field;
        return true;
    }
    if (!concludePending())
        return false;
    if (field == m_order)
        return true;
    const qint64 current = key();
    const QString previous = m_order;
    m_order = field;
    QString error;
    // loadKeys replaces the key list only on success, so restoring the order name leaves list and
    // order matching.
    if (!loadKeys(&error)) {
        m_order = previous;
        return fail(error);
    }
    if (m_count == 0) {
        m_index = -1;
        m_eof = true;
        return true;
    }
    // The current row stays current in the new order; when there was none, the first row becomes
    // current.
    setCurrent(qMax(0, indexOfKey(current)));
    return true;
}

qint64 TableCursor::key() const
{
    if (m_state == State::Insert || m_index < 0 || m_index >= m_count)
        return 0;
    return keyAt(m_index);
}

bool TableCursor::findKey(qint64 key)
{
    if (!isOpen() || indexOfKey(key) < 0)
        return false;
    if (key == this->key() && m_state == State::Browse) {
        setCurrent(m_index);
        return true;
    }
    if (!concludePending())
        return false;
    // Looked up again because concluding the edit may have reloaded the keys in a new order.
    const int index = indexOfKey(key);
    if (index < 0)
        return false;
    setCurrent(index);
    return true;
}

void TableCursor::refresh()
{
    if (!isOpen())
        return;
    const qint64 current = m_index >= 0 && m_index < m_count ? keyAt(m_index) : 0;
    const int previous = m_index;
    QString error;
    if (!loadKeys(&error)) {
        m_error = error;
        return;
    }
    int index = indexOfKey(current);
    // A row that went away leaves the cursor at the same position clamped to the new count; an
    // empty table gives -1 and eof.
    if (index < 0)
        index = qMin(previous, m_count - 1);
    m_index = index;
    if (index < 0)
        m_eof = true;
    if (m_state == State::Insert)
        m_indexBeforeInsert = index;
    emit rowsChanged();
    if (m_state == State::Browse && index >= 0)
        emit afterScroll();
}

void TableCursor::onTableChanged(const QString &table, const QObject *source)
{
    if (source != this && table == m_table.name)
        refresh();
}

const TableCursor::Row &TableCursor::storedRow(int index) const
{
    // Rows are cached in pages of PageSize consecutive positions: index / PageSize picks the page,
    // index % PageSize the row in it.
    const int page = index / PageSize;
    auto rows = m_pages.constFind(page);
    if (rows == m_pages.constEnd()) {
        fetchPage(page);
        rows = m_pages.constFind(page);
    }
    static const Row none;
    const int offset = index % PageSize;
    // A position the page does not hold gives a shared empty row. The reference stays good only
    // until the next page is fetched, which may empty the cache.
    return offset < rows->size() ? rows->at(offset) : none;
}

void TableCursor::fetchPage(int page) const
{
    // A full cache is emptied whole rather than losing one page.
    if (m_pages.size() >= MaxPages)
        m_pages.clear();
    const int begin = page * PageSize;
    const int end = qMin(begin + PageSize, m_count);
    if (end > m_keys.size())
        loadAllKeys();
    // The keys are the file's own integers, written as numbers; nothing from outside enters the statement.
    QStringList keys;
    for (int i = begin; i < end; ++i)
        keys.append(QString::number(keyAt(i)));
    QHash<qint64, Row> byKey;
    QSqlQuery query(m_store.database());
    query.setForwardOnly(true);
    // A failed read leaves every row of the page empty, and that page is cached like any other.
    if (query.exec(QStringLiteral("SELECT rowid, ") % m_table.quotedFieldList() % QStringLiteral(" FROM ")
            % quotedName(m_table.name) % QStringLiteral(" WHERE rowid IN (") % keys.join(QLatin1Char(','))
            % QLatin1Char(')'))) {
        while (query.next()) {
            Row row(m_table.fields.size());
            for (int i = 0; i < row.size(); ++i)
                row[i] = query.value(i + 1);
            byKey.insert(query.value(0).toLongLong(), row);
        }
    }
    QVector<Row> rows;
    rows.reserve(end - begin);
    // The file returns rows in its own order, so they are put back in cursor order by key; a row
    // deleted since the keys were read becomes an empty row of full width.
    for (int i = begin; i < end; ++i)
        rows.append(byKey.value(keyAt(i), Row(m_table.fields.size())));
    m_pages.insert(page, rows);
}

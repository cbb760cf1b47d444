/*
 * Presents a cursor's rows to a view as a table model. It caches the row count, the cursor's sort
 * order and the current row. reread() resets them on a post, a cancel or a row change; it also
 * runs on a scroll if the count or order has changed since the last read. An ordinary scroll only
 * repaints the row headers of the old and new current rows, and a field write repaints the current
 * row. Cells are fetched from the cursor by row number only when the view asks for them.
 */
#include "planner/pages/cursortablemodel.h"

#include "planner/logic/amountformat.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"

#include <QDateTime>

CursorTableModel::CursorTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void CursorTableModel::setCursor(TableCursor *cursor)
{
    // The reset wraps the cursor swap so views drop their indexes into the old rows; old
    // connections are cut first so the old cursor no longer drives this model.
    beginResetModel();
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_cursor = cursor;
    if (cursor) {
        m_connections << connect(cursor, &TableCursor::afterScroll, this, &CursorTableModel::currentRowMoved)
                      << connect(cursor, &TableCursor::afterPost, this, &CursorTableModel::reread)
                      << connect(cursor, &TableCursor::afterCancel, this, &CursorTableModel::reread)
                      << connect(cursor, &TableCursor::rowsChanged, this, &CursorTableModel::reread)
                      << connect(
                             cursor, &TableCursor::fieldChanged, this, &CursorTableModel::currentRowWritten);
    }
    // The cache is filled inside the reset so the views read the new values when it ends.
    m_rows = cursorRows();
    m_order = cursor ? cursor->orderBy() : QString();
    m_currentRow = cursorRow();
    endResetModel();
}

int CursorTableModel::cursorRows() const
{
    if (!m_cursor || !m_cursor->isOpen())
        return 0;
    // A row being added counts as one more: 4 stored rows plus an insert gives 5 grid rows.
    return m_cursor->count() + (m_cursor->state() == TableCursor::State::Insert ? 1 : 0);
}

int CursorTableModel::cursorRow() const
{
    if (!m_cursor || !m_cursor->isOpen())
        return -1;
    // The cursor numbers a row added to an empty table 0; the grid shows it as its first row all the same.
    if (m_cursor->state() == TableCursor::State::Insert)
        return m_cursor->count();
    const int recNo = m_cursor->recNo();
    // recNo is 1-based; recNo 3 is grid row 2, and anything outside 1 to count gives -1.
    return recNo >= 1 && recNo <= m_cursor->count() ? recNo - 1 : -1;
}

QString CursorTableModel::field(int column) const
{
    // A column outside the table's fields gives an empty name.
    if (!m_cursor || column < 0 || column >= m_cursor->table().fields.size())
        return {};
    return m_cursor->table().fields.at(column).name;
}

int CursorTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CursorTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_cursor ? 0 : int(m_cursor->table().fields.size());
}

QString CursorTableModel::displayText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        // Real values are shown through cents, in the same text the amount editor uses.
        return AmountFormat::editorText(AmountFormat::centsOf(value.toDouble()));
    default: {
        // A cell holds one line; long texts are cut so that a huge memo costs nothing to show.
        QString text = value.toString().left(200);
        // Cut before the line breaks are handled, so the 200 includes them; "a\r\nb" becomes "a
        // b".
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
        return text;
    }
    }
}

QVariant CursorTableModel::data(const QModelIndex &index, int role) const
{
    // Rows past the cached count are refused, even if the cursor already has more.
    if (!m_cursor || !index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole)
        return displayText(m_cursor->valueAt(index.row() + 1, field(index.column())));
    if (role == Qt::TextAlignmentRole && m_cursor->table().fields.at(index.column()).kind == FieldKind::Real)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return field(section);
    // Only the current row's header carries a mark; every other row shows an empty string.
    if (section != m_currentRow)
        return QString();
    return m_cursor && m_cursor->state() == TableCursor::State::Insert ? QStringLiteral("*")
                                                                       : QStringLiteral("▶");
}

void CursorTableModel::reread()
{
    // The current row is known before the views hear of the reset, so that they select the right one.
    beginResetModel();
    m_rows = cursorRows();
    m_order = m_cursor ? m_cursor->orderBy() : QString();
    m_currentRow = cursorRow();
    endResetModel();
}

void CursorTableModel::currentRowMoved()
{
    // A scroll can follow a change in row count or sort order that no other signal reported; the
    // model then resets instead of repainting one header.
    if (m_rows != cursorRows() || m_order != (m_cursor ? m_cursor->orderBy() : QString())) {
        reread();
        return;
    }
    const int previous = m_currentRow;
    m_currentRow = cursorRow();
    // The old row is checked against the count because it may be -1; the count is unchanged here,
    // so an old index is still valid.
    if (previous >= 0 && previous < m_rows)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (m_currentRow >= 0)
        emit headerDataChanged(Qt::Vertical, m_currentRow, m_currentRow);
}

void CursorTableModel::currentRowWritten()
{
    // Only the current row can be written to, so only it is repainted, across every column.
    if (m_currentRow >= 0 && m_currentRow < m_rows)
        emit dataChanged(index(m_currentRow, 0), index(m_currentRow, columnCount() - 1));
}

#pragma once

#include "planner/store/tablecursor.h"

#include <QAbstractTableModel>
#include <QPointer>

/// The rows of a cursor for a grid: one column per field of the table, titled with the field's name, in
/// the cursor's order. Cells are read from the cursor as the grid shows them, so only the rows in view
/// are ever fetched. A row being added is shown after the stored ones until it is posted or cancelled.
/// The row indicator marks the cursor's current row, and the row being added with "*".
class CursorTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CursorTableModel(QObject *parent = nullptr);

    void setCursor(TableCursor *cursor);
    TableCursor *cursor() const { return m_cursor; }
    /// The field shown in a column.
    QString field(int column) const;
    /// The grid row of the cursor's current row, the row being added included; -1 when there is none.
    int currentRow() const { return m_currentRow; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// A cell's text as the grid shows it.
    static QString displayText(const QVariant &value);

    /// Reads the rows again: after a post, a cancel or a change behind the cursor.
    void reread();

private:
    void currentRowMoved();
    void currentRowWritten();
    /// The rows and the current row as the cursor has them now.
    int cursorRows() const;
    int cursorRow() const;

    // A view may ask for its headers while it is taken down after the cursor already went.
    QPointer<TableCursor> m_cursor;
    QList<QMetaObject::Connection> m_connections;
    int m_rows = 0;
    QString m_order;
    int m_currentRow = -1;
};

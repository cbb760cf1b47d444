#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

class AmountEdit;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;
class TableCursor;

/// Editors bound to fields of a cursor's current row. They show the row whenever the cursor moves, posts or
/// cancels; what the user changes goes into the pending row as it is typed, and store() writes back the
/// rest before the row is posted.
/// A date editor and a time editor may share one date-time field, each holding its part.
class FieldBinding : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinding(QObject *parent = nullptr);

    void setCursor(TableCursor *cursor);
    TableCursor *cursor() const { return m_cursor; }

    void addText(QLineEdit *editor, const QString &field);
    void addMemo(QPlainTextEdit *editor, const QString &field);
    void addCombo(QComboBox *editor, const QString &field);
    /// A date field, or the date part of a date-time field.
    void addDate(QDateEdit *editor, const QString &field);
    /// A time field, or the time part of a date-time field.
    void addTime(QTimeEdit *editor, const QString &field);
    void addAmount(AmountEdit *editor, const QString &field);

    /// Shows the current row; empty editors when there is none.
    void load();
    /// Writes each editor whose value changed since it was shown or last written into the cursor's pending
    /// row.
    void store();

private:
    enum class Kind
    {
        Text,
        Memo,
        Combo,
        Date,
        Time,
        Amount
    };
    struct Binding
    {
        QWidget *editor;
        QString field;
        Kind kind;
        QVariant shown;
    };

    void add(QWidget *editor, const QString &field, Kind kind);
    QVariant editorValue(const Binding &binding) const;
    void show(const Binding &binding, const QVariant &value) const;
    QVariant merged(const Binding &binding, const QVariant &editorValue) const;

    TableCursor *m_cursor = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QList<Binding> m_bindings;
    bool m_loading = false;
};

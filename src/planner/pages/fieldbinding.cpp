/*
 * Connects editors to fields of a cursor's current row. load() puts the row's values into every
 * editor and records in each binding what the editor then shows. User changes call store() while
 * the cursor is not browsing, and store() writes only the editors whose value differs from that
 * record. m_loading keeps the change signals fired by load() itself from being written back. A
 * date editor and a time editor can share a date-time field; merged() joins the edited part with
 * the other part of the stored value. Amounts are held in the editor as cents and converted when
 * written.
 */
#include "planner/pages/fieldbinding.h"

#include "planner/logic/amountformat.h"
#include "planner/logic/dayrange.h"
#include "planner/pages/plannereditors.h"
#include "planner/store/tablecursor.h"
#include "planner/store/tabledefinition.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <utility>

FieldBinding::FieldBinding(QObject *parent)
    : QObject(parent)
{ }

void FieldBinding::setCursor(TableCursor *cursor)
{
    // Cutting the old connections stops the previous cursor from reloading these editors.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_cursor = cursor;
    if (cursor) {
        m_connections << connect(cursor, &TableCursor::afterScroll, this, &FieldBinding::load)
                      << connect(cursor, &TableCursor::afterPost, this, &FieldBinding::load)
                      << connect(cursor, &TableCursor::afterCancel, this, &FieldBinding::load)
                      << connect(cursor, &TableCursor::rowsChanged, this, [this] {
                             // Rows read again under a pending row must not wipe what the user typed.
                             if (m_cursor->state() == TableCursor::State::Browse)
                                 load();
                         });
    }
    // Shows the new cursor's row at once, or empty editors when there is no cursor.
    load();
}

void FieldBinding::add(QWidget *editor, const QString &field, Kind kind)
{
    // shown starts empty; the next load() records what the editor displays.
    m_bindings.append({ editor, field, kind, {} });
    // What the user types goes into the row being added or edited at once, so the grid shows it as it is
    // typed; what load() shows is no change of the user's.
    const auto typed = [this] {
        if (!m_loading && m_cursor && m_cursor->state() != TableCursor::State::Browse)
            store();
    };
    switch (kind) {
    case Kind::Text:
    case Kind::Amount:
        // textEdited fires only on user edits, and activated only on a user choice; textChanged,
        // dateChanged and timeChanged also fire when load() sets a value, which the m_loading test
        // filters out.
        connect(static_cast<QLineEdit *>(editor), &QLineEdit::textEdited, this, typed);
        break;
    case Kind::Memo:
        connect(static_cast<QPlainTextEdit *>(editor), &QPlainTextEdit::textChanged, this, typed);
        break;
    case Kind::Combo:
        connect(static_cast<QComboBox *>(editor), &QComboBox::activated, this, typed);
        break;
    case Kind::Date:
        connect(static_cast<QDateEdit *>(editor), &QDateEdit::dateChanged, this, typed);
        break;
    case Kind::Time:
        connect(static_cast<QTimeEdit *>(editor), &QTimeEdit::timeChanged, this, typed);
        break;
    }
}

void FieldBinding::addText(QLineEdit *editor, const QString &field)
{
    add(editor, field, Kind::Text);
}

void FieldBinding::addMemo(QPlainTextEdit *editor, const QString &field)
{
    add(editor, field, Kind::Memo);
}

void FieldBinding::addCombo(QComboBox *editor, const QString &field)
{
    add(editor, field, Kind::Combo);
}

void FieldBinding::addDate(QDateEdit *editor, const QString &field)
{
    add(editor, field, Kind::Date);
}

void FieldBinding::addTime(QTimeEdit *editor, const QString &field)
{
    add(editor, field, Kind::Time);
}

void FieldBinding::addAmount(AmountEdit *editor, const QString &field)
{
    add(editor, field, Kind::Amount);
}

QVariant FieldBinding::editorValue(const Binding &binding) const
{
    switch (binding.kind) {
    case Kind::Text:
        return static_cast<QLineEdit *>(binding.editor)->text();
    case Kind::Memo:
        return static_cast<QPlainTextEdit *>(binding.editor)->toPlainText();
    case Kind::Combo:
        return static_cast<QComboBox *>(binding.editor)->currentText();
    case Kind::Date:
        return static_cast<QDateEdit *>(binding.editor)->date();
    case Kind::Time:
        return static_cast<QTimeEdit *>(binding.editor)->time();
    case Kind::Amount:
        // Amounts are read as a whole number of cents; merged() converts them back.
        return static_cast<AmountEdit *>(binding.editor)->cents();
    }
    return {};
}

void FieldBinding::show(const Binding &binding, const QVariant &value) const
{
    switch (binding.kind) {
    case Kind::Text:
        static_cast<QLineEdit *>(binding.editor)->setText(value.toString());
        // Moves the caret to the start so a long text shows its beginning.
        static_cast<QLineEdit *>(binding.editor)->setCursorPosition(0);
        break;
    case Kind::Memo:
        static_cast<QPlainTextEdit *>(binding.editor)->setPlainText(value.toString());
        break;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(binding.editor);
        // findText gives -1 for text not in the list, which leaves the combo with no current item.
        combo->setCurrentIndex(combo->findText(value.toString()));
        break;
    }
    case Kind::Date: {
        const QDate date
            = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        // A row with no valid date, or no row at all, shows DayRange's unset day.
        static_cast<QDateEdit *>(binding.editor)->setDate(date.isValid() ? date : DayRange::unsetDay());
        break;
    }
    case Kind::Time: {
        QTime time = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        // Without a row the editor shows nothing; a row without a time shows midnight, which can be typed
        // over.
        if (value.isValid() && !time.isValid())
            time = QTime(0, 0);
        // Without a row the value is invalid, so the time passed stays invalid.
        PlannerEditors::showTime(static_cast<QTimeEdit *>(binding.editor), time);
        break;
    }
    case Kind::Amount:
        // Without a row there is no amount, not an amount of nothing.
        if (value.isValid())
            static_cast<AmountEdit *>(binding.editor)->setCents(AmountFormat::centsOf(value.toDouble()));
        else
            static_cast<AmountEdit *>(binding.editor)->clear();
        break;
    }
}

void FieldBinding::load()
{
    // An empty table in browse mode has no row, but a row being added to it does: its values are
    // shown.
    const bool hasRow = m_cursor && m_cursor->isOpen()
        && (m_cursor->count() > 0 || m_cursor->state() != TableCursor::State::Browse);
    // The previous flag is restored, not cleared, so a load that runs inside another load keeps
    // suppressing writes until the outer one ends.
    const bool wasLoading = std::exchange(m_loading, true);
    for (Binding &binding : m_bindings) {
        show(binding, hasRow ? m_cursor->value(binding.field) : QVariant());
        // The record is read back from the editor, not copied from the cursor, so store() compares
        // against what is on screen; a category not in the combo is recorded as empty text.
        binding.shown = editorValue(binding);
    }
    m_loading = wasLoading;
}

QVariant FieldBinding::merged(const Binding &binding, const QVariant &value) const
{
    const TableDefinition &table = m_cursor->table();
    const int index = table.fieldIndex(binding.field);
    // The date-time test needs the field to exist in the table; for any other field the editor's
    // value is passed through unchanged.
    const bool dateTime = index >= 0 && table.fields.at(index).kind == FieldKind::DateTime;
    switch (binding.kind) {
    case Kind::Date:
        if (dateTime) {
            const QDateTime old = m_cursor->value(binding.field).toDateTime();
            // With 2024-03-05 14:30 stored and the date changed to 2024-03-07, the result is
            // 2024-03-07 14:30; with no stored value, the time is midnight.
            return QDateTime(value.toDate(), old.isValid() ? old.time() : QTime(0, 0));
        }
        return value;
    case Kind::Time:
        if (dateTime) {
            const QDateTime old = m_cursor->value(binding.field).toDateTime();
            // With no stored date-time, the new time is placed on the unset day.
            return QDateTime(old.isValid() ? old.date() : DayRange::unsetDay(), value.toTime());
        }
        return value;
    case Kind::Amount:
        return AmountFormat::amountOf(value.toLongLong());
    default:
        return value;
    }
}

void FieldBinding::store()
{
    if (!m_cursor)
        return;
    for (Binding &binding : m_bindings) {
        const QVariant value = editorValue(binding);
        // An untouched editor never writes, so a stored value it cannot show, such as a category
        // missing from the combo, survives a post.
        if (value != binding.shown) {
            m_cursor->setValue(binding.field, merged(binding, value));
            // The record follows each write, so the next keystroke compares against what was just
            // written.
            binding.shown = value;
        }
    }
}

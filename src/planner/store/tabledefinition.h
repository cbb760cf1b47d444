#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

/// How a field's values look in the program and in the file.
enum class FieldKind
{
    Date, ///< QDate, stored as "yyyy-MM-dd"
    Time, ///< QTime, stored as "HH:mm:ss.zzz"
    DateTime, ///< QDateTime, stored as "yyyy-MM-dd HH:mm:ss.zzz"
    Text, ///< QString, one line
    Memo, ///< QString, several lines
    Real, ///< double
};

/// One field of a table: its literal name and its kind.
struct FieldDefinition
{
    QString name;
    FieldKind kind = FieldKind::Text;

    /// The column type the file declares.
    QString sqlType() const;
    /// The form a value takes in the file; a null variant for an empty or unusable value. Date-times stored
    /// as text sort in time order, so the file's indexes order them correctly.
    QVariant toStored(const QVariant &value) const;
    /// The value of the field's kind read back from the file's form; an invalid date or time, an empty text
    /// or 0 when the stored value is empty or does not parse.
    QVariant fromStored(const QVariant &stored) const;
};

/// One table of "Data.edb": its name and its fields in their order. The only source of table and field
/// names that statements are built from.
class TableDefinition
{
public:
    QString name;
    QVector<FieldDefinition> fields;

    /// Position of the field, -1 when the table has no field of that name.
    int fieldIndex(const QString &fieldName) const;
    QStringList fieldNames() const;
    /// The fields quoted and joined for a statement's column list.
    QString quotedFieldList() const;

    static const TableDefinition &plans();
    static const TableDefinition &notes();
    static const TableDefinition &ledger();
    static const QVector<const TableDefinition *> &all();

    /// The integer key each row carries beside the fields, as the file names it.
    static inline const QString KeyField = QStringLiteral("编号");
};

/// A name quoted for a statement. Only names from the tables above are ever quoted.
QString quotedName(const QString &name);

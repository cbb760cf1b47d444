/*
 * Converts field values between the program's kinds (QDate, QTime, QDateTime, QString, double) and
 * the text or number forms the file stores, and declares the planner's three tables. toStored() is
 * the way in and fromStored() the way out; both go through the hand-written parsers here, which
 * fall back on Qt's pattern parser only for text that is not in the program's own fixed layout.
 * The table definitions are built once, on first use, and then handed out by reference.
 */
#include "planner/store/tabledefinition.h"

#include <QDateTime>

namespace {

const QString DateForm = QStringLiteral("yyyy-MM-dd");
const QString TimeForm = QStringLiteral("HH:mm:ss.zzz");
const QString DateTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// The value of `count` decimal digits at `at`, -1 when any is not a digit.
int digits(const QString &text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The forms the program writes are read by hand: Qt's pattern parser costs microseconds a value, which
// adds up over a long table.
QDate parseDate(const QString &text)
{
    // The fast path needs only the two dashes and at least 10 characters, so a stored date-time's
    // date part is read directly; anything after the tenth character is ignored here.
    if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-')
        return QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    return QDate::fromString(text.left(10), DateForm);
}

QTime parseTime(const QString &text)
{
    // The fast path matches only the exact 12-character stored form; shorter texts such as "08:30"
    // go through the three patterns below, longest first.
    if (text.size() == 12 && text.at(2) == u':' && text.at(5) == u':' && text.at(8) == u'.') {
        const int h = digits(text, 0, 2), m = digits(text, 3, 2), s = digits(text, 6, 2),
                  ms = digits(text, 9, 3);
        // A non-digit makes digits() return -1, which QTime::isValid rejects, so the result is an
        // invalid time rather than a wrong one.
        return QTime::isValid(h, m, s, ms) ? QTime(h, m, s, ms) : QTime();
    }
    for (const QString &form : { TimeForm, QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm") }) {
        const QTime time = QTime::fromString(text, form);
        if (time.isValid())
            return time;
    }
    return {};
}

QDateTime parseDateTime(const QString &text)
{
    const QDate date = parseDate(text);
    if (!date.isValid())
        return {};
    // A date with no time part counts as midnight; otherwise the time starts at index 11, skipping
    // the separator at index 10, so "… 08:30:00.000" reads the time "08:30:00.000".
    if (text.size() <= 10)
        return date.startOfDay();
    const QTime time = parseTime(text.mid(11));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

bool isEmpty(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

QString FieldDefinition::sqlType() const
{
    // Only Real is numeric in the file; dates and times are stored as text in fixed forms.
    return kind == FieldKind::Real ? QStringLiteral("REAL") : QStringLiteral("TEXT");
}

QVariant FieldDefinition::toStored(const QVariant &value) const
{
    // Null and invalid inputs both give a null variant, which is what the file receives for an
    // empty field.
    if (isEmpty(value))
        return {};
    const int type = value.metaType().id();
    switch (kind) {
    case FieldKind::Date: {
        QDate date;
        if (type == QMetaType::QDate)
            date = value.toDate();
        else if (type == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else
            date = parseDate(value.toString());
        // An unparsable text or an invalid date is stored as null rather than as the text that was
        // given.
        return date.isValid() ? QVariant(date.toString(DateForm)) : QVariant();
    }
    case FieldKind::Time: {
        QTime time;
        if (type == QMetaType::QTime)
            time = value.toTime();
        else if (type == QMetaType::QDateTime)
            time = value.toDateTime().time();
        else
            time = parseTime(value.toString());
        return time.isValid() ? QVariant(time.toString(TimeForm)) : QVariant();
    }
    case FieldKind::DateTime: {
        QDateTime dateTime;
        if (type == QMetaType::QDateTime)
            dateTime = value.toDateTime();
        else if (type == QMetaType::QDate)
            dateTime = value.toDate().startOfDay();
        else
            dateTime = parseDateTime(value.toString());
        return dateTime.isValid() ? QVariant(dateTime.toString(DateTimeForm)) : QVariant();
    }
    case FieldKind::Real: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case FieldKind::Text:
    case FieldKind::Memo:
        return value.toString();
    }
    return {};
}

QVariant FieldDefinition::fromStored(const QVariant &stored) const
{
    // A null stored value becomes an empty text, which each parser below turns into an invalid
    // value of its kind.
    const QString text = isEmpty(stored) ? QString() : stored.toString();
    switch (kind) {
    case FieldKind::Date:
        return parseDate(text);
    case FieldKind::Time:
        return parseTime(text);
    case FieldKind::DateTime:
        return parseDateTime(text);
    case FieldKind::Real:
        // An empty stored number reads back as 0.0, so an empty amount and a zero amount look the
        // same.
        return isEmpty(stored) ? 0.0 : stored.toDouble();
    case FieldKind::Text:
    case FieldKind::Memo:
        return text;
    }
    return {};
}

int TableDefinition::fieldIndex(const QString &fieldName) const
{
    // A linear search by exact name, since each table has only a few fields.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name == fieldName)
            return i;
    }
    return -1;
}

QStringList TableDefinition::fieldNames() const
{
    QStringList names;
    for (const FieldDefinition &field : fields)
        names.append(field.name);
    return names;
}

QString TableDefinition::quotedFieldList() const
{
    QStringList quoted;
    for (const FieldDefinition &field : fields)
        quoted.append(quotedName(field.name));
    return quoted.join(QStringLiteral(", "));
}

const TableDefinition &TableDefinition::plans()
{
    // A function-local static, built on the first call; the field order here is the column order
    // used by quotedFieldList().
    static const TableDefinition table { QStringLiteral("计划表"),
        {
            { QStringLiteral("日期"), FieldKind::Date },
            { QStringLiteral("时间"), FieldKind::Time },
            { QStringLiteral("类型"), FieldKind::Text },
            { QStringLiteral("执行方式"), FieldKind::Text },
            { QStringLiteral("名称"), FieldKind::Text },
            { QStringLiteral("说明"), FieldKind::Memo },
            { QStringLiteral("状态"), FieldKind::Text },
            { QStringLiteral("文件"), FieldKind::Text },
        } };
    return table;
}

const TableDefinition &TableDefinition::notes()
{
    static const TableDefinition table { QStringLiteral("记事表"),
        {
            { QStringLiteral("日期时间"), FieldKind::DateTime },
            { QStringLiteral("标题"), FieldKind::Text },
            { QStringLiteral("内容"), FieldKind::Memo },
        } };
    return table;
}

const TableDefinition &TableDefinition::ledger()
{
    static const TableDefinition table { QStringLiteral("理财表"),
        {
            { QStringLiteral("日期时间"), FieldKind::DateTime },
            { QStringLiteral("收支类别"), FieldKind::Text },
            { QStringLiteral("金额"), FieldKind::Real },
            { QStringLiteral("备注"), FieldKind::Memo },
        } };
    return table;
}

const QVector<const TableDefinition *> &TableDefinition::all()
{
    // The three tables in a fixed order; building this list also builds each definition.
    static const QVector<const TableDefinition *> tables { &plans(), &notes(), &ledger() };
    return tables;
}

QString quotedName(const QString &name)
{
    // Wraps the name in double quotes, SQL's quoting for identifiers, so names that are not plain
    // ASCII can be used in statements.
    return QLatin1Char('"') % name % QLatin1Char('"');
}

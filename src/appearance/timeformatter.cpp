#include "appearance/timeformatter.h"

namespace {

char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

void appendNumber(QString &out, int value, int digits)
{
    char16_t reversed[12];
    int length = 0;
    unsigned v = value < 0 ? unsigned(-value) : unsigned(value);
    do {
        reversed[length++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int pad = length; pad < digits; ++pad)
        out += QLatin1Char('0');
    while (length > 0)
        out += QChar(reversed[--length]);
}

// Index just past the quoted text that starts at `open` (the quote itself); an unclosed quote runs to the
// end.
qsizetype skipQuoted(QStringView pattern, qsizetype open)
{
    qsizetype i = open + 1;
    while (i < pattern.size() && pattern[i] != pattern[open])
        ++i;
    return i < pattern.size() ? i + 1 : i;
}

bool startsAmPm(QStringView text)
{
    return text.startsWith(u"am/pm", Qt::CaseInsensitive) || text.startsWith(u"a/p", Qt::CaseInsensitive)
        || text.startsWith(u"ampm", Qt::CaseInsensitive);
}

bool hasAmPm(QStringView pattern)
{
    qsizetype i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i].unicode();
        if (c == u'\'' || c == u'"') {
            i = skipQuoted(pattern, i);
            continue;
        }
        if ((c == u'a' || c == u'A') && startsAmPm(pattern.mid(i)))
            return true;
        ++i;
    }
    return false;
}

// Literal text of a locale form, quoted so none of it is read as a specifier. A double quote cannot stand
// inside double quotes, so it goes into single quotes of its own.
void appendQuoted(QString &out, QStringView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('"')) {
            out += QLatin1String("'\"'");
            ++i;
            continue;
        }
        out += QLatin1Char('"');
        while (i < text.size() && text[i] != QLatin1Char('"'))
            out += text[i++];
        out += QLatin1Char('"');
    }
}

// Reads one quoted section of a QLocale format starting at the quote at `i`; '' stands for a quote.
qsizetype readQtQuoted(const QString &format, qsizetype i, QString &literal)
{
    ++i;
    if (i < format.size() && format[i] == QLatin1Char('\'')) {
        literal += QLatin1Char('\'');
        return i + 1;
    }
    while (i < format.size()) {
        if (format[i] == QLatin1Char('\'')) {
            if (i + 1 < format.size() && format[i + 1] == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                i += 2;
                continue;
            }
            return i + 1;
        }
        literal += format[i++];
    }
    return i;
}

// Rewrites a QLocale date or time format into the pattern language. Qt's M is the month (m here), its m the
// minute (n here, which never depends on what precedes it), its AP the locale's AM/PM texts (ampm here).
// The time zone (t) is dropped together with the space that sets it off.
QString patternFromQt(const QString &format)
{
    QString out;
    QString literal;
    bool dropSpaces = false;
    const auto flush = [&] {
        appendQuoted(out, literal);
        literal.clear();
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            i = readQtQuoted(format, i, literal);
            dropSpaces = false;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        switch (c.unicode()) {
        case u'd':
            flush();
            out += QString(qMin<qsizetype>(run, 4), QLatin1Char('d'));
            break;
        case u'M':
            flush();
            out += QString(qMin<qsizetype>(run, 4), QLatin1Char('m'));
            break;
        case u'y':
            flush();
            out += run >= 3 ? QLatin1String("yyyy") : QLatin1String("yy");
            break;
        case u'h':
        case u'H':
            flush();
            out += run >= 2 ? QLatin1String("hh") : QLatin1String("h");
            break;
        case u'm':
            flush();
            out += run >= 2 ? QLatin1String("nn") : QLatin1String("n");
            break;
        case u's':
            flush();
            out += run >= 2 ? QLatin1String("ss") : QLatin1String("s");
            break;
        case u'z':
            flush();
            out += run >= 3 ? QLatin1String("zzz") : QLatin1String("z");
            break;
        case u'A':
        case u'a':
            flush();
            out += QLatin1String("ampm");
            run = (i + 1 < format.size()
                      && (format[i + 1] == QLatin1Char('P') || format[i + 1] == QLatin1Char('p')))
                ? 2
                : 1;
            break;
        case u't':
            if (!literal.isEmpty() && literal.back().isSpace()) {
                while (!literal.isEmpty() && literal.back().isSpace())
                    literal.chop(1);
            } else {
                dropSpaces = true;
            }
            i += run;
            continue;
        default:
            if (dropSpaces && c.isSpace())
                break;
            literal += QString(run, c);
        }
        dropSpaces = false;
        i += run;
    }
    flush();
    return out;
}

// The first text standing between two fields of a QLocale format, e.g. "/" in "M/d/yy".
QString separatorOf(const QString &format, QLatin1String fieldLetters, QLatin1String fallback)
{
    bool afterField = false;
    QString between;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            i = readQtQuoted(format, i, between);
            continue;
        }
        if (fieldLetters.contains(c)) {
            const QString trimmed = between.trimmed();
            if (afterField && !trimmed.isEmpty())
                return trimmed;
            afterField = true;
            between.clear();
        } else {
            between += c;
        }
        ++i;
    }
    return fallback;
}

} // namespace

TimeFormatter::TimeFormatter(const QLocale &locale)
    : m_locale(locale)
    , m_shortDateForm(patternFromQt(locale.dateFormat(QLocale::ShortFormat)))
    , m_longDateForm(patternFromQt(locale.dateFormat(QLocale::LongFormat)))
    , m_shortTimeForm(patternFromQt(locale.timeFormat(QLocale::ShortFormat)))
    , m_longTimeForm(patternFromQt(locale.timeFormat(QLocale::LongFormat)))
    , m_dateSeparator(
          separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1String("dMy"), QLatin1String("/")))
    , m_timeSeparator(separatorOf(
          locale.timeFormat(QLocale::ShortFormat), QLatin1String("hHmsAaPpt"), QLatin1String(":")))
    , m_amText(locale.amText())
    , m_pmText(locale.pmText())
{
    // Names are looked up once: format() runs every second.
    for (int month = 1; month <= 12; ++month) {
        m_shortMonthNames[month - 1] = locale.monthName(month, QLocale::ShortFormat);
        m_longMonthNames[month - 1] = locale.monthName(month, QLocale::LongFormat);
    }
    for (int day = 1; day <= 7; ++day) {
        m_shortDayNames[day - 1] = locale.dayName(day, QLocale::ShortFormat);
        m_longDayNames[day - 1] = locale.dayName(day, QLocale::LongFormat);
    }
}

QString TimeFormatter::format(const QString &pattern, const QDateTime &time) const
{
    if (!time.isValid())
        return QString();
    QString out;
    out.reserve(qMax<qsizetype>(32, pattern.size() * 2));
    append(out, pattern.isEmpty() ? QStringView(u"c") : QStringView(pattern), time.date(), time.time(), 0);
    return out;
}

// One pass over the pattern. The only look-ahead is the check for an am/pm specifier at the first hour.
void TimeFormatter::append(
    QString &out, QStringView pattern, const QDate &date, const QTime &time, int level) const
{
    // The whole forms are patterns themselves, expanded one level deep only, so they can never recurse.
    const bool formsAllowed = level == 0;
    const qsizetype n = pattern.size();
    char16_t lastLetter = u' ';
    bool twelveHour = false;
    bool lookedAhead = false;
    qsizetype i = 0;
    while (i < n) {
        const char16_t starter = pattern[i].unicode();
        ++i;
        char16_t token = asciiUpper(starter);
        if (token >= u'A' && token <= u'Z') {
            // Any letter in between, even a literal one, breaks the hour-minute pairing; other characters
            // (separators, quoted text, CJK) do not, so "h时m分" reads as hour and minute.
            if (token == u'M' && lastLetter == u'H')
                token = u'N';
            lastLetter = token;
        }
        // A run of the same letter, in either case, is one specifier.
        const auto takeRun = [&] {
            int count = 1;
            while (i < n && asciiUpper(pattern[i].unicode()) == asciiUpper(starter)) {
                ++i;
                ++count;
            }
            return count;
        };

        switch (token) {
        case u'Y':
            if (takeRun() <= 2)
                appendNumber(out, date.year() % 100, 2);
            else
                appendNumber(out, date.year(), 4);
            break;
        case u'M': {
            const int count = takeRun();
            if (count <= 2)
                appendNumber(out, date.month(), count);
            else if (count == 3)
                out += m_shortMonthNames[date.month() - 1];
            else
                out += m_longMonthNames[date.month() - 1];
            break;
        }
        case u'D': {
            const int count = takeRun();
            if (count <= 2)
                appendNumber(out, date.day(), count);
            else if (count == 3)
                out += m_shortDayNames[date.dayOfWeek() - 1];
            else if (count == 4)
                out += m_longDayNames[date.dayOfWeek() - 1];
            else if (formsAllowed)
                append(out, count == 5 ? m_shortDateForm : m_longDateForm, date, time, level + 1);
            break;
        }
        case u'H': {
            const int count = takeRun();
            if (!lookedAhead) {
                twelveHour = twelveHour || hasAmPm(pattern.mid(i));
                lookedAhead = true;
            }
            int hour = time.hour();
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            appendNumber(out, hour, qMin(count, 2));
            break;
        }
        case u'N':
            appendNumber(out, time.minute(), qMin(takeRun(), 2));
            break;
        case u'S':
            appendNumber(out, time.second(), qMin(takeRun(), 2));
            break;
        case u'Z':
            appendNumber(out, time.msec(), qMin(takeRun(), 3));
            break;
        case u'T': {
            const int count = takeRun();
            if (formsAllowed)
                append(out, count == 1 ? m_shortTimeForm : m_longTimeForm, date, time, level + 1);
            break;
        }
        case u'A': {
            // am/pm and a/p print the letters as the pattern spells them, so their case follows the pattern.
            const QStringView here = pattern.mid(i - 1);
            const bool pm = time.hour() >= 12;
            if (here.startsWith(u"am/pm", Qt::CaseInsensitive)) {
                out += here.mid(pm ? 3 : 0, 2);
                i += 4;
                twelveHour = true;
            } else if (here.startsWith(u"a/p", Qt::CaseInsensitive)) {
                out += here.mid(pm ? 2 : 0, 1);
                i += 2;
                twelveHour = true;
            } else if (here.startsWith(u"ampm", Qt::CaseInsensitive)) {
                out += pm ? m_pmText : m_amText;
                i += 3;
                twelveHour = true;
            } else {
                out += QChar(starter);
            }
            break;
        }
        case u'C':
            takeRun();
            if (formsAllowed) {
                append(out, m_shortDateForm, date, time, level + 1);
                if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
                    out += QLatin1Char(' ');
                    append(out, m_longTimeForm, date, time, level + 1);
                }
            }
            break;
        case u'/':
            out += m_dateSeparator;
            break;
        case u':':
            out += m_timeSeparator;
            break;
        case u'\'':
        case u'"': {
            const qsizetype start = i;
            while (i < n && pattern[i].unicode() != starter)
                ++i;
            out += pattern.mid(start, i - start);
            if (i < n)
                ++i;
            break;
        }
        default:
            out += QChar(starter);
        }
    }
}

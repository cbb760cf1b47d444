/*
 * Tests TimeFormatter, which turns a pattern of letter codes into text for a QDateTime under a
 * given QLocale. One data table drives format() through date and time codes, how long runs of a
 * letter clamp, when m means minute rather than month, case insensitivity, am/pm markers, the
 * whole form c and the empty pattern, quoting, and locale separators. Two further tests cover the
 * C locale's whole forms and an invalid QDateTime.
 */
#include "appearance/timeformatter.h"

#include <QTest>

namespace {

// Single-digit hour, minute, second and day make padding visible (9 vs 09), and day 7 differs from
// month 3 so swapped fields show.
const QDateTime morning(QDate(2026, 3, 7), QTime(9, 5, 3, 45)); // a Saturday
// An evening hour tells 24-hour output (21) from 12-hour (9), and 500 ms is already three digits.
const QDateTime evening(QDate(2026, 11, 29), QTime(21, 45, 30, 500)); // a Sunday
const QDateTime midnight(QDate(2026, 3, 7), QTime(0, 0));
const QDateTime noon(QDate(2026, 3, 7), QTime(12, 0));
// One millisecond past midnight, to check that c still leaves out the time.
const QDateTime justAfterMidnight(QDate(2026, 3, 7), QTime(0, 0, 0, 1));

} // namespace

class TestTimeFormatter : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void cLocaleWholeForms();
    void invalidTimeGivesEmptyText();
};

void TestTimeFormatter::format_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");

    const QString en = QStringLiteral("en_US");
    const QString zh = QStringLiteral("zh_CN");
    // Patterns and expected texts go through fromUtf8 so the CJK rows keep their characters.
    const auto row = [](const char *name, const QString &locale, const char *pattern, const QDateTime &time,
                         const char *expected) {
        QTest::newRow(name) << locale << QString::fromUtf8(pattern) << time << QString::fromUtf8(expected);
    };

    // The date
    row("d", en, "d", morning, "7");
    row("dd", en, "dd", morning, "07");
    row("ddd", en, "ddd", morning, "Sat");
    row("dddd", en, "dddd", evening, "Sunday");
    // ddddd is the locale's short date and dddddd its long date; the C locale rows below show
    // these change with the locale.
    row("ddddd short date", en, "ddddd", morning, "3/7/26");
    row("dddddd long date", en, "dddddd", morning, "Saturday, March 7, 2026");
    row("more d than six is the long date", en, "ddddddd", morning, "Saturday, March 7, 2026");
    row("m", en, "m", morning, "3");
    row("mm", en, "mm", morning, "03");
    row("mmm", en, "mmm", evening, "Nov");
    row("mmmm", en, "mmmm", evening, "November");
    row("more m than four is the long name", en, "mmmmm", evening, "November");
    // y and yy both give two digits; three or more give four, so yyy and yyyy agree.
    row("y is two digits", en, "y", morning, "26");
    row("yy", en, "yy", morning, "26");
    row("yyy is four digits", en, "yyy", morning, "2026");
    row("yyyy", en, "yyyy", morning, "2026");
    row("date separator", en, "yyyy/mm/dd", morning, "2026/03/07");

    // The time
    row("h", en, "h", morning, "9");
    row("hh", en, "hh", morning, "09");
    row("hh evening is 24-hour", en, "hh", evening, "21");
    // hhh, nnn and zzzz show that runs longer than the longest code clamp to it rather than
    // printing extra text.
    row("hhh is two digits", en, "hhh", morning, "09");
    row("n", en, "n", morning, "5");
    row("nn", en, "nn", morning, "05");
    row("nnn is two digits", en, "nnn", morning, "05");
    row("s", en, "s", morning, "3");
    row("ss", en, "ss", morning, "03");
    // z and zz print the milliseconds unpadded (45), zzz and longer pad to three digits (045).
    row("z", en, "z", morning, "45");
    row("zz", en, "zz", morning, "45");
    row("zzz", en, "zzz", morning, "045");
    row("zzzz is three digits", en, "zzzz", evening, "500");
    row("t short time", en, "t", evening, "9:45 PM");
    row("tt long time", en, "tt", evening, "9:45:30 PM");
    row("ttt is the long time", en, "ttt", morning, "9:05:03 AM");
    row("hh:nn", en, "hh:nn", morning, "09:05");
    // mm right after an hour code is the minute, so this matches hh:nn.
    row("hh:mm", en, "hh:mm", morning, "09:05");
    row("hh:mm:ss", en, "hh:mm:ss", evening, "21:45:30");
    row("hh:mm:ss.zzz", en, "hh:mm:ss.zzz", morning, "09:05:03.045");

    // m after an hour is the minute
    row("h:m", en, "h:m", morning, "9:5");
    row("m after h through a quote", en, "h'h'mm", morning, "9h05");
    row("m after h through CJK text", en, "h时m分", morning, "9时5分");
    // Once nn has written the minute, a following mm is the month (03); a letter such as x or a
    // day code between also breaks the pairing, but quoted or CJK text does not.
    row("mm after the minute is the month", en, "hh:nn mm", morning, "09:05 03");
    row("a literal letter breaks the pairing", en, "hh x mm", morning, "09 x 03");
    row("m before h is the month", en, "mm/dd hh", morning, "03/07 09");
    // Even three m after an hour give a two-digit minute, not a month name.
    row("mmm after h is still the minute", en, "hh:mmm", morning, "09:05");
    row("a day between breaks the pairing", en, "hh dd mm", morning, "09 07 03");

    // Case does not matter
    row("upper-case time", en, "HH:NN:SS", morning, "09:05:03");
    row("upper-case minute after hour", en, "HH:MM", morning, "09:05");
    row("upper-case date", en, "YYYY-MM-DD", morning, "2026-03-07");
    row("mixed-case run", en, "Dd.mM.yY", morning, "07.03.26");
    row("upper-case names", en, "DDDD MMMM", morning, "Saturday March");

    // The 12-hour clock
    row("am/pm morning", en, "am/pm", morning, "am");
    row("am/pm evening", en, "am/pm", evening, "pm");
    row("AM/PM keeps the case", en, "AM/PM", evening, "PM");
    // In the morning the first half of the marker is printed exactly as written.
    row("Am/pM keeps the case", en, "Am/pM", morning, "Am");
    row("a/p", en, "a/p", morning, "a");
    row("A/P evening", en, "A/P", evening, "P");
    // ampm uses the locale's own marker text, which is why the zh row gives different text, while
    // a/p and am/pm print as written.
    row("ampm", en, "ampm", evening, "PM");
    row("hh:nn am/pm", en, "hh:nn am/pm", evening, "09:45 pm");
    row("h:nn:ss a/p", en, "h:nn:ss a/p", evening, "9:45:30 p");
    // On the 12-hour clock both midnight and noon show as 12; on the 24-hour clock midnight is 00.
    row("midnight is 12 am", en, "h am/pm", midnight, "12 am");
    row("noon is 12 pm", en, "h am/pm", noon, "12 pm");
    row("noon 24-hour", en, "hh", noon, "12");
    row("midnight 24-hour", en, "hh", midnight, "00");
    row("am/pm before the hour", en, "am/pm hh", evening, "pm 09");
    row("ampm far after the hour", en, "hh:nn dddd ampm", evening, "09:45 Sunday PM");
    // Quoted am/pm is plain text, so the hour stays 24-hour (21); a lone a is not a marker either.
    row("quoted am/pm is text", en, "hh 'am/pm'", evening, "21 am/pm");
    row("lone a is text", en, "hh a", evening, "21 a");

    // Whole forms
    row("c", en, "c", morning, "3/7/26 9:05:03 AM");
    row("c at midnight leaves out the time", en, "c", midnight, "3/7/26");
    row("c with milliseconds past midnight", en, "c", justAfterMidnight, "3/7/26");
    // Repeated c collapses to one; an empty pattern behaves as c.
    row("cc is one c", en, "cc", noon, "3/7/26 12:00:00 PM");
    row("empty pattern is c", en, "", evening, "11/29/26 9:45:30 PM");
    row("empty pattern at midnight", en, "", midnight, "3/7/26");
    row("forms in a pattern", en, "dddd, t", morning, "Saturday, 9:05 AM");

    // Quotes and other characters
    row("single quotes", en, "'dd' dd", morning, "dd 07");
    row("double quotes", en, "\"hh\"hh", morning, "hh09");
    row("quote of the other kind inside", en, "'say \"hi\"'", morning, "say \"hi\"");
    // A pair of quotes with nothing between them yields nothing, and an unclosed quote makes the
    // rest of the pattern literal.
    row("two quotes make nothing", en, "hh''nn", morning, "0905");
    row("unclosed quote runs to the end", en, "hh 'at nn", morning, "09 at nn");
    row("other characters", en, "[dd] {hh} #1 - ok!", morning, "[07] {09} #1 - ok!");

    // Chinese
    row("zh c", zh, "c", morning, "2026/3/7 09:05:03");
    row("zh c at midnight", zh, "c", midnight, "2026/3/7");
    row("zh empty pattern", zh, "", evening, "2026/11/29 21:45:30");
    row("zh long date", zh, "dddddd", morning, "2026年3月7日星期六");
    row("zh day names", zh, "ddd dddd", evening, "周日 星期日");
    row("zh month names", zh, "mmm mmmm", morning, "3月 三月");
    row("zh ampm", zh, "ampm hh:nn", evening, "下午 09:45");
    // Written AM/PM keeps its case under zh while ampm above took the locale's text.
    row("zh am/pm stays as written", zh, "hh:nn AM/PM", evening, "09:45 PM");
    row("zh t", zh, "t", evening, "21:45");
    row("zh tt", zh, "tt", evening, "21:45:30");
    row("zh text between", zh, "yyyy年m月d日 hh时mm分", morning, "2026年3月7日 09时05分");

    // Other separators
    row("de date separator", QStringLiteral("de_DE"), "dd/mm/yyyy", morning, "07.03.2026");
    row("de short date", QStringLiteral("de_DE"), "ddddd", morning, "07.03.26");
    row("fi time separator", QStringLiteral("fi_FI"), "hh:nn:ss", morning, "09.05.03");
}

void TestTimeFormatter::format()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);

    // A fresh formatter per row, built from the locale name in the table.
    const TimeFormatter formatter { QLocale(locale) };
    QCOMPARE(formatter.format(pattern, time), expected);
}

void TestTimeFormatter::cLocaleWholeForms()
{
    const TimeFormatter formatter { QLocale::c() };
    // With the C locale the empty pattern still means c, here date, then time, both in the C
    // locale's forms.
    QCOMPARE(formatter.format(QString(), morning), QStringLiteral("7 Mar 2026 09:05:03"));
    QCOMPARE(formatter.format(QStringLiteral("ddddd|dddddd|t|tt"), evening),
        QStringLiteral("29 Nov 2026|Sunday, 29 November 2026|21:45:30|21:45:30"));
    // The C locale's date forms have no separator to learn from.
    QCOMPARE(formatter.format(QStringLiteral("dd/mm hh:nn"), morning), QStringLiteral("07/03 09:05"));
}

void TestTimeFormatter::invalidTimeGivesEmptyText()
{
    const TimeFormatter formatter { QLocale::c() };
    // A default QDateTime is invalid, and the result is compared with an empty QString even though
    // the pattern has codes.
    QCOMPARE(formatter.format(QStringLiteral("hh:nn"), QDateTime()), QString());
}

QTEST_GUILESS_MAIN(TestTimeFormatter)
#include "tst_timeformatter.moc"

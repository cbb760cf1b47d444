#include "platform/xdgautostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Characters that the Desktop Entry rules only allow in a quoted argument.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// The argument rules: quoting when reserved characters occur, and a literal '%' doubled so it is not
// taken for a field code.
QString quoteArgument(const QString &argument)
{
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument) {
        if (isReserved(c)) {
            needsQuotes = true;
            break;
        }
    }
    QString quoted;
    quoted.reserve(argument.size() + 8);
    if (needsQuotes)
        quoted += QLatin1Char('"');
    for (QChar c : argument) {
        if (needsQuotes
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                || c == QLatin1Char('\\')))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    if (needsQuotes)
        quoted += QLatin1Char('"');
    return quoted;
}

// The string-value rules of the desktop file, applied to the whole value after quoting: readers undo them
// first, so every backslash of the quoted argument has to be doubled once more.
QString escapeStringValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString XdgAutostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/autostart/Tarrowin.desktop");
}

QString XdgAutostart::execValue(const QString &executablePath)
{
    return escapeStringValue(quoteArgument(executablePath));
}

bool XdgAutostart::exists() const
{
    return QFileInfo::exists(entryPath());
}

bool XdgAutostart::write(const QString &executablePath)
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;

    const QString entry = QLatin1String("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Morvane\n"
                                        "Exec=")
        + execValue(executablePath)
        // A program removed since is skipped at login instead of failing there each time.
        + QLatin1String("\nTryExec=") + escapeStringValue(executablePath) + QLatin1Char('\n');

    // A half-written entry could start something else at the next login, so it is replaced in one step.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toUtf8());
    return file.commit();
}

bool XdgAutostart::remove()
{
    const QString path = entryPath();
    return QFile::remove(path) || !QFileInfo::exists(path);
}

/*
 * Turns a name into one action by trying, in order, an absolute executable path, any existing
 * file, an address with a scheme of two or more letters, and a bare program name found on PATH.
 * open() then carries out that decision through the desktop's opener or a detached process.
 */
#include "platform/desktopfileopener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

DesktopFileOpener::Decision DesktopFileOpener::decide(const QString &name)
{
    Decision decision;
    if (name.trimmed().isEmpty())
        return decision;
    const QFileInfo file(name);
    if (file.isAbsolute() && file.isFile() && file.isExecutable()) {
        decision.action = Action::Start;
        decision.program = file.absoluteFilePath();
        return decision;
    }
    // A relative name that exists resolves against the current directory, so "notes.txt" opens the
    // file there.
    if (file.exists()) {
        decision.action = Action::OpenUrl;
        decision.url = QUrl::fromLocalFile(file.absoluteFilePath());
        return decision;
    }
    // An address needs a scheme of more than one letter, so a drive-letter path is not one.
    const QUrl url(name, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1 && !url.isRelative()) {
        decision.action = Action::OpenUrl;
        decision.url = url;
        return decision;
    }
    // A name with a slash is a path that did not exist, so PATH is not searched for it.
    if (!name.contains(QLatin1Char('/'))) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) {
            decision.action = Action::Start;
            decision.program = program;
        }
    }
    return decision;
}

bool DesktopFileOpener::open(const QString &name)
{
    const Decision decision = decide(name);
    switch (decision.action) {
    case Action::OpenUrl:
        return QDesktopServices::openUrl(decision.url);
    case Action::Start:
        return QProcess::startDetached(decision.program, {}, QDir::homePath());
    case Action::Nothing:
        break;
    }
    return false;
}

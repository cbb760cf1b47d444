#include "shell/commandline.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

namespace {

const int ExitUsage = 2;

// The options QGuiApplication, QApplication and the X11 platform take out of the command line.
bool isQtOption(const QString &name)
{
    static const QStringList names { QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("qmljsdebugger"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("icon"), QStringLiteral("qwindowtitle"), QStringLiteral("title"),
        QStringLiteral("reverse"), QStringLiteral("session"), QStringLiteral("display"),
        QStringLiteral("name"), QStringLiteral("style"), QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"), QStringLiteral("nograb"), QStringLiteral("dograb"),
        QStringLiteral("visual"), QStringLiteral("ncols"), QStringLiteral("cmap"), QStringLiteral("sync") };
    return names.contains(name);
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments)) {
        m_outcome = Outcome::Error;
        const QStringList unknown = parser.unknownOptionNames();
        const auto ours = std::find_if_not(unknown.cbegin(), unknown.cend(), isQtOption);
        m_mayHoldQtOptions = !unknown.isEmpty() && ours == unknown.cend();
        if (unknown.isEmpty())
            m_error = parser.errorText();
        else
            m_error
                = QStringLiteral("未知选项: %1").arg(ours == unknown.cend() ? unknown.constFirst() : *ours);
    } else if (!parser.positionalArguments().isEmpty()) {
        m_outcome = Outcome::Error;
        m_error = QStringLiteral("多余的参数: %1").arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(help)) {
        m_outcome = Outcome::Help;
    } else if (parser.isSet(version)) {
        m_outcome = Outcome::Version;
    }
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "用法: tarrowin [选项]\n"
        "Morvane 桌面时钟: 置顶显示时间, 整点报时, 可换外观, 附带日历、计划、记事和理财工具。\n"
        "\n"
        "选项:\n"
        "  -h, --help     显示本帮助并退出\n"
        "  -v, --version  显示版本信息并退出\n");
}

QString CommandLine::version()
{
    return QStringLiteral("tarrowin %1\nMorvane (DELVOR 3.0 特别版) 桌面时钟\n")
        .arg(QStringLiteral(TARROWIN_VERSION));
}

int CommandLine::finish() const
{
    switch (m_outcome) {
    case Outcome::Run:
        return -1;
    case Outcome::Help:
        print(stdout, usage());
        return 0;
    case Outcome::Version:
        print(stdout, version());
        return 0;
    case Outcome::Error:
        print(stderr, QStringLiteral("tarrowin: %1\n\n").arg(m_error) + usage());
        return ExitUsage;
    }
    return ExitUsage;
}

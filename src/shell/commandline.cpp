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
    const QCommandLineOption exportPlans(QStringLiteral("export-plans"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption importPlans(QStringLiteral("import-plans"), QString(), QStringLiteral("FILE"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(exportPlans);
    parser.addOption(importPlans);
    if (!parser.parse(arguments)) {
        m_outcome = Outcome::Error;
        const QStringList unknown = parser.unknownOptionNames();
        const auto ours = std::find_if_not(unknown.cbegin(), unknown.cend(), isQtOption);
        m_mayHoldQtOptions = !unknown.isEmpty() && ours == unknown.cend();
        const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
        if (unknown.isEmpty()
            && (last == QLatin1String("--export-plans") || last == QLatin1String("--import-plans")))
            m_error = QStringLiteral("%1 后面要跟一个文件名").arg(last);
        else if (unknown.isEmpty())
            m_error = parser.errorText();
        else
            m_error
                = QStringLiteral("未知选项: %1").arg(ours == unknown.cend() ? unknown.constFirst() : *ours);
    } else if (!parser.positionalArguments().isEmpty()) {
        m_outcome = Outcome::Error;
        m_error = QStringLiteral("多余的参数: %1").arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(exportPlans) && parser.isSet(importPlans)) {
        m_outcome = Outcome::Error;
        m_error = QStringLiteral("--export-plans 和 --import-plans 不能同时使用");
    } else if (parser.isSet(exportPlans) || parser.isSet(importPlans)) {
        const bool exporting = parser.isSet(exportPlans);
        const QStringList files = parser.values(exporting ? exportPlans : importPlans);
        m_outcome = exporting ? Outcome::ExportPlans : Outcome::ImportPlans;
        m_planFile = files.constLast();
        if (files.size() > 1 || m_planFile.isEmpty()) {
            m_outcome = Outcome::Error;
            m_error = QStringLiteral("--%1 只接受一个文件名")
                          .arg(exporting ? QStringLiteral("export-plans") : QStringLiteral("import-plans"));
        }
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
        "  -v, --version  显示版本信息并退出\n"
        "  --export-plans 文件\n"
        "                 把全部计划导出为 iCalendar 文件（“-”为标准输出）并退出\n"
        "  --import-plans 文件\n"
        "                 导入 iCalendar 文件中的计划，报告新增、更新和跳过的数目并退出\n"
        "\n"
        "导出和导入不需要显示器。退出码: 0 成功，1 文件不能读取、不是日历或不能写入（计划没有改动），2 "
        "用法错误。\n");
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
    case Outcome::ExportPlans:
    case Outcome::ImportPlans:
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

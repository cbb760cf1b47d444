/*
 * Parses the program's arguments once into a single Outcome plus the values that outcome needs.
 * The constructor tries its cases in a fixed priority: a parse failure, then --sync-account, a
 * stray --allow-http, extra positional arguments, both plan options together, one plan option,
 * --sync-now, --help, --version, and otherwise Run. finish() then prints the help, version or
 * error-plus-usage text and returns the exit status, or -1 when the caller must do the work.
 */
#include "shell/commandline.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

namespace {

// Usage errors exit with 2, matching the exit codes the usage text lists.
const int ExitUsage = 2;

// The options QGuiApplication, QApplication and the X11 platform take out of the command line.
bool isQtOption(const QString &name)
{
    // Names are kept without dashes, because the parser reports unknown options that way.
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
    // Text is converted to the locale's encoding for the terminal and flushed at once, since
    // finish() is followed directly by the program's exit.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // With this mode "-platform xcb" yields the unknown name "platform" rather than a run of
    // single letters, so isQtOption can match Qt's single-dash options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    const QCommandLineOption exportPlans(QStringLiteral("export-plans"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption importPlans(QStringLiteral("import-plans"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption syncAccount(QStringLiteral("sync-account"), QString(), QStringLiteral("URL"));
    const QCommandLineOption syncNow(QStringLiteral("sync-now"));
    const QCommandLineOption allowHttp(QStringLiteral("allow-http"));
    parser.addOption(syncAccount);
    parser.addOption(syncNow);
    parser.addOption(allowHttp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(exportPlans);
    parser.addOption(importPlans);
    if (!parser.parse(arguments)) {
        m_outcome = Outcome::Error;
        const QStringList unknown = parser.unknownOptionNames();
        const auto ours = std::find_if_not(unknown.cbegin(), unknown.cend(), isQtOption);
        // Set only when there is at least one unknown name and all of them are Qt's. For example,
        // "-style fusion" leaves only "style", so main reads the line again once the application
        // object has removed it.
        m_mayHoldQtOptions = !unknown.isEmpty() && ours == unknown.cend();
        // A value-taking option given last fails with no unknown names, which lets "tarrowin
        // --export-plans" get its own message. Checking size() > 1 keeps the program name alone
        // from being taken for it.
        const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
        if (unknown.isEmpty()
            && (last == QLatin1String("--export-plans") || last == QLatin1String("--import-plans")))
            m_error = QStringLiteral("%1 后面要跟一个文件名").arg(last);
        else if (unknown.isEmpty() && last == QLatin1String("--sync-account"))
            m_error = QStringLiteral("--sync-account 后面要跟地址和用户名");
        else if (unknown.isEmpty())
            m_error = parser.errorText();
        else
            m_error
                = QStringLiteral("未知选项: %1").arg(ours == unknown.cend() ? unknown.constFirst() : *ours);
    } else if (parser.isSet(syncAccount)) {
        // This branch comes before the positional check, so the user name after the address is not
        // rejected as an extra argument.
        readSyncAccount(parser.values(syncAccount), parser.positionalArguments(), parser.isSet(syncNow));
        m_allowHttp = parser.isSet(allowHttp);
    } else if (parser.isSet(allowHttp)) {
        m_outcome = Outcome::Error;
        m_error = QStringLiteral("--allow-http 只能和 --sync-account 一起使用");
    } else if (!parser.positionalArguments().isEmpty()) {
        m_outcome = Outcome::Error;
        m_error = QStringLiteral("多余的参数: %1").arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(exportPlans) && parser.isSet(importPlans)) {
        m_outcome = Outcome::Error;
        m_error = QStringLiteral("--export-plans 和 --import-plans 不能同时使用");
    } else if (parser.isSet(exportPlans) || parser.isSet(importPlans)) {
        const bool exporting = parser.isSet(exportPlans);
        // isSet guarantees at least one value. A repeated option such as "--export-plans a
        // --export-plans b" gives two files and is an error, as is an empty name like
        // "--export-plans=".
        const QStringList files = parser.values(exporting ? exportPlans : importPlans);
        m_outcome = exporting ? Outcome::ExportPlans : Outcome::ImportPlans;
        m_planFile = files.constLast();
        if (files.size() > 1 || m_planFile.isEmpty()) {
            m_outcome = Outcome::Error;
            m_error = QStringLiteral("--%1 只接受一个文件名")
                          .arg(exporting ? QStringLiteral("export-plans") : QStringLiteral("import-plans"));
        }
    } else if (parser.isSet(syncNow)) {
        // Because this branch comes first, --sync-now together with --help or --version still
        // syncs.
        m_outcome = Outcome::SyncNow;
    } else if (parser.isSet(help)) {
        m_outcome = Outcome::Help;
    } else if (parser.isSet(version)) {
        m_outcome = Outcome::Version;
    }
}

void CommandLine::readSyncAccount(const QStringList &addresses, const QStringList &rest, bool syncNow)
{
    // The outcome starts as Error and becomes SyncAccount only once every check passes. The
    // address and user are stored either way; rest.value(0) gives an empty user when none was
    // given.
    m_outcome = Outcome::Error;
    if (syncNow)
        m_error = QStringLiteral("--sync-account 和 --sync-now 不能同时使用");
    else if (addresses.size() > 1 || rest.size() != 1 || addresses.constFirst().isEmpty()
        || rest.constFirst().isEmpty())
        m_error = QStringLiteral("--sync-account 要跟一个地址和一个用户名");
    else
        m_outcome = Outcome::SyncAccount;
    m_syncAddress = addresses.constFirst();
    m_syncUser = rest.value(0);
}

bool CommandLine::isCommand() const
{
    // Help, Version, Error and Run are not commands; main handles them without running a command.
    return m_outcome == Outcome::ExportPlans || m_outcome == Outcome::ImportPlans
        || m_outcome == Outcome::SyncAccount || m_outcome == Outcome::SyncNow;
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
        "  --sync-account 地址 用户名\n"
        "                 设置同步计划的 CalDAV 日历（地址是日历集合的网址），从标准输入读取密码，\n"
        "                 密码存入桌面的密码保管服务（不写入设置文件）\n"
        "  --allow-http   与 --sync-account 一起使用: 确认使用连到其他机器的不加密 http:// 地址\n"
        "                 （不加这个选项，只有本机的 http 地址被接受）\n"
        "  --sync-now     用设置好的账户同步一次计划，报告结果并退出\n"
        "\n"
        "这些命令都不需要显示器。退出码: 0 成功，1 失败（文件不能读取、不是日历或不能写入，计划没有改动；"
        "或同步失败，原因写在标准错误），2 用法错误。\n");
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
    case Outcome::SyncAccount:
    case Outcome::SyncNow:
        // The caller does the work for these outcomes, so nothing is printed here.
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
    // Reached only if m_outcome holds a value outside the enumerators.
    return ExitUsage;
}

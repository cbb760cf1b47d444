#include "shell/application.h"

#include "platform/dialogs.h"

#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>
#include <exception>

Application::Application(int &argc, char **argv, Dialogs &dialogs)
    : QApplication(argc, argv)
    , m_dialogs(dialogs)
{
    setApplicationName(ApplicationName);
    setOrganizationName(OrganizationName);
    setApplicationVersion(QStringLiteral(TARROWIN_VERSION));
    setDesktopFileName(DesktopFileName);
    setQuitOnLastWindowClosed(false);
    setWindowIcon(programIcon());
    loadQtTranslations();
}

QIcon Application::programIcon()
{
    // The icon theme's, as the desktop entry names it; a copy run from its folder, or a theme that lacks
    // it, has the icon built into the program, each size drawn for its size.
    QIcon builtIn;
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        builtIn.addFile(
            QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(DesktopFileName), QSize(size, size));
    return QIcon::fromTheme(DesktopFileName, builtIn);
}

void Application::loadQtTranslations()
{
    // A language without Qt's translation installed keeps Qt's English texts.
    if (m_qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_qtTranslator);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        m_dialogs.message(QString::fromUtf8(error.what()));
    } catch (...) {
        m_dialogs.message(QString());
    }
    return false;
}

void Application::installFontFallbacks()
{
    const QString corsiva = QStringLiteral("Monotype Corsiva");
    if (QFontDatabase::families().contains(corsiva, Qt::CaseInsensitive))
        return;
    // Calligraphic faces of the free font packages, then a plain serif.
    QFont::insertSubstitutions(corsiva,
        { QStringLiteral("URW Chancery L"), QStringLiteral("Z003"), QStringLiteral("TeX Gyre Chorus"),
            QStringLiteral("DejaVu Serif") });
}

bool Application::preferX11Platform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    // As a Wayland window the clock could neither place itself nor stay on top nor take its shape: it
    // would come up wherever the compositor puts a window. Better to say why it does not start.
    std::fputs("tarrowin：这是一个 Wayland 会话，但没有 X 服务器（DISPLAY 未设置）。时钟需要 XWayland 才能"
               "放在指定的位置、总在最前面并显示异形窗口，请启用 XWayland 后再启动。\n"
               "（设置 QT_QPA_PLATFORM=wayland 可以作为普通的 Wayland 窗口运行，但没有这些功能。）\n",
        stderr);
    return false;
}

void Application::useExactScaleFactors()
{
    // A clock at 150 % must be as large as the other windows at 150 %: rounding would show it at 100 % or
    // 200 %. The face paints at device resolution and keeps its lines on whole device pixels, so a
    // fractional factor costs no sharpness. QT_SCALE_FACTOR_ROUNDING_POLICY still overrides this.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

#include "shell/application.h"

#include "platform/dialogs.h"

#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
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
    loadQtTranslations();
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

void Application::preferX11Platform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void Application::useExactScaleFactors()
{
    // A clock at 150 % must be as large as the other windows at 150 %: rounding would show it at 100 % or
    // 200 %. The face paints at device resolution and keeps its lines on whole device pixels, so a
    // fractional factor costs no sharpness. QT_SCALE_FACTOR_ROUNDING_POLICY still overrides this.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

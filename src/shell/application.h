#pragma once

#include <QApplication>
#include <QIcon>
#include <QTranslator>

class Dialogs;

/// The application object. An error that escapes an event handler is shown in a message box with its
/// text, and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    /// The title the program is known by; the single-instance guard builds its names from it.
    static inline const QString Title = QStringLiteral("Morvane (DELVOR 3.0 特别版)");
    /// The name of the desktop entry and the AppStream metadata, after the settings' organisation.
    static inline const QString DesktopFileName = QStringLiteral("org.brisquel.Tarrowin");
    /// The names the settings file is kept under.
    static inline const QString OrganizationName = QStringLiteral("Brisquel");
    static inline const QString ApplicationName = QStringLiteral("Tarrowin");

    Application(int &argc, char **argv, Dialogs &dialogs);

    bool notify(QObject *receiver, QEvent *event) override;

    /// Makes the clock's default font fall back to a similar installed face when it is missing.
    static void installFontFallbacks();
    /// On a Wayland session the clock needs global coordinates: prefer X11 unless the user chose. False
    /// when a Wayland session has no X server to run on; why is then written to standard error.
    static bool preferX11Platform();
    /// The icon every window of the program carries.
    static QIcon programIcon();
    /// Fractional screen scales (125 %, 150 %) are used as they are, not rounded to whole factors.
    static void useExactScaleFactors();

private:
    /// Qt's own texts (file and colour dialogs, context menus) in the user's language, from Qt's
    /// translation files; the program's own texts are written in Chinese already.
    void loadQtTranslations();

    Dialogs &m_dialogs;
    QTranslator m_qtTranslator;
};

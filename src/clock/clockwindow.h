#pragma once

#include "appearance/clockface.h"
#include "appearance/skincatalogue.h"
#include "appearance/timeformatter.h"
#include "clock/clockcontrol.h"
#include "clock/clocksettings.h"
#include "clock/clocktick.h"
#include "clock/clockticks.h"
#include "clock/companionwindows.h"
#include "platform/programfolder.h"

#include <QTimer>

class Autostart;
class ClockMenu;
class ClockTrayIcon;
class Desktop;
class Dialogs;
class QAction;
class SettingsStore;
class SoundPlayer;
class TimeSource;

/// The services the clock window reaches the system through. All but `companions` are required; the
/// window checks them once, when it is built.
struct ClockServices
{
    SettingsStore *settings = nullptr;
    Autostart *autostart = nullptr;
    SoundPlayer *sound = nullptr;
    TimeSource *time = nullptr;
    Desktop *desktop = nullptr;
    Dialogs *dialogs = nullptr;
    /// Makes the windows beside the clock; null when the build has none.
    CompanionFactory *companions = nullptr;
    ProgramFolder programFolder { QString() };
    QString executablePath;

    /// The names of the required services that are missing; empty when all are there.
    QStringList missing() const;
};

/// The clock window: a frameless clock face that keeps the time, the settings and the menu.
class ClockWindow : public ClockFace, public ClockControl
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Morvane");

    /// Creates the window and runs the start-up sequence. Throws std::invalid_argument naming the missing
    /// services when a required one is null.
    explicit ClockWindow(const ClockServices &services, QWidget *parent = nullptr);
    ~ClockWindow() override;

    /// The start-up sequence: default look, settings, skin catalogue, tick.
    void LoadLastOptionActionExecute();
    /// One tick: time text, lazy creation, chime, idle hiding, keeping on screen, preview time, tick events.
    void ClockTimerActionExecute();
    /// The exit save: settings with the window's position, then the look as the default skin.
    void SaveAllOptions();
    /// Applies the skin of that name from the skin folder.
    void SkinListClick(const QString &name);
    /// Runs the menu command of the action's tag.
    void ClockMenuActionExecute(QAction *action);

    /// Another copy of the program was started: show the clock and bring it forward.
    void activate();

    // ClockControl
    ClockAppearance look() const override { return ClockFace::look(); }
    void setLook(const ClockAppearance &look) override;
    ClockSettings settings() const override { return m_settings; }
    void setSettings(const ClockSettings &settings) override;
    QStringList skinNames() const override { return m_catalogue.names(); }
    void addSkinOnTop(const QString &name) override;
    void removeSkin(const QString &name) override;
    void refreshSkins() override;
    void setTrayAnimated(bool on) override;
    void playReminderSound() override;
    ClockTicks &ticks() override { return m_ticks; }
    CompanionWindows &companions() override { return m_companions; }

    SkinCatalogue &catalogue() { return m_catalogue; }
    ClockMenu *menu() const { return m_menu; }
    ClockTrayIcon *trayIcon() const { return m_trayIcon; }
    const ProgramFolder &programFolder() const { return m_services.programFolder; }

signals:
    /// The window has closed and saved; the program ends.
    void clockClosed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static const ClockServices &checked(const ClockServices &services);
    void FormCloseQuery();
    void loadSettings();
    void placeWindow(const ClockSettings &settings);
    void saveLook();
    void scheduleTick();
    void showMenu(const QPoint &globalPos);
    void chooseSkin(const QString &name);
    void toggleHidden(QAction *action);
    void report(const QString &text);

    ClockServices m_services;
    ClockSettings m_settings;
    TimeFormatter m_formatter;
    IdleWatch m_idle;
    HourlyChime m_chime;
    SkinCatalogue m_catalogue;
    ClockTicks m_ticks;
    CompanionWindows m_companions;
    QTimer m_clockTimer;
    ClockMenu *m_menu = nullptr;
    ClockTrayIcon *m_trayIcon = nullptr;
};

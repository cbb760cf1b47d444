#pragma once

#include "appearance/clockface.h"
#include "appearance/skincatalogue.h"
#include "appearance/timeformatter.h"
#include "clock/clocksettings.h"
#include "clock/clocktick.h"
#include "clock/companionwindow.h"

#include <QTimer>
#include <memory>

class Autostart;
class ClockMenu;
class ClockTrayIcon;
class Desktop;
class MessageService;
class QAction;
class SettingsStore;
class SoundPlayer;
class TimeSource;

/// The services the clock window reaches the system through.
struct ClockServices
{
    SettingsStore *settings = nullptr;
    Autostart *autostart = nullptr;
    SoundPlayer *sound = nullptr;
    TimeSource *time = nullptr;
    Desktop *desktop = nullptr;
    MessageService *messages = nullptr;
    CompanionFactory *companions = nullptr;
    /// The executable's folder, where "csk" and "res/wav" live.
    QString programFolder;
    QString executablePath;
};

/// The clock window: a frameless clock face that keeps the time, the settings and the menu.
class ClockWindow : public ClockFace
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Morvane");

    /// Creates the window and runs the start-up sequence.
    explicit ClockWindow(const ClockServices &services, QWidget *parent = nullptr);
    ~ClockWindow() override;

    /// The start-up sequence: default look, settings, skin catalogue, tick.
    void LoadLastOptionActionExecute();
    /// One tick: time text, lazy creation, chime, idle hiding, keeping on screen, preview time.
    void ClockTimerActionExecute();
    /// The exit save: settings with the window's position, then the look as the default skin.
    void SaveAllOptions();
    /// Applies the skin of that name from the skin folder.
    void SkinListClick(const QString &name);
    /// Runs the menu command of the action's tag.
    void ClockMenuActionExecute(QAction *action);

    /// Another copy of the program was started: show the clock and bring it forward.
    void activate();

    const ClockSettings &settings() const { return m_settings; }
    SkinCatalogue &catalogue() { return m_catalogue; }
    ClockMenu *menu() const { return m_menu; }
    ClockTrayIcon *trayIcon() const { return m_trayIcon; }
    QString skinFolder() const;

    /// The windows beside the clock; empty before the first tick or when not part of this build.
    CompanionWindow *taskForm() const { return m_taskForm.get(); }
    CompanionWindow *optionForm() const { return m_optionForm.get(); }
    CompanionWindow *prevForm() const { return m_prevForm.get(); }

    /// The options window's and calendar tool's close handlers report here.
    void optionFormClosed();
    void taskFormClosed();

    bool FormsCreated = false;
    bool OptionShown = false;
    bool TaskShown = false;
    bool PrevShown = false;

signals:
    /// The window has closed and saved; the program ends.
    void clockClosed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCloseQuery();
    void createCompanionWindows();
    void loadSettings();
    void placeWindow(const ClockSettings &settings);
    void saveLook();
    void scheduleTick();
    void showMenu(const QPoint &globalPos);
    void chooseSkin(const QString &name);
    void showOptionPage(int page);
    void showCalendar();
    void toggleHidden(QAction *action);
    void report(const QString &text);

    ClockServices m_services;
    ClockSettings m_settings;
    TimeFormatter m_formatter;
    IdleWatch m_idle;
    HourlyChime m_chime;
    SkinCatalogue m_catalogue;
    QTimer m_clockTimer;
    ClockMenu *m_menu = nullptr;
    ClockTrayIcon *m_trayIcon = nullptr;
    std::unique_ptr<CompanionWindow> m_taskForm;
    std::unique_ptr<CompanionWindow> m_optionForm;
    std::unique_ptr<CompanionWindow> m_prevForm;
};

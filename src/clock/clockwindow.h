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

#include <QStringList>
#include <QTimer>
#include <optional>

class Autostart;
class ClockMenu;
class ClockTrayIcon;
class Desktop;
class Dialogs;
class QAction;
class SettingsStore;
class SoundPlayer;
class TaskbarPresence;
class TimeSource;
class WindowShape;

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
    /// Optional: cuts the key colour in device pixels; without it the face uses a logical mask.
    WindowShape *windowShape = nullptr;
    /// Keeps the clock out of the window lists; may be left empty.
    TaskbarPresence *taskbar = nullptr;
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
    /// A close the system asked for (a termination signal, the end of the session). Nobody is there to
    /// answer a message box, so whatever fails is written to standard error and the close goes on.
    void closeForSystem();
    /// Where the clock is, or where it comes back when it is hidden.
    QPoint placement() const;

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
    /// Built the first time it is asked for: a clock at rest never needs it, nor its style sheet.
    ClockMenu *menu();
    ClockTrayIcon *trayIcon() const { return m_trayIcon; }
    const ProgramFolder &programFolder() const { return m_services.programFolder; }

    /// Largest distance from the origin a stored position is taken at; farther ones are brought to it
    /// before any arithmetic, and the on-screen rules then bring the window back.
    static constexpr int MaxStoredOffset = 1 << 20;

signals:
    /// The window begins to close; the exit save follows.
    void closing();
    /// The window has closed and saved; the program ends.
    void clockClosed();
    /// The face is on screen: what the start-up can put off runs after this.
    void firstPainted();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool applyDeviceShape(const QRegion &deviceShape) override;
    bool removeDeviceShape() override;
    QSize largestScreenSize() const override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static const ClockServices &checked(const ClockServices &services);
    void FormCloseQuery();
    void loadSettings();
    void placeWindow(const ClockSettings &settings);
    void applyDefaultSkin();
    void moveTo(const QPoint &position);
    QPoint facePosition() const;
    void placeFace(const QPoint &position);
    void showPendingReports();
    void saveLook();
    void scheduleTick(const QTime &now);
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
    // The time the last tick read.
    QDateTime m_tickTime;
    ClockMenu *m_menu = nullptr;
    ClockTrayIcon *m_trayIcon = nullptr;

    // Problems found before the clock first showed; they are shown once it is on screen.
    QStringList m_pendingReports;
    bool m_shownOnce = false;
    bool m_closeForSystem = false;
    bool m_closing = false;
    // Where a clock hidden by the program comes back; window managers report odd places for a withdrawn
    // window, and some place a window anew when it is mapped again.
    std::optional<QPoint> m_hiddenAt;
    // Just shown: where the window belongs, until the window manager has had its say.
    std::optional<QPoint> m_settlingAt;
    int m_settleCorrections = 0;
    bool m_paintedSinceShow = false;
    bool m_paintedOnce = false;
};

#pragma once

#include "appearance/clockappearance.h"
#include "clock/clocksettings.h"

#include <QString>

class ClockTicks;
class CompanionWindows;

/// The clock as the windows beside it see it: the options editor, the preview, the calendar tool and the
/// reminder window are made with a ClockControl& and never include the clock window itself.
class ClockControl
{
public:
    virtual ~ClockControl() = default;

    /// The look the clock shows.
    virtual ClockAppearance look() const = 0;
    /// Shows `look` on the clock, its size pinned. A picture that cannot be loaded throws AppearanceError
    /// and leaves the later steps undone, as a skin switch does.
    virtual void setLook(const ClockAppearance &look) = 0;

    /// The clock's settings; the position fields are those read at start-up.
    virtual ClockSettings settings() const = 0;
    /// Takes new settings (the position fields are ignored): writes or removes the autostart entry at once
    /// and makes the clock stay on top or not. The rest act through the tick and are stored at exit.
    virtual void setSettings(const ClockSettings &settings) = 0;

    /// The skin catalogue of the clock's menu.
    virtual QStringList skinNames() const = 0;
    virtual void addSkinOnTop(const QString &name) = 0;
    virtual void removeSkin(const QString &name) = 0;
    /// Builds the catalogue again from the skin folder.
    virtual void refreshSkins() = 0;

    /// Starts or stops the tray icon's ringing animation; stopping shows the resting picture again.
    virtual void setTrayAnimated(bool on) = 0;
    /// Plays the reminder sound: the file of the setting AlarmWavFile, unless it is empty or DisAlarmWav is
    /// set. A file that cannot be played gives the desktop's beep.
    virtual void playReminderSound() = 0;

    /// The clock's once-a-second events.
    virtual ClockTicks &ticks() = 0;
    /// The windows beside the clock and the menu's flags about them.
    virtual CompanionWindows &companions() = 0;
};

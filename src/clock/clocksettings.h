#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class Autostart;
class SettingsStore;

/// The nine program settings, in the order they are read and written.
struct ClockSettings
{
    bool AutoRun = true;
    bool StayOnTop = true;
    bool AutoHide = true;
    qint32 AutoHideTime = 5;
    QString AlarmWavFile;
    bool DisAlarmWav = false;
    bool DisOCHint = false;
    /// The stored window position; empty when the store has none and the window picks its default.
    std::optional<qint32> PositionX;
    std::optional<qint32> PositionY;
};

/// What loading the settings found.
struct SettingsLoadResult
{
    ClockSettings settings;
    /// True when the store had no AutoRun value and the autostart entry was written.
    bool firstRun = false;
    /// One "Invalid data type for '<name>'" for each value that did not parse; those took their defaults.
    QStringList errors;
};

/// Reads the settings. On the first run (no AutoRun value) AutoRun becomes true and the autostart entry
/// is written for `executablePath`; an existing AutoRun value never rewrites it.
SettingsLoadResult loadClockSettings(
    const SettingsStore &store, Autostart &autostart, const QString &executablePath);

/// Writes all nine values with `position` as the window's place. Returns the error text, empty on success.
QString saveClockSettings(SettingsStore &store, const ClockSettings &settings, const QPoint &position);

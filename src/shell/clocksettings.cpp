/*
 * Reads the clock's stored settings into a ClockSettings value and writes them back. Loading goes
 * through a reader that fills a field only when its key is stored and its value parses, and it
 * collects one error text for each value that does not parse. A store without "AutoRun" counts as
 * a first run: autostart is switched on and its entry is written for the given executable. Saving
 * writes all nine keys from one array, in the table's order, then syncs the store once.
 */
#include "clocksettings.h"

#include "autostart.h"
#include "settingsstore.h"

namespace {

enum class SettingType { Bool, Integer, String };

struct SettingKey
{
    const char *name;
    SettingType type;
};

// Names and types of the stored values, in the order they are read and written.
constexpr SettingKey SettingKeys[] = {
    { "AutoRun", SettingType::Bool },         { "StayOnTop", SettingType::Bool },
    { "AutoHide", SettingType::Bool },        { "AutoHideTime", SettingType::Integer },
    { "AlarmWavFile", SettingType::String },  { "DisAlarmWav", SettingType::Bool },
    { "DisOCHint", SettingType::Bool },       { "PositionX", SettingType::Integer },
    { "PositionY", SettingType::Integer },
};

QString typeError(const char *name)
{
    return QStringLiteral("Invalid data type for '%1'").arg(QLatin1String(name));
}

// Reads one value when it is stored; a value that does not parse leaves `target` at its default.
class SettingsReader
{
public:
    explicit SettingsReader(const SettingsStore &store)
        : m_store(store)
    {
    }

    bool has(const char *name) const { return m_store.contains(QLatin1String(name)); }

    void read(const char *name, qint32 &target)
    {
        if (const std::optional<qint32> value = integer(name))
            target = *value;
    }
    // The optional is set only when the value parses, so an absent or unreadable key keeps
    // whatever the caller put there.
    void read(const char *name, std::optional<qint32> &target)
    {
        if (const std::optional<qint32> value = integer(name))
            target = value;
    }
    void read(const char *name, bool &target)
    {
        // Any stored number other than zero reads as true, so "2" gives true and "0" gives false.
        // Text that is not a number leaves the flag at its default and records an error.
        if (const std::optional<qint32> value = integer(name))
            target = *value != 0;
    }
    void read(const char *name, QString &target)
    {
        if (!has(name))
            return;
        const QVariant value = m_store.value(QLatin1String(name));
        // A value held as a string list is joined with ", ", so the list ("a", "b") reads as "a,
        // b".
        if (value.typeId() == QMetaType::QStringList)
            target = value.toStringList().join(QLatin1String(", "));
        else if (value.canConvert<QString>())
            target = value.toString();
        else
            m_errors.append(typeError(name));
    }

    QStringList errors() const { return m_errors; }

private:
    std::optional<qint32> integer(const char *name)
    {
        if (!has(name))
            return std::nullopt;
        bool ok = false;
        // The value is read as trimmed text and parsed as 64 bits, so an out-of-range number is
        // reported instead of wrapping. " 42 " gives 42, "3000000000" exceeds the qint32 maximum
        // and is an error, and a bool stored as "true" fails to parse and is an error too.
        const qlonglong value = m_store.value(QLatin1String(name)).toString().trimmed().toLongLong(&ok);
        if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
            m_errors.append(typeError(name));
            return std::nullopt;
        }
        return qint32(value);
    }

    const SettingsStore &m_store;
    QStringList m_errors;
};

} // namespace

SettingsLoadResult loadClockSettings(const SettingsStore &store, Autostart &autostart,
                                     const QString &executablePath)
{
    SettingsLoadResult result;
    ClockSettings &s = result.settings;
    SettingsReader reader(store);
    // The presence of "AutoRun" is the only first-run test; the other keys are read either way.
    if (reader.has("AutoRun")) {
        reader.read("AutoRun", s.AutoRun);
    } else {
        result.firstRun = true;
        s.AutoRun = true;
        autostart.write(executablePath);
    }
    reader.read("StayOnTop", s.StayOnTop);
    reader.read("AutoHide", s.AutoHide);
    reader.read("AutoHideTime", s.AutoHideTime);
    reader.read("AlarmWavFile", s.AlarmWavFile);
    reader.read("DisAlarmWav", s.DisAlarmWav);
    reader.read("DisOCHint", s.DisOCHint);
    reader.read("PositionX", s.PositionX);
    reader.read("PositionY", s.PositionY);
    // Errors from every read are gathered, so one bad value never stops the remaining keys from
    // loading.
    result.errors = reader.errors();
    return result;
}

QString saveClockSettings(SettingsStore &store, const ClockSettings &settings, const QPoint &position)
{
    // Bools go out as 0 or 1 so that integer() can read them back. Values must stay in SettingKeys
    // order; the static_assert checks only the count, not the order.
    const QVariant values[] = {
        int(settings.AutoRun),     int(settings.StayOnTop),   int(settings.AutoHide),
        settings.AutoHideTime,     settings.AlarmWavFile,     int(settings.DisAlarmWav),
        int(settings.DisOCHint),   position.x(),              position.y(),
    };
    static_assert(std::size(values) == std::size(SettingKeys));
    for (size_t i = 0; i < std::size(SettingKeys); ++i)
        store.setValue(QLatin1String(SettingKeys[i].name), values[i]);
    // A failed sync is reported under the first key's name, whichever write failed.
    if (!store.sync())
        return QStringLiteral("Failed to set data for '%1'").arg(QLatin1String(SettingKeys[0].name));
    return {};
}

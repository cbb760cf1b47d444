/*
 * Loads and saves the clock settings through a table that pairs each stored name with a member of
 * ClockSettings. Loading walks the table with a SettingsReader, which overwrites a member only
 * when the store holds a value that parses, and collects one type error for each value that does
 * not. Saving copies the settings, puts the window position into the copy, and hands every entry
 * to the store before a single sync. AutoRun must stay the table's first entry, because loading
 * handles it apart from the others.
 */
#include "clock/clocksettings.h"

#include "platform/autostart.h"
#include "platform/settingsstore.h"

#include <iterator>
#include <variant>

namespace {

using Field = std::variant<bool ClockSettings::*, qint32 ClockSettings::*, QString ClockSettings::*,
    std::optional<qint32> ClockSettings::*>;

// One table row. std::visit on `field` picks the read or stored() overload that matches the
// member's type, so a new setting needs only a row and a ClockSettings member of one of the four
// types.
struct SettingKey
{
    const char *name;
    Field field;
};

// The stored values, in the order they are read and written; their types and defaults are those of
// ClockSettings. Booleans are stored as 1 and 0.
const SettingKey SettingKeys[] = {
    { "AutoRun", &ClockSettings::AutoRun },
    { "StayOnTop", &ClockSettings::StayOnTop },
    { "AutoHide", &ClockSettings::AutoHide },
    { "AutoHideTime", &ClockSettings::AutoHideTime },
    { "AlarmWavFile", &ClockSettings::AlarmWavFile },
    { "DisAlarmWav", &ClockSettings::DisAlarmWav },
    { "DisOCHint", &ClockSettings::DisOCHint },
    { "PositionX", &ClockSettings::PositionX },
    { "PositionY", &ClockSettings::PositionY },
};

QVariant stored(bool value)
{
    return int(value);
}
QVariant stored(qint32 value)
{
    return value;
}
QVariant stored(const QString &value)
{
    return value;
}
// An empty position is written as 0, so once it is saved it reads back as a present 0 rather than
// as empty.
QVariant stored(std::optional<qint32> value)
{
    return value.value_or(0);
}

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
    { }

    bool has(const char *name) const { return m_store.contains(QLatin1String(name)); }

    void read(const char *name, qint32 &target)
    {
        if (const std::optional<qint32> value = integer(name))
            target = *value;
    }
    void read(const char *name, std::optional<qint32> &target)
    {
        if (const std::optional<qint32> value = integer(name))
            target = value;
    }
    void read(const char *name, bool &target)
    {
        if (const std::optional<qint32> value = integer(name))
            target = *value != 0;
    }
    void read(const char *name, QString &target)
    {
        if (!has(name))
            return;
        const QVariant value = m_store.value(QLatin1String(name));
        // A string list is joined instead of dropped; a value read as the list [a, b] becomes "a,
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
        // Integers and booleans are read through their trimmed text, so " 7 " gives 7. A value
        // outside qint32, such as 3000000000, counts as a type error and leaves the default.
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

SettingsLoadResult loadClockSettings(
    const SettingsStore &store, Autostart &autostart, const QString &executablePath)
{
    SettingsLoadResult result;
    ClockSettings &s = result.settings;
    SettingsReader reader(store);
    // A stored AutoRun counts as no first run even when it fails to parse, and then the autostart
    // entry is left as it is.
    if (reader.has("AutoRun")) {
        reader.read("AutoRun", s.AutoRun);
    } else {
        result.firstRun = true;
        s.AutoRun = true;
        autostart.write(executablePath);
    }
    // AutoRun, the first key, is done; the others are read when stored.
    for (auto key = std::next(std::begin(SettingKeys)); key != std::end(SettingKeys); ++key)
        std::visit([&](auto member) { reader.read(key->name, s.*member); }, key->field);
    result.errors = reader.errors();
    return result;
}

QString saveClockSettings(SettingsStore &store, const ClockSettings &settings, const QPoint &position)
{
    ClockSettings saved = settings;
    saved.PositionX = position.x();
    saved.PositionY = position.y();
    for (const SettingKey &key : SettingKeys)
        std::visit(
            [&](auto member) { store.setValue(QLatin1String(key.name), stored(saved.*member)); }, key.field);
    // Before this the values were only handed to the store. A failed sync reports the store's
    // reason, or else names AutoRun, the first key.
    if (!store.sync()) {
        const QString why = store.syncError();
        return !why.isEmpty()
            ? why
            : QStringLiteral("Failed to set data for '%1'").arg(QLatin1String(SettingKeys[0].name));
    }
    return {};
}

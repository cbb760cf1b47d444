#include "appearance/skinfile.h"

#include "appearance/appearanceerror.h"
#include "appearance/inifile.h"
#include "appearance/lookproperty.h"

namespace {

// Reads one key into the look, or sets its reader default when `consult` is false.
void readKey(const IniFile &file, const LookProperty &key, bool consult, ClockAppearance &look)
{
    const QVariant fallback = key.skinDefaultValue();
    key.setValue(look, consult ? readSkinValue(file, key, fallback) : fallback);
}

} // namespace

QVariant readSkinValue(const IniFile &file, const LookProperty &key, const QVariant &fallback)
{
    const QString section = key.skinSection();
    const QString name = QString::fromUtf16(key.skinKey);
    switch (fallback.typeId()) {
    case QMetaType::Bool:
        return file.readBool(section, name, fallback.toBool());
    case QMetaType::QString:
        return file.readString(section, name, fallback.toString());
    default:
        // A value the editor could not have made (a negative size, a font of 100000 points) would be
        // drawn as nonsense and saved back as it is; it is taken within the editor's range instead.
        return key.accepted(file.readInteger(section, name, fallback.toInt()));
    }
}

ClockAppearance ReadSkinFile(const QString &path)
{
    const IniFile file = IniFile::load(path);
    if (!file.isComplete())
        throw AppearanceError(SkinFileTooLarge.arg(path));
    return readSkin(file);
}

ClockAppearance readSkin(const IniFile &file)
{
    ClockAppearance look;
    // The kind decides which background keys count, so every other key is read first.
    constexpr int AnyKind = LookProperty::AnyBackground;
    for (const LookProperty &key : lookProperties()) {
        if (key.backgroundKinds == AnyKind)
            readKey(file, key, true, look);
    }
    // The kind was read within its list, so it names one of the background kinds.
    for (const LookProperty &key : lookProperties()) {
        if (key.backgroundKinds != AnyKind)
            readKey(file, key, (key.backgroundKinds & (1 << look.BGStyle)) != 0, look);
    }
    return look;
}

void WriteSkinFile(const QString &path, const ClockAppearance &appearance)
{
    // A file that is there but cannot be read whole would otherwise lose whatever was not read.
    IniFile file = IniFile::load(path);
    if (!file.isComplete())
        throw AppearanceError(QStringLiteral("Unable to write to %1").arg(path));
    writeSkin(file, appearance);
    file.save(path);
}

void writeSkin(IniFile &file, const ClockAppearance &appearance)
{
    for (const LookProperty &key : lookProperties()) {
        const QString section = key.skinSection();
        const QString name = QString::fromUtf16(key.skinKey);
        const QVariant value = key.value(appearance);
        switch (value.typeId()) {
        case QMetaType::Bool:
            file.writeBool(section, name, value.toBool());
            break;
        case QMetaType::QString:
            file.writeString(section, name, value.toString());
            break;
        default:
            file.writeInteger(section, name, value.toInt());
            break;
        }
    }
}

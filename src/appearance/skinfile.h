#pragma once

#include "appearance/clockappearance.h"

#include <QVariant>

class IniFile;
struct LookProperty;

/// What a skin file too large to be read says ("%1" is its path).
inline const QString SkinFileTooLarge = QStringLiteral("警告: 外观文件过大，未能读取：%1");

/// Reads a skin; a missing file, key or unparsable value gives the reader's default for that key.
/// A file too large to read (or that cannot be read whole) throws AppearanceError SkinFileTooLarge.
ClockAppearance ReadSkinFile(const QString &path);
ClockAppearance readSkin(const IniFile &file);
/// One key of a skin, as a value of the property's type; `fallback` when it is missing or unreadable.
QVariant readSkinValue(const IniFile &file, const LookProperty &key, const QVariant &fallback);

/// Writes all 28 keys into the skin file at `path`, keeping whatever else the file holds.
/// Throws AppearanceError "Unable to write to <path>" when the file cannot be written.
void WriteSkinFile(const QString &path, const ClockAppearance &appearance);
void writeSkin(IniFile &file, const ClockAppearance &appearance);

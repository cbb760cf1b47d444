#pragma once

#include "appearance/clockappearance.h"

class IniFile;

/// Reads a skin; a missing file, key or unparsable value gives the reader's default for that key.
ClockAppearance ReadSkinFile(const QString &path);
ClockAppearance readSkin(const IniFile &file);

/// Writes all 28 keys into the skin file at `path`, keeping whatever else the file holds.
/// Throws AppearanceError "Unable to write to <path>" when the file cannot be written.
void WriteSkinFile(const QString &path, const ClockAppearance &appearance);
void writeSkin(IniFile &file, const ClockAppearance &appearance);

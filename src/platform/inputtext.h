#pragma once

#include <QString>

/// What the desktop's input methods type. A Chinese input method in full-width mode types digits, signs and
/// the point as their full-width forms ("１０", "－５", "３．５"), and in Chinese punctuation mode the point
/// as "。"; in a number they mean the ASCII characters.
namespace InputText {

/// The text with full-width digits, plus, minus and point, the ideographic full stop and the ideographic
/// space replaced by their ASCII forms; every other character is kept.
QString asciiNumberText(const QString &typed);

} // namespace InputText

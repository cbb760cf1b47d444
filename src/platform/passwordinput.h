#pragma once

#include <QString>
#include <optional>

/// A password typed or piped to the program: the first line of standard input, without its line end.
/// On a terminal it asks on standard error and the typing is not shown.
namespace PasswordInput {

/// The password, or nothing when standard input ends before a non-empty line.
std::optional<QString> read(const QString &prompt);

} // namespace PasswordInput

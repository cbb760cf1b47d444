#pragma once

#include <QString>

class QSqlError;

/// What a failed statement on "Data.edb" says to the user: a sentence in Chinese by the kind of failure,
/// never the database driver's English text.
namespace StoreError {
QString text(const QSqlError &error);
} // namespace StoreError

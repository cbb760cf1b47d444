#pragma once

#include <QString>
#include <stdexcept>

/// An error while applying a look or writing a skin ("Cannot open file ...", "Unable to write to ...").
/// It leaves the operation at the point of failure; the caller reports its text.
class AppearanceError : public std::runtime_error
{
public:
    explicit AppearanceError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};

#pragma once

#include <QString>
#include <functional>

class MessageService;
class TimeSource;

/// What the calendar tool's pages need from outside: the message box, the time, and the file choosers.
struct PlannerServices
{
    MessageService *messages = nullptr;
    TimeSource *time = nullptr;
    /// A file to open, or an empty text when the user cancelled.
    std::function<QString()> chooseOpenFile;
    /// Where to save a file with the suggested name, or an empty text when the user cancelled.
    std::function<QString(const QString &suggestedName)> chooseSaveFile;
};

#pragma once

#include <QDateTime>

/// Where the program's logic reads the local time.
class TimeSource
{
public:
    virtual ~TimeSource() = default;
    virtual QDateTime now() const = 0;
};

class SystemTimeSource : public TimeSource
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

#pragma once

#include <QString>

/// Tells whether another process (the command line, a second program sharing the file) may have changed
/// the planner's file since the last look.
///
/// It compares what the file system says of the file and of its write-ahead log: size and time of the
/// last change of each, two stat calls. Nothing stays open and nothing wakes the program: the clock asks
/// on its tick, which runs anyway. Reading the plans never changes the stamp (an empty log counts as no
/// log), so a look caused by a change never causes another; the program's own writes are seen as changes
/// too, which costs one needless look at the plans.
class PlanFileWatch
{
public:
    explicit PlanFileWatch(QString databaseFile);

    /// Whether the file may have changed since the previous call (or since the watch was made).
    bool changed();
    /// Takes the file as it is now as the one to compare with.
    void reset() { m_stamp = read(); }

private:
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0;
        qint64 logSize = 0;
        qint64 logModified = 0;
        bool operator==(const Stamp &other) const;
    };
    Stamp read() const;

    QString m_file;
    QString m_log;
    Stamp m_stamp;
};

#include "planner/planfilewatch.h"

#include <QDateTime>
#include <QFileInfo>

PlanFileWatch::PlanFileWatch(QString databaseFile)
    : m_file(std::move(databaseFile))
    , m_log(m_file + QStringLiteral("-wal"))
    , m_stamp(read())
{ }

bool PlanFileWatch::Stamp::operator==(const Stamp &other) const
{
    return size == other.size && modified == other.modified && logSize == other.logSize
        && logModified == other.logModified;
}

PlanFileWatch::Stamp PlanFileWatch::read() const
{
    Stamp stamp;
    const QFileInfo file(m_file);
    if (file.exists()) {
        stamp.size = file.size();
        stamp.modified = file.lastModified().toMSecsSinceEpoch();
    }
    // SQLite makes the log empty when a reader connects and removes it when the last one goes: neither
    // is a change of the plans.
    const QFileInfo log(m_log);
    if (log.exists() && log.size() > 0) {
        stamp.logSize = log.size();
        stamp.logModified = log.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

bool PlanFileWatch::changed()
{
    const Stamp now = read();
    if (now == m_stamp)
        return false;
    m_stamp = now;
    return true;
}

#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>

ProgramFolder::ProgramFolder(QString path)
    : m_path(std::move(path))
{ }

ProgramFolder ProgramFolder::ofExecutable()
{
    return ProgramFolder(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::skinFolder() const
{
    return QDir(m_path).filePath(QStringLiteral("csk"));
}

QString ProgramFolder::chimeFile(int hour) const
{
    return QDir(m_path).filePath(QStringLiteral("res/wav/%1.wav").arg(hour));
}

QString ProgramFolder::databaseFile() const
{
    return QDir(m_path).filePath(QStringLiteral("Data.edb"));
}

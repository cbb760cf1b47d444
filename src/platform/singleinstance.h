#pragma once

#include <QObject>
#include <QString>
#include <memory>

class LocalListener;
class QLockFile;

/// Keeps a second copy of the program from running. The first copy holds a lock in the user's runtime
/// folder and listens on a local socket; a later copy asks it to show itself and then ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    /// `name` identifies the program and is combined with the user's name.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    /// True when this is the only running copy. Otherwise tells the running copy to activate itself.
    bool acquire();

    /// The lock file that marks the running copy.
    QString lockFileName() const;

signals:
    /// Another copy was started and asks this one to show its window.
    void activationRequested();

private:
    void listen();
    bool notifyRunningCopy() const;
    bool lockIsUnreadable() const;
    QString serverName() const;

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    LocalListener *m_listener = nullptr;
};

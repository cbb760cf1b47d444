#pragma once

#include "platform/autostart.h"
#include "platform/desktop.h"
#include "platform/messageservice.h"
#include "platform/settingsstore.h"
#include "platform/soundplayer.h"
#include "platform/timesource.h"

#include <QMap>
#include <QStringList>

/// Settings held in memory; `failWrites` makes sync() report a failed write.
class FakeSettingsStore : public SettingsStore
{
public:
    bool contains(const QString &name) const override { return m_values.contains(name); }
    QVariant value(const QString &name) const override { return m_values.value(name); }
    void setValue(const QString &name, const QVariant &value) override { m_values.insert(name, value); }
    void remove(const QString &name) override { m_values.remove(name); }
    bool sync() override { return !failWrites; }

    QMap<QString, QVariant> m_values;
    bool failWrites = false;
};

class FakeAutostart : public Autostart
{
public:
    bool exists() const override { return !m_path.isEmpty(); }
    bool write(const QString &executablePath) override
    {
        m_path = executablePath;
        ++m_writes;
        return true;
    }
    bool remove() override
    {
        m_path.clear();
        return true;
    }

    QString m_path;
    int m_writes = 0;
};

/// Records what would have been played.
class FakeSoundPlayer : public SoundPlayer
{
public:
    void play(const QString &wavFile) override { m_played.append(wavFile); }
    QStringList m_played;
};

/// A clock the test sets and advances.
class FakeTimeSource : public TimeSource
{
public:
    explicit FakeTimeSource(const QDateTime &start = QDateTime(QDate(2026, 12, 13), QTime(10, 0)))
        : m_now(start)
    { }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &time) { m_now = time; }
    void advance(qint64 msecs) { m_now = m_now.addMSecs(msecs); }

    QDateTime m_now;
};

class FakeDesktop : public Desktop
{
public:
    QPoint pointerPosition() const override { return m_pointer; }
    QRect primaryScreenGeometry() const override { return m_screen; }

    QPoint m_pointer { 500, 500 };
    QRect m_screen { 0, 0, 1024, 768 };
};

/// Records the messages instead of showing them.
class FakeMessageService : public MessageService
{
public:
    void showMessage(const QString &text, QWidget *parent = nullptr) override;
    QStringList m_messages;
};

#pragma once

#include "clock/clockwindow.h"
#include "clock/companionwindow.h"
#include "testsupport/fakeservices.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

/// A window beside the clock that records what the clock asks of it.
class FakeCompanion : public CompanionWindow
{
public:
    explicit FakeCompanion(QString name, QStringList *log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    void showWindow() override
    {
        m_shown = true;
        record(QStringLiteral("show"));
    }
    void closeWindow() override
    {
        m_shown = false;
        record(QStringLiteral("close"));
        if (onClose)
            onClose();
    }
    bool isShown() const override { return m_shown; }
    QRect frameGeometry() const override { return m_geometry; }
    void placeAt(const QPoint &topLeft) override
    {
        m_geometry.moveTopLeft(topLeft);
        record(QStringLiteral("place %1,%2").arg(topLeft.x()).arg(topLeft.y()));
    }
    void reload() override { record(QStringLiteral("reload")); }
    void setPage(int page) override
    {
        m_page = page;
        record(QStringLiteral("page %1").arg(page));
    }
    void tick(const QDateTime &) override { ++m_ticks; }

    void record(const QString &what) { m_log->append(m_name + QLatin1Char(' ') + what); }

    QString m_name;
    QStringList *m_log;
    bool m_shown = false;
    int m_page = -1;
    int m_ticks = 0;
    QRect m_geometry { 100, 80, 400, 300 };
    std::function<void()> onClose;
};

class FakeCompanionFactory : public CompanionFactory
{
public:
    std::unique_ptr<CompanionWindow> createTaskForm() override { return make(QStringLiteral("task")); }
    std::unique_ptr<CompanionWindow> createOptionForm() override { return make(QStringLiteral("option")); }
    std::unique_ptr<CompanionWindow> createPrevForm() override { return make(QStringLiteral("preview")); }

    std::unique_ptr<CompanionWindow> make(const QString &name)
    {
        m_log.append(QStringLiteral("create ") + name);
        return std::make_unique<FakeCompanion>(name, &m_log);
    }
    QStringList m_log;
};

/// A temporary program folder and fake services for one clock window.
class ClockFixture
{
public:
    ClockFixture()
    {
        services.settings = &settings;
        services.autostart = &autostart;
        services.sound = &sound;
        services.time = &time;
        services.desktop = &desktop;
        services.messages = &messages;
        services.companions = &companions;
        services.programFolder = folder.path();
        services.executablePath = folder.filePath(QStringLiteral("tarrowin"));
    }

    ClockWindow &start()
    {
        clock = std::make_unique<ClockWindow>(services);
        return *clock;
    }

    QString skinFolder() const { return folder.filePath(QStringLiteral("csk")); }
    QString skinPath(const QString &name) const
    {
        return QDir(skinFolder()).filePath(name + QStringLiteral(".csk"));
    }

    QTemporaryDir folder;
    FakeSettingsStore settings;
    FakeAutostart autostart;
    FakeSoundPlayer sound;
    FakeTimeSource time;
    FakeDesktop desktop;
    FakeMessageService messages;
    FakeCompanionFactory companions;
    ClockServices services;
    std::unique_ptr<ClockWindow> clock;
};

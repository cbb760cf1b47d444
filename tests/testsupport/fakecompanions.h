#pragma once

#include "clock/clockcontrol.h"
#include "clock/companionwindow.h"

#include <QStringList>
#include <functional>
#include <memory>

/// A window beside the clock, of the kind `Interface`, that records what the clock asks of it in a shared
/// log ("option show"). Closing it reports the close, as the real windows' close handlers do.
template <typename Interface> class FakeWindow : public Interface
{
public:
    FakeWindow(QString name, QStringList *log)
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
        this->reportClosed();
    }
    bool isShown() const override { return m_shown; }
    QRect frameGeometry() const override { return m_geometry; }
    void placeAt(const QPoint &topLeft) override
    {
        m_geometry.moveTopLeft(topLeft);
        record(QStringLiteral("place %1,%2").arg(topLeft.x()).arg(topLeft.y()));
    }
    bool isPending() const override { return m_pending; }
    QByteArray saveState() const override { return m_state; }
    void restoreState(const QByteArray &state) override
    {
        m_state = state;
        record(QStringLiteral("restore ") + QString::fromUtf8(state));
    }

    /// The user closes the window with its close button.
    void closeByUser()
    {
        m_shown = false;
        this->reportClosed();
    }

    void record(const QString &what) { m_log->append(m_name + QLatin1Char(' ') + what); }

    QString m_name;
    QStringList *m_log;
    bool m_shown = false;
    QRect m_geometry { 100, 80, 400, 300 };
    /// What isPending() and saveState() answer.
    bool m_pending = false;
    QByteArray m_state;
};

/// The calendar tool or the reminder window.
using FakeCompanion = FakeWindow<CompanionWindow>;

/// The options window, which also records the pages it turns to and its reloads.
class FakeOptionCompanion : public FakeWindow<OptionCompanion>
{
public:
    using FakeWindow::FakeWindow;
    void reload() override { record(QStringLiteral("reload")); }
    void setPage(OptionPage page) override
    {
        m_page = int(page);
        record(QStringLiteral("page %1").arg(m_page));
    }

    int m_page = -1;
};

/// The preview, which also counts its ticks.
class FakePreviewCompanion : public FakeWindow<PreviewCompanion>
{
public:
    using FakeWindow::FakeWindow;
    void tick(const QDateTime &) override { ++m_ticks; }

    int m_ticks = 0;
};

/// Makes fake windows named "task", "option", "preview" and "alarm", listing each name in m_created, and
/// keeps the clock each was made for.
class FakeCompanionFactory : public CompanionFactory
{
public:
    std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock) override
    {
        return make<FakeCompanion>(QStringLiteral("task"), clock);
    }
    std::unique_ptr<OptionCompanion> createOptionForm(ClockControl &clock) override
    {
        return make<FakeOptionCompanion>(QStringLiteral("option"), clock);
    }
    std::unique_ptr<PreviewCompanion> createPrevForm(ClockControl &clock) override
    {
        auto window = make<FakePreviewCompanion>(QStringLiteral("preview"), clock);
        // The preview is the clock's size, with room for it at the options window's right edge.
        window->m_geometry.setSize(QSize(130, 73));
        return window;
    }
    std::unique_ptr<CompanionWindow> createAlarmForm(ClockControl &clock) override
    {
        return make<FakeCompanion>(QStringLiteral("alarm"), clock);
    }

    template <typename Fake> std::unique_ptr<Fake> make(const QString &name, ClockControl &clock)
    {
        m_created.append(name);
        m_clock = &clock;
        return std::make_unique<Fake>(name, &m_log);
    }

    QStringList m_log;
    QStringList m_created;
    ClockControl *m_clock = nullptr;
};

/// The fake behind a window the clock holds.
inline FakeCompanion *fake(CompanionWindow *window)
{
    return static_cast<FakeCompanion *>(window);
}
inline FakeOptionCompanion *fake(OptionCompanion *window)
{
    return static_cast<FakeOptionCompanion *>(window);
}
inline FakePreviewCompanion *fake(PreviewCompanion *window)
{
    return static_cast<FakePreviewCompanion *>(window);
}

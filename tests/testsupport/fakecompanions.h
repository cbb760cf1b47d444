#pragma once

#include "clock/clockcontrol.h"
#include "clock/companionwindow.h"

#include <QStringList>
#include <functional>
#include <memory>

/// A window beside the clock, of the editor's kind so that it stands for any of them, that records what
/// the clock asks of it in a shared log ("option show").
/// Closing it reports the close, as the real windows' close handlers do.
class FakeCompanion : public EditorCompanion
{
public:
    FakeCompanion(QString name, QStringList *log)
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
        reportClosed();
    }
    bool isShown() const override { return m_shown; }
    QRect frameGeometry() const override { return m_geometry; }
    void placeAt(const QPoint &topLeft) override
    {
        m_geometry.moveTopLeft(topLeft);
        record(QStringLiteral("place %1,%2").arg(topLeft.x()).arg(topLeft.y()));
    }
    void reload() override { record(QStringLiteral("reload")); }
    void setPage(OptionPage page) override
    {
        m_page = int(page);
        record(QStringLiteral("page %1").arg(m_page));
    }
    void tick(const QDateTime &) override { ++m_ticks; }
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
        reportClosed();
    }

    void record(const QString &what) { m_log->append(m_name + QLatin1Char(' ') + what); }

    QString m_name;
    QStringList *m_log;
    bool m_shown = false;
    int m_page = -1;
    int m_ticks = 0;
    QRect m_geometry { 100, 80, 400, 300 };
    /// What isPending() and saveState() answer.
    bool m_pending = false;
    QByteArray m_state;
};

/// Makes FakeCompanions named "task", "option", "preview" and "alarm", listing each name in m_created, and
/// keeps the clock each was made for.
class FakeCompanionFactory : public CompanionFactory
{
public:
    std::unique_ptr<CompanionWindow> createTaskForm(ClockControl &clock) override
    {
        return make(QStringLiteral("task"), clock);
    }
    std::unique_ptr<EditorCompanion> createOptionForm(ClockControl &clock) override
    {
        return make(QStringLiteral("option"), clock);
    }
    std::unique_ptr<EditorCompanion> createPrevForm(ClockControl &clock) override
    {
        return make(QStringLiteral("preview"), clock);
    }
    std::unique_ptr<CompanionWindow> createAlarmForm(ClockControl &clock) override
    {
        return make(QStringLiteral("alarm"), clock);
    }

    std::unique_ptr<FakeCompanion> make(const QString &name, ClockControl &clock)
    {
        m_created.append(name);
        m_clock = &clock;
        auto window = std::make_unique<FakeCompanion>(name, &m_log);
        // The preview is the clock's size, with room for it at the options window's right edge.
        if (name == QLatin1String("preview"))
            window->m_geometry.setSize(QSize(130, 73));
        return window;
    }

    QStringList m_log;
    QStringList m_created;
    ClockControl *m_clock = nullptr;
};

/// The FakeCompanion behind a window the clock holds.
inline FakeCompanion *fake(CompanionWindow *window)
{
    return static_cast<FakeCompanion *>(window);
}

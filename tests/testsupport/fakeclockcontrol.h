/*
 * Stands in for the clock when testing the windows beside it. Each override either stores its
 * argument in a public member or counts the call, and tests read those members directly.
 * m_companions is built with this object as its clock, so companion windows made through it get
 * the fake. Its factory is null unless one is given.
 */
#pragma once

#include "clock/clockcontrol.h"
#include "clock/clockticks.h"
#include "clock/companionwindows.h"

#include <QStringList>

/// A clock without a window, for testing the windows beside the clock: it keeps what they apply, and the
/// test drives its ticks through ticks().tick(time).
class FakeClockControl : public ClockControl
{
public:
    // m_companions is declared after every other member, so those members are already constructed
    // when it takes *this.
    explicit FakeClockControl(CompanionFactory *factory = nullptr)
        : m_companions(*this, factory)
    { }

    ClockAppearance look() const override { return m_look; }
    void setLook(const ClockAppearance &look) override
    {
        m_look = look;
        ++m_looksApplied;
    }
    ClockSettings settings() const override { return m_settings; }
    void setSettings(const ClockSettings &settings) override { m_settings = settings; }
    QStringList skinNames() const override { return m_skins; }
    // Adding a name already present moves it to the front instead of adding it twice: ["a", "b"]
    // with "b" gives ["b", "a"].
    void addSkinOnTop(const QString &name) override
    {
        m_skins.removeAll(name);
        m_skins.prepend(name);
    }
    void removeSkin(const QString &name) override { m_skins.removeAll(name); }
    void refreshSkins() override { ++m_skinRefreshes; }
    void setTrayAnimated(bool on) override { m_trayAnimated = on; }
    void playReminderSound() override { ++m_reminderSounds; }
    ClockTicks &ticks() override { return m_ticks; }
    CompanionWindows &companions() override { return m_companions; }

    ClockAppearance m_look;
    int m_looksApplied = 0;
    ClockSettings m_settings;
    QStringList m_skins;
    int m_skinRefreshes = 0;
    bool m_trayAnimated = false;
    int m_reminderSounds = 0;
    ClockTicks m_ticks;
    CompanionWindows m_companions;
};

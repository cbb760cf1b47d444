/*
 * Builds a ClockWindow over fakes: a temporary folder as the program folder, and one fake per
 * service. The constructor wires each fake into a ClockServices by address, so the fixture must
 * stay alive as long as any clock it starts. Tests set up the fakes first, then call start and
 * read what the fakes recorded.
 */
#pragma once

#include "appearance/skincatalogue.h"
#include "clock/clockwindow.h"
#include "testsupport/fakecompanions.h"
#include "testsupport/fakeservices.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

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
        services.dialogs = &dialogs;
        services.companions = &companions;
        services.programFolder = ProgramFolder(folder.path());
        services.executablePath = folder.filePath(QStringLiteral("tarrowin"));
    }

    /// Makes the clock window and shows it, as the program does.
    ClockWindow &start()
    {
        // Calling start again destroys the earlier clock before the new one takes its place.
        clock = std::make_unique<ClockWindow>(services);
        clock->show();
        return *clock;
    }

    QString skinFolder() const { return services.programFolder.skinFolder(); }
    QString skinPath(const QString &name) const { return SkinCatalogue::skinFile(skinFolder(), name); }

    QTemporaryDir folder;
    FakeSettingsStore settings;
    FakeAutostart autostart;
    FakeSoundPlayer sound;
    FakeTimeSource time;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    FakeTaskbarPresence taskbar;
    FakeCompanionFactory companions;
    ClockServices services;
    // Declared last, so it is destroyed first, before the fakes and folder it points into.
    std::unique_ptr<ClockWindow> clock;
};

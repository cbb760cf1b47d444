#include "clock/clockticks.h"
#include "clock/clockwindow.h"
#include "planner/planalarms.h"
#include "planner/plansync.h"
#include "planner/sync/processsyncrunner.h"
#include "planner/syncoptionsgroup.h"
#include "platform/canberrasoundplayer.h"
#include "platform/closerequests.h"
#include "platform/desktop.h"
#include "platform/desktopfileopener.h"
#include "platform/dialogs.h"
#include "platform/freedesktopnotifier.h"
#include "platform/heap.h"
#include "platform/keychainsecretstore.h"
#include "platform/logindpoweroff.h"
#include "platform/programfolder.h"
#include "platform/qsettingsstore.h"
#include "platform/singleinstance.h"
#include "platform/sleepwatcher.h"
#include "platform/taskbarpresence.h"
#include "platform/timesource.h"
#include "platform/windowshape.h"
#include "platform/xdgautostart.h"
#include "shell/application.h"
#include "shell/commandline.h"
#include "shell/plancommands.h"
#include "shell/shellcompanionfactory.h"
#include "shell/synccommands.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcProgramFolder, "tarrowin.folder", QtWarningMsg)

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Plan files and the sync are worked on with no display and no clock; only the sync's secret store needs
// the session bus.
int runCommand(const CommandLine &line)
{
    QCoreApplication::setOrganizationName(Application::OrganizationName);
    QCoreApplication::setApplicationName(Application::ApplicationName);
    QSettingsStore settings;
    if (line.outcome() == CommandLine::Outcome::SyncAccount
        || line.outcome() == CommandLine::Outcome::SyncNow) {
        KeychainSecretStore secrets(Application::ApplicationName);
        return SyncCommands::run(line, ProgramFolder::ofExecutable(), settings, secrets);
    }
    const SystemTimeSource time;
    return PlanCommands::run(line, ProgramFolder::ofExecutable(), settings, time.now());
}

// The pause between syncs that went through; the end-to-end tests shorten it, nothing else should.
void applySyncInterval(PlanSync &sync)
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TARROWIN_SYNC_INTERVAL_SECONDS", &ok);
    if (ok && seconds > 0)
        sync.setInterval(qint64(seconds) * 1000);
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and the version are answered before Qt starts, so they need no display and no session bus.
    const CommandLine early(argumentList(argc, argv));
    if (early.isCommand()) {
        QCoreApplication core(argc, argv);
        return runCommand(early);
    }
    if (early.outcome() != CommandLine::Outcome::Run && !early.mayHoldQtOptions())
        return early.finish();

    if (!Application::preferX11Platform())
        return 1;
    Application::useExactScaleFactors();
    QtDialogs dialogs(Application::Title);
    Application app(argc, argv, dialogs);
    // The application object has taken out its own options; what is left must be ours.
    if (early.outcome() != CommandLine::Outcome::Run) {
        const CommandLine line(QCoreApplication::arguments());
        if (line.isCommand())
            return runCommand(line);
        if (line.outcome() != CommandLine::Outcome::Run)
            return line.finish();
    }

    const ProgramFolder programFolder = ProgramFolder::ofExecutable();
    qCInfo(lcProgramFolder, "%s", qUtf8Printable(programFolder.reason()));

    SingleInstance instance(Application::Title);
    if (!instance.acquire())
        return 0;

    Application::installFontFallbacks();

    QSettingsStore settings;
    XdgAutostart autostart;
    CanberraSoundPlayer sound;
    SystemTimeSource time;
    SystemDesktop desktop;
    NativeWindowShape windowShape;
    SystemTaskbarPresence taskbar;
    LogindPowerOff powerOff;
    DesktopFileOpener fileOpener;

    ClockServices services;
    services.settings = &settings;
    services.autostart = &autostart;
    services.sound = &sound;
    services.time = &time;
    services.desktop = &desktop;
    services.dialogs = &dialogs;
    services.windowShape = &windowShape;
    services.taskbar = &taskbar;
    // A first start of an installed program finds no folder of its own yet.
    if (!programFolder.makeUserFolder())
        qCWarning(lcProgramFolder, "cannot create %s", qUtf8Printable(programFolder.userPath()));
    services.programFolder = programFolder;
    ShellCompanionFactory companions(dialogs, services.programFolder, time);
    companions.setSettings(&settings);
    companions.setPowerOff(&powerOff);
    services.companions = &companions;
    services.executablePath = QCoreApplication::applicationFilePath();

    // The planner outlives the clock's windows, the calendar tool among them, which show its plans.
    // The icon is the one the desktop entry names.
    FreedesktopNotifier notifier(Application::DesktopFileName);
    std::unique_ptr<PlanAlarms> planAlarms;
    ClockWindow clock(services);

    // Plans fire from the start, whether or not the calendar tool is ever opened. The file is opened once
    // the clock has painted, or at its first tick should it not paint: a large plan table must not hold up
    // the clock's first appearance.
    PlanAlarmServices planServices;
    planServices.dialogs = &dialogs;
    planServices.time = &time;
    planServices.fileOpener = &fileOpener;
    planServices.notifier = &notifier;
    planServices.reminders = [&] { return companions.reminderSink(clock); };
    planServices.powerOffWarning = [&] { return companions.powerOffWarning(clock); };
    planServices.databaseFile = services.programFolder.databaseFile();
    SleepWatcher sleepWatcher;
    // The plans sync with the account of the settings while the clock runs, each sync in a process of its
    // own (this program's --sync-now), which reads the password from the secret store: the clock itself
    // opens no connection and keeps no password. It speaks to the secret store only to save an account.
    KeychainSecretStore secrets(Application::ApplicationName);
    ProcessSyncRunner syncRunner(services.executablePath, { QStringLiteral("--sync-now") });
    PlanSyncServices syncServices;
    syncServices.settings = &settings;
    syncServices.secrets = &secrets;
    syncServices.runner = &syncRunner;
    syncServices.time = &time;
    syncServices.notifier = &notifier;
    syncServices.databaseFile = planServices.databaseFile;
    std::unique_ptr<PlanSync> planSync;
    const auto startPlanner = [&] {
        if (planAlarms)
            return;
        planAlarms = std::make_unique<PlanAlarms>(clock, planServices);
        QObject::connect(&sleepWatcher, &SleepWatcher::resumed, planAlarms.get(), &PlanAlarms::resumed);
        planSync = std::make_unique<PlanSync>(planAlarms->store(), syncServices);
        applySyncInterval(*planSync);
        QObject::connect(&clock.ticks(), &ClockTicks::ticked, planSync.get(), &PlanSync::tick);
        QObject::connect(&sleepWatcher, &SleepWatcher::resumed, planSync.get(), &PlanSync::woke);
        planSync->start();
        // The start-up is over; what it allocated and freed goes back to the system.
        Heap::releaseUnused();
    };
    companions.setPlanAlarms([&] {
        startPlanner();
        return planAlarms.get();
    });
    companions.setPlanSync([&] {
        startPlanner();
        return planSync.get();
    });
    companions.setSyncOptionsGroup([&]() -> QWidget * {
        startPlanner();
        return new SyncOptionsGroup(*planSync, settings, dialogs);
    });
    // Queued, so the painted face reaches the screen first.
    QObject::connect(&clock, &ClockWindow::firstPainted, &clock, startPlanner,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QObject::connect(&clock.ticks(), &ClockTicks::ticked, &clock, startPlanner, Qt::SingleShotConnection);
    QObject::connect(&clock, &ClockWindow::clockClosed, &app, &QCoreApplication::quit);
    QObject::connect(&instance, &SingleInstance::activationRequested, &clock, &ClockWindow::activate);
    CloseRequests closeRequests;
    QObject::connect(&closeRequests, &CloseRequests::closeRequested, &clock, &ClockWindow::closeForSystem);
    QObject::connect(&clock, &ClockWindow::closing, &closeRequests, &CloseRequests::closeStarted);
    clock.show();
    return app.exec();
}

#include "clock/clockwindow.h"
#include "platform/canberrasoundplayer.h"
#include "platform/closerequests.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/qsettingsstore.h"
#include "platform/singleinstance.h"
#include "platform/taskbarpresence.h"
#include "platform/timesource.h"
#include "platform/windowshape.h"
#include "platform/xdgautostart.h"
#include "shell/application.h"
#include "shell/shellcompanionfactory.h"

int main(int argc, char *argv[])
{
    Application::preferX11Platform();
    Application::useExactScaleFactors();
    QtDialogs dialogs(Application::Title);
    Application app(argc, argv, dialogs);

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

    ClockServices services;
    services.settings = &settings;
    services.autostart = &autostart;
    services.sound = &sound;
    services.time = &time;
    services.desktop = &desktop;
    services.dialogs = &dialogs;
    services.windowShape = &windowShape;
    services.taskbar = &taskbar;
    services.programFolder = ProgramFolder::ofExecutable();
    ShellCompanionFactory companions(dialogs, services.programFolder, sound, time);
    services.companions = &companions;
    services.executablePath = QCoreApplication::applicationFilePath();

    ClockWindow clock(services);
    QObject::connect(&clock, &ClockWindow::clockClosed, &app, &QCoreApplication::quit);
    QObject::connect(&instance, &SingleInstance::activationRequested, &clock, &ClockWindow::activate);
    CloseRequests closeRequests;
    QObject::connect(&closeRequests, &CloseRequests::closeRequested, &clock, &ClockWindow::closeForSystem);
    QObject::connect(&clock, &ClockWindow::closing, &closeRequests, &CloseRequests::closeStarted);
    clock.show();
    return app.exec();
}

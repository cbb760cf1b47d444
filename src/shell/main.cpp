#include "application.h"
#include "clockwindow.h"
#include "closerequests.h"
#include "desktop.h"
#include "messageservice.h"
#include "qsettingsstore.h"
#include "qtsoundplayer.h"
#include "singleinstance.h"
#include "taskbarpresence.h"
#include "timesource.h"
#include "windowshape.h"
#include "xdgautostart.h"

#include <QDir>

int main(int argc, char *argv[])
{
    Application::preferX11Platform();
    Application::useExactScaleFactors();
    MessageBoxService messages(Application::Title);
    Application app(argc, argv, messages);

    SingleInstance instance(Application::Title);
    if (!instance.acquire())
        return 0;

    Application::installFontFallbacks();

    QSettingsStore settings;
    XdgAutostart autostart;
    QtSoundPlayer sound;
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
    services.messages = &messages;
    services.windowShape = &windowShape;
    services.taskbar = &taskbar;
    services.programFolder = QCoreApplication::applicationDirPath();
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

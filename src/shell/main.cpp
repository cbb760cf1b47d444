#include "clock/clockwindow.h"
#include "platform/closerequests.h"
#include "platform/desktop.h"
#include "platform/messageservice.h"
#include "platform/qsettingsstore.h"
#include "platform/qtsoundplayer.h"
#include "platform/singleinstance.h"
#include "platform/timesource.h"
#include "platform/xdgautostart.h"
#include "shell/application.h"

#include <QDir>

int main(int argc, char *argv[])
{
    Application::preferX11Platform();
    MessageBoxService messages;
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

    ClockServices services;
    services.settings = &settings;
    services.autostart = &autostart;
    services.sound = &sound;
    services.time = &time;
    services.desktop = &desktop;
    services.messages = &messages;
    services.programFolder = QCoreApplication::applicationDirPath();
    services.executablePath = QCoreApplication::applicationFilePath();

    ClockWindow clock(services);
    QObject::connect(&clock, &ClockWindow::clockClosed, &app, &QCoreApplication::quit);
    QObject::connect(&instance, &SingleInstance::activationRequested, &clock, &ClockWindow::activate);
    CloseRequests closeRequests;
    QObject::connect(&closeRequests, &CloseRequests::closeRequested, &clock, &QWidget::close);
    clock.show();
    return app.exec();
}

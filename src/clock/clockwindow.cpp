#include "clock/clockwindow.h"

#include "appearance/appearanceerror.h"
#include "appearance/skinfile.h"
#include "clock/clockmenu.h"
#include "clock/clocktrayicon.h"
#include "platform/autostart.h"
#include "platform/desktop.h"
#include "platform/messageservice.h"
#include "platform/settingsstore.h"
#include "platform/soundplayer.h"
#include "platform/timesource.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

namespace {

const QString DefaultSkin = QStringLiteral("Default");
const QString SkinFolderMissing
    = QStringLiteral("警告: 无法保存当前外观！\n原因: 外观文件目录不存在且无法创建。");

} // namespace

ClockWindow::ClockWindow(const ClockServices &services, QWidget *parent)
    : ClockFace(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
{
    setWindowTitle(Caption);
    m_clockTimer.setSingleShot(true);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_clockTimer, &QTimer::timeout, this, [this] {
        ClockTimerActionExecute();
        scheduleTick();
    });

    m_menu = new ClockMenu(&m_catalogue, this);
    connect(m_menu, &ClockMenu::commandTriggered, this, &ClockWindow::ClockMenuActionExecute);
    connect(m_menu, &ClockMenu::skinChosen, this, &ClockWindow::chooseSkin);
    connect(this, &ClockFace::contextMenuRequested, this, &ClockWindow::showMenu);

    LoadLastOptionActionExecute();
}

ClockWindow::~ClockWindow() = default;

QString ClockWindow::skinFolder() const
{
    return QDir(m_services.programFolder).filePath(QStringLiteral("csk"));
}

void ClockWindow::report(const QString &text)
{
    m_services.messages->showMessage(text, isVisible() ? this : nullptr);
}

void ClockWindow::LoadLastOptionActionExecute()
{
    // A failure in one step is reported and the next steps still run, so the clock never starts frozen.
    if (QFileInfo::exists(QDir(skinFolder()).filePath(DefaultSkin + QStringLiteral(".csk"))))
        SkinListClick(DefaultSkin);
    else
        ApplyBuiltInAppearance(*this);

    loadSettings();

    m_catalogue.build(SkinCatalogue::enumerateSkinFiles(skinFolder()));

    m_trayIcon = new ClockTrayIcon(this);
    connect(m_trayIcon, &ClockTrayIcon::menuRequested, this, &ClockWindow::showMenu);

    FormsCreated = false;
    OptionShown = false;
    TaskShown = false;
    PrevShown = false;
    m_idle.HiddenByIdle = false;
    scheduleTick();
}

void ClockWindow::loadSettings()
{
    const SettingsLoadResult loaded
        = loadClockSettings(*m_services.settings, *m_services.autostart, m_services.executablePath);
    m_settings = loaded.settings;
    setWindowFlag(Qt::WindowStaysOnTopHint, m_settings.StayOnTop);
    placeWindow(m_settings);
    if (!loaded.errors.isEmpty())
        report(loaded.errors.join(QLatin1Char('\n')));
}

void ClockWindow::placeWindow(const ClockSettings &settings)
{
    const QRect screen = m_services.desktop->primaryScreenGeometry();
    const int x = settings.PositionX.value_or(screen.left() + screen.width() - width());
    const int y = settings.PositionY.value_or(screen.top());
    move(x, y);
}

void ClockWindow::scheduleTick()
{
    m_clockTimer.start(msecsToNextTick(m_services.time->now().time()));
}

void ClockWindow::ClockTimerActionExecute()
{
    const QDateTime now = m_services.time->now();
    setTimeText(m_formatter.format(timeFormat(), now));

    if (!FormsCreated)
        createCompanionWindows();

    if (!m_settings.DisOCHint) {
        const int hour = m_chime.hourToStrike(m_services.time->now());
        if (hour >= 0)
            m_services.sound->play(chimeFile(m_services.programFolder, hour));
    }

    if (m_settings.AutoHide) {
        switch (m_idle.step(m_services.desktop->pointerPosition(), m_settings.AutoHideTime)) {
        case IdleWatch::Action::Show:
            show();
            break;
        case IdleWatch::Action::Hide:
            hide();
            break;
        case IdleWatch::Action::None:
            break;
        }
    }

    const QPoint onScreen = keepOnScreen(QRect(pos(), size()), m_services.desktop->primaryScreenGeometry());
    if (onScreen != pos())
        move(onScreen);

    if (PrevShown && m_prevForm)
        m_prevForm->tick(now);
}

void ClockWindow::createCompanionWindows()
{
    // The windows beside the clock are made here, on the first tick, once.
    if (CompanionFactory *factory = m_services.companions) {
        m_taskForm = factory->createTaskForm();
        m_optionForm = factory->createOptionForm();
        m_prevForm = factory->createPrevForm();
    }
    FormsCreated = true;
}

void ClockWindow::SkinListClick(const QString &name)
{
    const QString path = QDir(skinFolder()).filePath(name + QStringLiteral(".csk"));
    try {
        ApplyAppearance(*this, ReadSkinFile(path));
    } catch (const AppearanceError &error) {
        report(error.message());
        return;
    }
    if (PrevShown && m_optionForm)
        m_optionForm->reload();
}

void ClockWindow::chooseSkin(const QString &name)
{
    m_catalogue.addOnTop(name);
    SkinListClick(name);
}

void ClockWindow::showMenu(const QPoint &globalPos)
{
    activateWindow();
    m_menu->popup(globalPos);
}

void ClockWindow::ClockMenuActionExecute(QAction *action)
{
    if (!action)
        return;
    switch (action->data().toInt()) {
    case ClockMenu::OptionCommand:
        showOptionPage(0);
        break;
    case ClockMenu::EditSkinCommand:
        showOptionPage(1);
        break;
    case ClockMenu::TaskListCommand:
        showCalendar();
        break;
    case ClockMenu::HideCommand:
        toggleHidden(action);
        break;
    case ClockMenu::ExitCommand:
        close();
        break;
    default:
        break;
    }
}

void ClockWindow::showOptionPage(int page)
{
    if (!FormsCreated)
        createCompanionWindows();
    if (TaskShown) {
        if (m_taskForm)
            m_taskForm->closeWindow();
        TaskShown = false;
    }
    if (!m_optionForm)
        return;
    m_optionForm->setPage(page);
    if (!OptionShown) {
        m_optionForm->showWindow();
        OptionShown = true;
    } else {
        if (page == 0 && PrevShown) {
            if (m_prevForm)
                m_prevForm->closeWindow();
            PrevShown = false;
        }
        m_optionForm->reload();
    }
    if (page == 1 && !PrevShown && m_prevForm) {
        const QRect editor = m_optionForm->frameGeometry();
        m_prevForm->placeAt(QPoint(editor.left() + editor.width(), editor.top()));
        m_prevForm->showWindow();
        PrevShown = true;
    }
}

void ClockWindow::showCalendar()
{
    if (!FormsCreated)
        createCompanionWindows();
    if (OptionShown) {
        if (m_optionForm)
            m_optionForm->closeWindow();
        optionFormClosed();
    }
    if (!TaskShown && m_taskForm) {
        m_taskForm->showWindow();
        TaskShown = true;
    }
}

void ClockWindow::optionFormClosed()
{
    OptionShown = false;
    if (PrevShown) {
        if (m_prevForm)
            m_prevForm->closeWindow();
        PrevShown = false;
    }
}

void ClockWindow::taskFormClosed()
{
    TaskShown = false;
}

void ClockWindow::toggleHidden(QAction *action)
{
    if (action->text() == ClockMenu::HideCaption) {
        action->setText(ClockMenu::ShowCaption);
        hide();
    } else {
        action->setText(ClockMenu::HideCaption);
        show();
    }
}

void ClockWindow::activate()
{
    m_menu->commandAction(ClockMenu::HideCommand)->setText(ClockMenu::HideCaption);
    show();
    raise();
    activateWindow();
}

void ClockWindow::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
    emit clockClosed();
}

void ClockWindow::FormCloseQuery()
{
    // Saving never refuses the close: a failure is reported and the program still ends.
    SaveAllOptions();
}

void ClockWindow::SaveAllOptions()
{
    const QString settingsError = saveClockSettings(*m_services.settings, m_settings, pos());
    if (!settingsError.isEmpty())
        report(settingsError);
    saveLook();
}

void ClockWindow::saveLook()
{
    const QString folder = skinFolder();
    if (!QDir().mkpath(folder)) {
        report(SkinFolderMissing);
        return;
    }
    try {
        WriteSkinFile(QDir(folder).filePath(DefaultSkin + QStringLiteral(".csk")), CaptureAppearance(*this));
    } catch (const AppearanceError &error) {
        report(error.message());
    }
}

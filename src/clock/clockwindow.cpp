#include "clock/clockwindow.h"

#include "appearance/appearanceerror.h"
#include "appearance/skinfile.h"
#include "clock/clockmenu.h"
#include "clock/clocktrayicon.h"
#include "platform/autostart.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/settingsstore.h"
#include "platform/soundplayer.h"
#include "platform/taskbarpresence.h"
#include "platform/timesource.h"
#include "platform/windowshape.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWindow>
#include <stdexcept>

namespace {

const QString SkinFolderMissing
    = QStringLiteral("警告: 无法保存当前外观！\n原因: 外观文件目录不存在且无法创建。");

} // namespace

QStringList ClockServices::missing() const
{
    QStringList names;
    const std::pair<const void *, const char *> required[] = {
        { settings, "settings" },
        { autostart, "autostart" },
        { sound, "sound" },
        { time, "time" },
        { desktop, "desktop" },
        { dialogs, "dialogs" },
    };
    for (const auto &[service, name] : required) {
        if (!service)
            names.append(QLatin1String(name));
    }
    if (programFolder.path().isEmpty())
        names.append(QStringLiteral("programFolder"));
    return names;
}

const ClockServices &ClockWindow::checked(const ClockServices &services)
{
    const QStringList missing = services.missing();
    if (!missing.isEmpty())
        throw std::invalid_argument(
            "the clock window needs these services: " + missing.join(u", ").toStdString());
    return services;
}

ClockWindow::ClockWindow(const ClockServices &services, QWidget *parent)
    : ClockFace(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_services(checked(services))
    , m_companions(*this, services.companions)
{
    setWindowTitle(Caption);
    m_clockTimer.setSingleShot(true);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_clockTimer, &QTimer::timeout, this, [this] {
        QElapsedTimer took;
        took.start();
        ClockTimerActionExecute();
        // From the time the tick read and how long it took, not from another reading: each reading of the
        // local time asks the system whether its time zone changed.
        scheduleTick(m_tickTime.time().addMSecs(int(took.elapsed())));
    });

    connect(this, &ClockFace::contextMenuRequested, this, &ClockWindow::showMenu);

    LoadLastOptionActionExecute();
}

ClockWindow::~ClockWindow() = default;

void ClockWindow::report(const QString &text)
{
    if (m_closeForSystem) {
        qCritical("%s", qUtf8Printable(text));
        return;
    }
    // A box before the clock shows would stand alone on the desktop and hold up the start.
    if (!m_shownOnce) {
        m_pendingReports.append(text);
        return;
    }
    m_services.dialogs->message(text, isVisible() ? this : nullptr);
}

void ClockWindow::showPendingReports()
{
    // The tick goes on while a box is open; a close while one is open drops the rest.
    while (!m_pendingReports.isEmpty() && !m_closing)
        report(m_pendingReports.takeFirst());
}

void ClockWindow::LoadLastOptionActionExecute()
{
    // A failure in one step is reported and the next steps still run, so the clock never starts frozen.
    if (QFileInfo::exists(m_services.programFolder.skinFile(SkinCatalogue::defaultSkinName())))
        applyDefaultSkin();
    else
        applyBuiltInAppearance(*this);

    loadSettings();

    refreshSkins();

    m_trayIcon = new ClockTrayIcon(this);
    connect(m_trayIcon, &ClockTrayIcon::menuRequested, this, &ClockWindow::showMenu);

    m_idle.HiddenByIdle = false;
    scheduleTick(m_services.time->now().time());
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

void ClockWindow::applyDefaultSkin()
{
    // Unlike a skin chosen from the menu, the default look goes on past a picture that is missing: the
    // user's text, format and font still show, and the saved skin keeps naming the picture.
    try {
        const QString pictureError = applyAppearancePastPicture(
            *this, ReadSkinFile(m_services.programFolder.skinFile(SkinCatalogue::defaultSkinName())));
        if (!pictureError.isEmpty())
            report(pictureError);
    } catch (const AppearanceError &error) {
        // A file that could not be read whole; the exit save leaves it alone.
        applyBuiltInAppearance(*this);
        report(error.message());
    }
}

void ClockWindow::placeWindow(const ClockSettings &settings)
{
    const QRect screen = m_services.desktop->primaryScreenGeometry();
    const auto stored = [](qint32 value) { return qBound(-MaxStoredOffset, value, MaxStoredOffset); };
    const int x = settings.PositionX ? stored(*settings.PositionX) : screen.left() + screen.width() - width();
    const int y = settings.PositionY ? stored(*settings.PositionY) : screen.top();
    // Placed on screen before it first shows: a window manager places a window that starts off screen
    // where it likes.
    placeFace(keepOnScreen(QRect(QPoint(x, y), size()), screen));
}

QPoint ClockWindow::placement() const
{
    return m_hiddenAt.value_or(facePosition());
}

// The clock has no frame, yet a window manager may announce one for a moment while it maps the window,
// and Qt can go on counting that frame: a window placed by its frame would then sit below the corner it
// was put in. So the clock reads and sets where its face is, never where a frame would be.
QPoint ClockWindow::facePosition() const
{
    return geometry().topLeft();
}

void ClockWindow::placeFace(const QPoint &position)
{
    setGeometry(QRect(position, size()));
}

void ClockWindow::moveTo(const QPoint &position)
{
    if (m_hiddenAt)
        m_hiddenAt = position;
    placeFace(position);
}

void ClockWindow::scheduleTick(const QTime &now)
{
    m_clockTimer.start(msecsToNextTick(now));
}

void ClockWindow::ClockTimerActionExecute()
{
    const QDateTime now = m_services.time->now();
    m_tickTime = now;
    setTimeText(m_formatter.format(timeFormat(), now));

    if (!m_settings.DisOCHint) {
        const int hour = m_chime.hourToStrike(now);
        if (hour >= 0)
            m_services.sound->play(m_services.programFolder.chimeFile(hour));
    }

    if (m_settings.AutoHide) {
        const auto pointer = [this] { return m_services.desktop->pointerPosition(); };
        switch (m_idle.tick(pointer, m_settings.AutoHideTime)) {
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

    if (m_settlingAt && m_paintedSinceShow)
        m_settlingAt.reset();
    const QPoint onScreen
        = keepOnScreen(QRect(placement(), size()), m_services.desktop->primaryScreenGeometry());
    if (onScreen != placement())
        moveTo(onScreen);

    m_companions.tick(now);
    m_ticks.tick(now);
}

void ClockWindow::SkinListClick(const QString &name)
{
    const QString path = m_services.programFolder.skinFile(name);
    try {
        ApplyAppearance(*this, ReadSkinFile(path));
    } catch (const AppearanceError &error) {
        report(error.message());
        return;
    }
    m_companions.skinApplied();
}

void ClockWindow::chooseSkin(const QString &name)
{
    m_catalogue.addOnTop(name);
    SkinListClick(name);
}

ClockMenu *ClockWindow::menu()
{
    if (!m_menu) {
        m_menu = new ClockMenu(&m_catalogue, this);
        connect(m_menu, &ClockMenu::commandTriggered, this, &ClockWindow::ClockMenuActionExecute);
        connect(m_menu, &ClockMenu::skinChosen, this, &ClockWindow::chooseSkin);
    }
    return m_menu;
}

void ClockWindow::showMenu(const QPoint &globalPos)
{
    activateWindow();
    menu()->popup(globalPos);
}

void ClockWindow::ClockMenuActionExecute(QAction *action)
{
    if (!action)
        return;
    switch (action->data().toInt()) {
    case ClockMenu::OptionCommand:
        m_companions.showOptionPage(OptionPage::General);
        break;
    case ClockMenu::EditSkinCommand:
        m_companions.showOptionPage(OptionPage::Look);
        break;
    case ClockMenu::TaskListCommand:
        m_companions.showCalendar();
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
    // A menu not built yet starts with this caption.
    if (m_menu)
        m_menu->commandAction(ClockMenu::HideCommand)->setText(ClockMenu::HideCaption);
    // Minimised by "show desktop" or the window list, it is brought back as well as a hidden one.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool ClockWindow::applyDeviceShape(const QRegion &deviceShape)
{
    return m_services.windowShape && m_services.windowShape->setShape(this, deviceShape);
}

bool ClockWindow::removeDeviceShape()
{
    return m_services.windowShape && m_services.windowShape->clearShape(this);
}

QSize ClockWindow::largestScreenSize() const
{
    return m_services.desktop ? m_services.desktop->largestScreenSize() : ClockFace::largestScreenSize();
}

void ClockWindow::showEvent(QShowEvent *event)
{
    ClockFace::showEvent(event);
    if (event->spontaneous())
        return;
    // The window is not mapped yet: what is set now is what the window manager sees when it maps it.
    if (m_services.taskbar)
        m_services.taskbar->keepOffTaskbar(windowHandle());
    if (m_hiddenAt) {
        placeFace(*m_hiddenAt);
        m_hiddenAt.reset();
    }
    m_settlingAt = facePosition();
    m_settleCorrections = 3;
    m_paintedSinceShow = false;
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (!m_pendingReports.isEmpty())
            QTimer::singleShot(0, this, &ClockWindow::showPendingReports);
    }
}

void ClockWindow::hideEvent(QHideEvent *event)
{
    ClockFace::hideEvent(event);
    if (!event->spontaneous() && !m_hiddenAt)
        m_hiddenAt = facePosition();
}

void ClockWindow::moveEvent(QMoveEvent *event)
{
    ClockFace::moveEvent(event);
    if (!m_settlingAt)
        return;
    // The program's own moves say where the window belongs.
    if (!event->spontaneous()) {
        m_settlingAt = facePosition();
        return;
    }
    // A window manager that places the window anew as it maps it (some do so just after the window first
    // paints) is overruled, a few times at most so that one that insists cannot start a tug of war. The
    // first tick after the window painted, or a drag, ends this: from then on a move is somebody's choice.
    if (isVisible() && facePosition() != *m_settlingAt && m_settleCorrections > 0) {
        --m_settleCorrections;
        placeFace(*m_settlingAt);
    }
}

void ClockWindow::paintEvent(QPaintEvent *event)
{
    ClockFace::paintEvent(event);
    m_paintedSinceShow = true;
    if (!m_paintedOnce) {
        m_paintedOnce = true;
        emit firstPainted();
    }
}

void ClockWindow::mousePressEvent(QMouseEvent *event)
{
    m_settlingAt.reset();
    ClockFace::mousePressEvent(event);
}

void ClockWindow::closeForSystem()
{
    m_closeForSystem = true;
    close();
}

void ClockWindow::closeEvent(QCloseEvent *event)
{
    emit closing();
    // Problems of the start that were not shown yet come first, the way they would have.
    m_shownOnce = true;
    showPendingReports();
    m_closing = true;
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
    const QString settingsError = saveClockSettings(*m_services.settings, m_settings, placement());
    if (!settingsError.isEmpty())
        report(settingsError);
    saveLook();
}

void ClockWindow::saveLook()
{
    const QString folder = m_services.programFolder.skinFolder();
    if (!QDir().mkpath(folder)) {
        report(SkinFolderMissing);
        return;
    }
    try {
        WriteSkinFile(
            SkinCatalogue::skinFile(folder, SkinCatalogue::defaultSkinName()), CaptureAppearance(*this));
    } catch (const AppearanceError &error) {
        report(error.message());
    }
}

void ClockWindow::setLook(const ClockAppearance &look)
{
    ClockFace::setLook(look);
}

void ClockWindow::setSettings(const ClockSettings &settings)
{
    const std::optional<qint32> x = m_settings.PositionX;
    const std::optional<qint32> y = m_settings.PositionY;
    m_settings = settings;
    m_settings.PositionX = x;
    m_settings.PositionY = y;
    const bool written = m_settings.AutoRun ? m_services.autostart->write(m_services.executablePath)
                                            : m_services.autostart->remove();
    if (!written)
        report(QStringLiteral("Failed to set data for 'Tarrowin'"));
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != m_settings.StayOnTop) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, m_settings.StayOnTop);
        // Qt's X11 platform makes the native window anew for this flag inside show(), after the show event,
        // and the new window would lack what the show event sets (no taskbar entry, the shape). Made anew
        // here with its new flags, the window the show event sets up is the one that maps.
        if (QWindow *native = windowHandle()) {
            native->setFlags(windowFlags());
            native->destroy();
            native->create();
        }
        // Changing a window flag hides the window.
        if (shown)
            show();
    }
}

void ClockWindow::addSkinOnTop(const QString &name)
{
    m_catalogue.addOnTop(name);
}

void ClockWindow::removeSkin(const QString &name)
{
    m_catalogue.remove(name);
}

void ClockWindow::refreshSkins()
{
    m_catalogue.build(SkinCatalogue::enumerateSkinFolders(m_services.programFolder.skinFolders()));
}

void ClockWindow::setTrayAnimated(bool on)
{
    if (m_trayIcon)
        m_trayIcon->setAnimated(on);
}

void ClockWindow::playReminderSound()
{
    if (!m_settings.AlarmWavFile.isEmpty() && !m_settings.DisAlarmWav)
        m_services.sound->play(m_settings.AlarmWavFile);
}

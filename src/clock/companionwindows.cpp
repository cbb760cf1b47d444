#include "clock/companionwindows.h"

#include "platform/fontcache.h"
#include "platform/heap.h"
#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>

std::unique_ptr<CompanionWindow> CompanionFactory::createTaskForm(ClockControl &)
{
    return nullptr;
}

std::unique_ptr<OptionCompanion> CompanionFactory::createOptionForm(ClockControl &)
{
    return nullptr;
}

std::unique_ptr<PreviewCompanion> CompanionFactory::createPrevForm(ClockControl &)
{
    return nullptr;
}

std::unique_ptr<CompanionWindow> CompanionFactory::createAlarmForm(ClockControl &)
{
    return nullptr;
}

CompanionWindows::CompanionWindows(ClockControl &clock, CompanionFactory *factory)
    : m_clock(clock)
    , m_factory(factory)
{
    m_letGo.setSingleShot(true);
    m_letGo.setInterval(0);
    QObject::connect(&m_letGo, &QTimer::timeout, [this] { letGoOfClosed(); });
    m_releaseCaches.setSingleShot(true);
    m_releaseCaches.setInterval(ReleaseDelay);
    QObject::connect(&m_releaseCaches, &QTimer::timeout, [this] { releaseCaches(); });
}

CompanionWindows::~CompanionWindows()
{
    // A window closing on its way out must not report to a half-destroyed owner.
    const std::initializer_list<CompanionWindow *> windows { m_taskForm.get(), m_optionForm.get(),
        m_prevForm.get(), m_alarmForm.get() };
    for (CompanionWindow *window : windows) {
        if (window)
            window->setClosedHandler({});
    }
}

template <typename Window>
std::unique_ptr<Window> CompanionWindows::made(
    std::unique_ptr<Window> window, void (CompanionWindows::*closed)())
{
    if (window && closed)
        window->setClosedHandler([this, closed] { (this->*closed)(); });
    return window;
}

void CompanionWindows::makeTaskForm()
{
    if (m_taskFormCreated)
        return;
    m_taskFormCreated = true;
    if (m_factory)
        m_taskForm = made(m_factory->createTaskForm(m_clock), &CompanionWindows::taskFormClosed);
    if (m_taskForm && !m_taskState.isEmpty())
        m_taskForm->restoreState(m_taskState);
}

void CompanionWindows::makeEditor()
{
    if (m_editorCreated)
        return;
    m_editorCreated = true;
    if (m_factory) {
        m_optionForm = made(m_factory->createOptionForm(m_clock), &CompanionWindows::optionFormClosed);
        m_prevForm = made(m_factory->createPrevForm(m_clock), &CompanionWindows::prevFormClosed);
    }
    if (m_optionForm && !m_optionState.isEmpty())
        m_optionForm->restoreState(m_optionState);
    if (m_prevForm && !m_prevState.isEmpty())
        m_prevForm->restoreState(m_prevState);
}

void CompanionWindows::letGoOfClosed()
{
    const bool taskFormGone = letGoOfTaskForm();
    const bool editorGone = letGoOfEditor();
    if (taskFormGone || editorGone)
        m_releaseCaches.start();
}

void CompanionWindows::releaseCaches()
{
    // The style's pictures of the controls just destroyed (frames, tabs, buttons) would stay cached for
    // the rest of the day; the clock's face does not draw from that cache.
    QPixmapCache::clear();
    // Qt's font cache keeps every font engine it made, with its glyph images and the font file it maps,
    // for as long as the program runs unless the cache outgrows a few megabytes: the windows' captions
    // (CJK faces, bold tabs and titles) would stay.
    FontCache::releaseUnused();
    // What the windows held is free now; the allocator keeps most of it until told.
    Heap::releaseUnused();
}

bool CompanionWindows::letGoOfTaskForm()
{
    if (!m_taskForm || m_taskShown || m_taskForm->isShown() || m_taskForm->isPending())
        return false;
    m_taskState = m_taskForm->saveState();
    m_taskForm.reset();
    m_taskFormCreated = false;
    return true;
}

bool CompanionWindows::letGoOfEditor()
{
    if (!m_optionForm || m_optionShown || m_optionForm->isShown() || m_optionForm->isPending())
        return false;
    if (m_prevForm && (m_prevForm->isShown() || m_prevForm->isPending()))
        return false;
    m_optionState = m_optionForm->saveState();
    m_prevState = m_prevForm ? m_prevForm->saveState() : QByteArray();
    // The options window drives the preview; it goes first.
    m_optionForm.reset();
    m_prevForm.reset();
    m_editorCreated = false;
    return true;
}

CompanionWindow *CompanionWindows::alarmForm()
{
    if (!m_alarmFormCreated) {
        m_alarmFormCreated = true;
        if (m_factory)
            m_alarmForm = made(m_factory->createAlarmForm(m_clock), nullptr);
    }
    return m_alarmForm.get();
}

void CompanionWindows::showOptionPage(OptionPage page)
{
    makeEditor();
    if (m_taskShown) {
        m_taskShown = false;
        if (m_taskForm)
            m_taskForm->closeWindow();
    }
    if (!m_optionForm)
        return;
    m_optionForm->setPage(page);
    if (!m_optionShown) {
        m_optionForm->showWindow();
        m_optionShown = true;
    } else {
        if (page == OptionPage::General)
            closePreview();
        m_optionForm->reload();
    }
    if (page == OptionPage::Look && !m_prevShown && m_prevForm) {
        // At the options window's right edge, or below or above it where the screen has no room there. Where
        // it has room nowhere (a 600 x 423 preview beside the options window in the middle of a 1024 x 768
        // screen), the options window moves over so that the two lie side by side, neither hiding the
        // other's controls.
        QRect editor = m_optionForm->frameGeometry();
        const QScreen *screen = QGuiApplication::screenAt(editor.center());
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QSize preview = m_prevForm->frameGeometry().size();
            const QPoint room = ScreenFit::makeRoomBeside(editor, preview, area);
            if (room != editor.topLeft()) {
                m_optionForm->placeAt(room);
                editor.moveTopLeft(room);
            }
            m_prevForm->placeAt(ScreenFit::beside(editor, preview, area));
        } else {
            m_prevForm->placeAt(QPoint(editor.left() + editor.width(), editor.top()));
        }
        m_prevForm->showWindow();
        m_prevShown = true;
    }
}

void CompanionWindows::showCalendar()
{
    makeTaskForm();
    if (m_optionShown) {
        if (m_optionForm)
            m_optionForm->closeWindow();
        optionFormClosed();
    }
    if (!m_taskShown && m_taskForm) {
        m_taskForm->showWindow();
        m_taskShown = true;
    }
}

void CompanionWindows::skinApplied()
{
    if (m_prevShown && m_optionForm)
        m_optionForm->reload();
}

void CompanionWindows::tick(const QDateTime &now)
{
    if (m_prevShown && m_prevForm)
        m_prevForm->tick(now);
}

void CompanionWindows::closePreview()
{
    if (!m_prevShown)
        return;
    m_prevShown = false;
    if (m_prevForm)
        m_prevForm->closeWindow();
}

void CompanionWindows::optionFormClosed()
{
    // The editor's close handler closes its preview as well.
    m_optionShown = false;
    closePreview();
    m_letGo.start();
}

void CompanionWindows::prevFormClosed()
{
    m_prevShown = false;
}

void CompanionWindows::taskFormClosed()
{
    m_taskShown = false;
    m_letGo.start();
}

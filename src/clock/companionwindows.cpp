#include "clock/companionwindows.h"

#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

std::unique_ptr<CompanionWindow> CompanionFactory::createTaskForm(ClockControl &)
{
    return nullptr;
}

std::unique_ptr<EditorCompanion> CompanionFactory::createOptionForm(ClockControl &)
{
    return nullptr;
}

std::unique_ptr<EditorCompanion> CompanionFactory::createPrevForm(ClockControl &)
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
{ }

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
        // At the options window's right edge, or below or above it where the screen has no room there.
        const QRect editor = m_optionForm->frameGeometry();
        const QScreen *screen = QGuiApplication::screenAt(editor.center());
        m_prevForm->placeAt(screen
                ? ScreenFit::beside(editor, m_prevForm->frameGeometry().size(), screen->availableGeometry())
                : QPoint(editor.left() + editor.width(), editor.top()));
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
}

void CompanionWindows::prevFormClosed()
{
    m_prevShown = false;
}

void CompanionWindows::taskFormClosed()
{
    m_taskShown = false;
}

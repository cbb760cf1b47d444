/*
 * Builds the options window and its preview as one shared Pair, then hands each window to the
 * clock wrapped in its own companion adapter. Both adapters hold the same shared_ptr, so the
 * windows live until the clock drops both. The factory keeps only a weak_ptr: made() reuses a pair
 * that is still alive through it, and optionForm() and prevForm() report it through it. The
 * options adapter turns the form's closed signal into the companion's close report. The preview
 * adapter formats the time with the pattern currently being edited in the options window.
 */
#include "editor/editorwindows.h"

#include "appearance/timeformatter.h"
#include "editor/optionform.h"
#include "editor/prevform.h"

struct EditorWindows::Pair
{
    // The preview outlives the options window that drives it.
    std::unique_ptr<PrevForm> preview;
    // This member is declared after preview, so it is destroyed first; the options window holds a
    // reference to the preview.
    std::unique_ptr<OptionForm> options;
};

namespace {

class OptionFormWindow : public OptionCompanion
{
public:
    OptionFormWindow(std::shared_ptr<EditorWindows::Pair> pair)
        : m_pair(std::move(pair))
        , m_form(*m_pair->options)
    {
        // The form is the connection's context, so the connection ends with the form. The
        // destructor still removes it earlier, because the lambda captures this adapter, and the
        // adapter can go while the form lives on in the other companion's pair.
        QObject::connect(&m_form, &OptionForm::closed, &m_form, [this] { reportClosed(); });
    }
    ~OptionFormWindow() override { QObject::disconnect(&m_form, &OptionForm::closed, &m_form, nullptr); }

    void showWindow() override
    {
        m_form.show();
        m_form.raise();
        m_form.activateWindow();
    }
    void closeWindow() override { m_form.close(); }
    bool isShown() const override { return m_form.isVisible(); }
    QRect frameGeometry() const override { return m_form.frameGeometry(); }
    void placeAt(const QPoint &topLeft) override { m_form.move(topLeft); }
    void reload() override { m_form.GetClockInfoActionExecute(); }
    void setPage(OptionPage page) override { m_form.setPage(page); }
    bool isPending() const override { return m_form.isPending(); }
    QByteArray saveState() const override { return m_form.saveState(); }
    void restoreState(const QByteArray &state) override { m_form.restoreState(state); }

private:
    std::shared_ptr<EditorWindows::Pair> m_pair;
    // This reference points into the pair that m_pair keeps alive, so it stays valid for as long
    // as the adapter exists.
    OptionForm &m_form;
};

class PrevFormWindow : public PreviewCompanion
{
public:
    explicit PrevFormWindow(std::shared_ptr<EditorWindows::Pair> pair)
        : m_pair(std::move(pair))
        , m_preview(*m_pair->preview)
        , m_editor(*m_pair->options)
    { }

    void showWindow() override { m_preview.show(); }
    void closeWindow() override
    {
        m_preview.hide();
        // The close is reported at once, so the clock learns of it within this same call.
        reportClosed();
    }
    bool isShown() const override { return m_preview.isVisible(); }
    QRect frameGeometry() const override { return m_preview.frameGeometry(); }
    void placeAt(const QPoint &topLeft) override { m_preview.move(topLeft); }
    /// The preview's time follows the pattern being edited, not the clock's own.
    void tick(const QDateTime &now) override
    {
        // The pattern is read live from the options window, so text that is half typed shows in
        // the preview on the next tick.
        m_preview.setLabelText(m_formatter.format(m_editor.timeFormat(), now));
    }

private:
    std::shared_ptr<EditorWindows::Pair> m_pair;
    PrevForm &m_preview;
    const OptionForm &m_editor;
    TimeFormatter m_formatter;
};

} // namespace

EditorWindows::EditorWindows(Dialogs &dialogs, const ProgramFolder &folder, TimeSource &time)
    : m_dialogs(dialogs)
    , m_folder(folder)
    , m_time(time)
{ }

EditorWindows::~EditorWindows() = default;

std::shared_ptr<EditorWindows::Pair> EditorWindows::made(ClockControl &clock)
{
    std::shared_ptr<Pair> pair = m_pair.lock();
    // A pair is made only when no companion still holds one. The first of the two create calls
    // makes it, and the second reuses it.
    if (!pair) {
        pair = std::make_shared<Pair>();
        // The preview is made first because the options window's constructor takes a reference to
        // it.
        pair->preview = std::make_unique<PrevForm>();
        pair->options = std::make_unique<OptionForm>(clock, *pair->preview, m_dialogs, m_folder, m_time);
        // The general-page group is added only when the pair is new, so each options window gets
        // exactly one group.
        if (QWidget *group = m_generalGroup ? m_generalGroup() : nullptr)
            pair->options->addGeneralGroup(group);
        // Only a weak reference is kept, so the factory does not keep the windows alive after the
        // clock lets go of them.
        m_pair = pair;
    }
    return pair;
}

std::unique_ptr<OptionCompanion> EditorWindows::createOptionForm(ClockControl &clock)
{
    return std::make_unique<OptionFormWindow>(made(clock));
}

std::unique_ptr<PreviewCompanion> EditorWindows::createPrevForm(ClockControl &clock)
{
    return std::make_unique<PrevFormWindow>(made(clock));
}

OptionForm *EditorWindows::optionForm() const
{
    const std::shared_ptr<Pair> pair = m_pair.lock();
    // Locking gives null once both companions are gone. A raw pointer obtained earlier is valid
    // only while some companion still holds the pair.
    return pair ? pair->options.get() : nullptr;
}

PrevForm *EditorWindows::prevForm() const
{
    const std::shared_ptr<Pair> pair = m_pair.lock();
    return pair ? pair->preview.get() : nullptr;
}

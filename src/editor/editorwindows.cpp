#include "editor/editorwindows.h"

#include "appearance/timeformatter.h"
#include "editor/optionform.h"
#include "editor/prevform.h"

namespace {

class OptionFormWindow : public EditorCompanion
{
public:
    explicit OptionFormWindow(OptionForm &form)
        : m_form(form)
    {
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
    /// The preview shows the time; the options window has none.
    void tick(const QDateTime &) override { }

private:
    OptionForm &m_form;
};

class PrevFormWindow : public EditorCompanion
{
public:
    PrevFormWindow(PrevForm &preview, const OptionForm &editor)
        : m_preview(preview)
        , m_editor(editor)
    { }

    void showWindow() override { m_preview.show(); }
    void closeWindow() override
    {
        m_preview.hide();
        reportClosed();
    }
    bool isShown() const override { return m_preview.isVisible(); }
    QRect frameGeometry() const override { return m_preview.frameGeometry(); }
    void placeAt(const QPoint &topLeft) override { m_preview.move(topLeft); }
    /// The options window's controls and pages; the preview follows them without being asked.
    void reload() override { }
    void setPage(OptionPage) override { }
    /// The preview's time follows the pattern being edited, not the clock's own.
    void tick(const QDateTime &now) override
    {
        m_preview.setLabelText(m_formatter.format(m_editor.timeFormat(), now));
    }

private:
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

void EditorWindows::make(ClockControl &clock)
{
    if (m_optionForm)
        return;
    m_prevForm = std::make_unique<PrevForm>();
    m_optionForm = std::make_unique<OptionForm>(clock, *m_prevForm, m_dialogs, m_folder, m_time);
}

std::unique_ptr<EditorCompanion> EditorWindows::createOptionForm(ClockControl &clock)
{
    make(clock);
    return std::make_unique<OptionFormWindow>(*m_optionForm);
}

std::unique_ptr<EditorCompanion> EditorWindows::createPrevForm(ClockControl &clock)
{
    make(clock);
    return std::make_unique<PrevFormWindow>(*m_prevForm, *m_optionForm);
}

#include "editor/editorwindows.h"
#include "editor/optionform.h"
#include "editor/prevform.h"
#include "platform/programfolder.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The clock's factory as the shell builds it, for the editor's two windows.
class EditorFactory : public CompanionFactory
{
public:
    explicit EditorFactory(EditorWindows &windows)
        : m_windows(windows)
    { }
    std::unique_ptr<EditorCompanion> createOptionForm(ClockControl &clock) override
    {
        return m_windows.createOptionForm(clock);
    }
    std::unique_ptr<EditorCompanion> createPrevForm(ClockControl &clock) override
    {
        return m_windows.createPrevForm(clock);
    }

private:
    EditorWindows &m_windows;
};

struct Editor
{
    Editor()
        : windows(dialogs, ProgramFolder(folder.path()), time)
        , factory(windows)
        , clock(&factory)
    {
        clock.m_look = BuiltInAppearance();
    }

    QTemporaryDir folder;
    FakeDialogs dialogs;
    FakeTimeSource time { QDateTime(QDate(2026, 12, 13), QTime(9, 8, 7)) };
    EditorWindows windows;
    EditorFactory factory;
    FakeClockControl clock;
};

} // namespace

class TestEditorWindows : public QObject
{
    Q_OBJECT

private slots:
    void editSkinOpensTheLookPageWithThePreviewAtItsRight()
    {
        Editor e;
        e.clock.companions().showOptionPage(OptionPage::Look);
        OptionForm *form = e.windows.optionForm();
        PrevForm *preview = e.windows.prevForm();
        QVERIFY(form && preview);
        form->move(100, 80);
        QVERIFY(form->isVisible());
        QCOMPARE(form->page(), OptionPage::Look);
        QVERIFY(preview->isVisible());
        QVERIFY(e.clock.companions().optionShown() && e.clock.companions().prevShown());

        // Shown anew, the preview goes to the options window's right edge.
        e.clock.companions().optionFormClosed();
        QVERIFY(!preview->isVisible());
        form->hide();
        form->move(100, 80);
        e.clock.companions().showOptionPage(OptionPage::Look);
        const QRect editor = form->frameGeometry();
        QCOMPARE(preview->pos(), QPoint(editor.left() + editor.width(), editor.top()));
        QCOMPARE(editor.width(), 332);
    }

    void closingTheOptionsWindowClosesThePreview()
    {
        Editor e;
        e.clock.companions().showOptionPage(OptionPage::Look);
        e.windows.optionForm()->close();
        QVERIFY(!e.clock.companions().optionShown());
        QVERIFY(!e.clock.companions().prevShown());
        QVERIFY(!e.windows.prevForm()->isVisible());
    }

    void generalPageClosesThePreview()
    {
        Editor e;
        e.clock.companions().showOptionPage(OptionPage::Look);
        e.clock.companions().showOptionPage(OptionPage::General);
        QCOMPARE(e.windows.optionForm()->page(), OptionPage::General);
        QVERIFY(e.windows.optionForm()->isVisible());
        QVERIFY(!e.windows.prevForm()->isVisible());
    }

    void previewTimeFollowsThePatternBeingEdited()
    {
        Editor e;
        e.clock.m_look.TimeFormat = QStringLiteral("hh:nn:ss");
        e.clock.companions().showOptionPage(OptionPage::Look);
        e.clock.companions().tick(e.time.now());
        QCOMPARE(e.windows.prevForm()->label().text, QStringLiteral("09:08:07"));
        auto *format = e.windows.optionForm()->findChild<QComboBox *>(QStringLiteral("TimeFormat"));
        format->setEditText(QStringLiteral("hh:nn"));
        e.time.advance(60 * 1000);
        e.clock.companions().tick(e.time.now());
        QCOMPARE(e.windows.prevForm()->label().text, QStringLiteral("09:09"));
        // The clock keeps its own pattern until Apply.
        QCOMPARE(e.clock.look().TimeFormat, QStringLiteral("hh:nn:ss"));
    }
};

QTEST_MAIN(TestEditorWindows)
#include "tst_editorwindows.moc"

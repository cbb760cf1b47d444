/*
 * Plugs a real EditorWindows, with real OptionForm and PrevForm widgets, into a FakeClockControl
 * as its companion factory. Commands are then driven through clock.companions() and the widgets
 * read back through windows.optionForm() and prevForm(). These checks cover placement of the
 * preview at the editor's right edge, closing the pair together, and switching pages. They also
 * cover a close with a modal box still open, and a rebuilt editor returning to its page, tab and
 * position.
 */
#include "editor/editorwindows.h"
#include "editor/optionform.h"
#include "editor/prevform.h"
#include "platform/programfolder.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The members are built in declaration order. folder, dialogs and time must exist before windows
// takes them, and windows must exist before clock receives its address.
struct Editor
{
    Editor()
        : windows(dialogs, ProgramFolder(folder.path()), time)
        , clock(&windows)
    {
        // A known built-in look gives the forms a fixed starting appearance, which the 332 px
        // width and time texts below rely on.
        clock.m_look = BuiltInAppearance();
    }

    QTemporaryDir folder;
    FakeDialogs dialogs;
    FakeTimeSource time { QDateTime(QDate(2026, 12, 13), QTime(9, 8, 7)) };
    EditorWindows windows;
    FakeClockControl clock;
};

} // namespace

// Registers OptionPage so the data-driven test can carry it in a QTest column.
Q_DECLARE_METATYPE(OptionPage)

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
        // The preview's top-left sits at the editor frame's top-right. A frame at x 100 with width
        // 332 puts the preview at x 432, level with the frame's top.
        QCOMPARE(preview->pos(), QPoint(editor.left() + editor.width(), editor.top()));
        QCOMPARE(editor.width(), 332);
    }

    void closingTheOptionsWindowClosesThePreview()
    {
        Editor e;
        e.clock.companions().showOptionPage(OptionPage::Look);
        // Closing the widget directly, not through a command, must still clear both flags and hide
        // the preview.
        e.windows.optionForm()->close();
        QVERIFY(!e.clock.companions().optionShown());
        QVERIFY(!e.clock.companions().prevShown());
        QVERIFY(!e.windows.prevForm()->isVisible());
    }

    void anEditorMadeAgainShowsWhatItShowed_data()
    {
        QTest::addColumn<OptionPage>("page");
        QTest::addColumn<int>("lookTab");
        QTest::newRow("general") << OptionPage::General << 0;
        QTest::newRow("look, text position") << OptionPage::Look << 5;
    }

    void anEditorMadeAgainShowsWhatItShowed()
    {
        QFETCH(OptionPage, page);
        QFETCH(int, lookTab);
        Editor e;
        CompanionWindows &windows = e.clock.companions();
        windows.showOptionPage(page);
        QPointer<OptionForm> first = e.windows.optionForm();
        QPointer<PrevForm> firstPreview = e.windows.prevForm();
        first->move(150, 90);
        // The look tab index is part of the state the editor hands back and gets again when
        // rebuilt.
        first->findChild<QTabWidget *>(QStringLiteral("LookStyleOptionControl"))->setCurrentIndex(lookTab);

        first->close();
        // QPointer turns null once its widget is deleted, so this waits for the deferred release
        // of the editor and its preview.
        QTRY_VERIFY(!first && !firstPreview);
        QVERIFY(!windows.optionForm() && !windows.prevForm());

        windows.showOptionPage(page);
        OptionForm *again = e.windows.optionForm();
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->page(), page);
        QCOMPARE(again->pos(), QPoint(150, 90));
        QCOMPARE(again->findChild<QTabWidget *>(QStringLiteral("LookStyleOptionControl"))->currentIndex(),
            lookTab);
        // The rebuilt preview is visible only for the Look page, and then placed at the editor's
        // right edge again.
        QCOMPARE(e.windows.prevForm()->isVisible(), page == OptionPage::Look);
        if (page == OptionPage::Look) {
            const QRect editor = again->frameGeometry();
            QCOMPARE(e.windows.prevForm()->pos(), QPoint(editor.left() + editor.width(), editor.top()));
        }
    }

    void anEditorClosedUnderAnOpenBoxIsKept()
    {
        Editor e;
        e.clock.companions().showOptionPage(OptionPage::Look);
        OptionForm *form = e.windows.optionForm();
        // A modal child box left open counts as pending, so closing the editor keeps it, together
        // with its preview, past the wait.
        QDialog box(form);
        box.setModal(true);
        box.show();
        form->close();
        QTest::qWait(50);
        QCOMPARE(e.windows.optionForm(), form);
        QVERIFY(e.clock.companions().optionForm() && e.clock.companions().prevForm());
    }

    void generalPageClosesThePreview()
    {
        Editor e;
        e.clock.companions().showOptionPage(OptionPage::Look);
        e.clock.companions().showOptionPage(OptionPage::General);
        QCOMPARE(e.windows.optionForm()->page(), OptionPage::General);
        QVERIFY(e.windows.optionForm()->isVisible());
        // Switching to General keeps the editor visible but hides the preview.
        QVERIFY(!e.windows.prevForm()->isVisible());
    }

    void previewTimeFollowsThePatternBeingEdited()
    {
        Editor e;
        e.clock.m_look.TimeFormat = QStringLiteral("hh:nn:ss");
        e.clock.companions().showOptionPage(OptionPage::Look);
        e.clock.companions().tick(e.time.now());
        // The fake time 09:08:07 under "hh:nn:ss" gives "09:08:07". After the pattern is edited to
        // "hh:nn" and 60 000 ms pass, the preview shows "09:09". It formats with the edited
        // pattern before any Apply.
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

// QTEST_MAIN creates a full application, which the real widgets need.
QTEST_MAIN(TestEditorWindows)
#include "tst_editorwindows.moc"

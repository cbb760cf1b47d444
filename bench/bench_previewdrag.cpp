// Dragging a slider or a number box of the appearance editor: each step runs the control's handler on
// the preview and the preview is drawn once for what the step changed.
#include "editor/optionform.h"
#include "editor/prevform.h"
#include "platform/programfolder.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

class BenchPreviewDrag : public QObject
{
    Q_OBJECT

private slots:
    void dragStep_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("opacity slider") << QStringLiteral("AlphaTrans");
        QTest::newRow("width box") << QStringLiteral("FormWidth");
        QTest::newRow("height box") << QStringLiteral("FormHeight");
        QTest::newRow("font size box") << QStringLiteral("TextFontSize");
        QTest::newRow("text width box") << QStringLiteral("TextWidth");
        QTest::newRow("text height box") << QStringLiteral("TextHeight");
        QTest::newRow("text left box") << QStringLiteral("TextLeft");
        QTest::newRow("text top box") << QStringLiteral("TextTop");
    }

    void dragStep()
    {
        QFETCH(QString, control);
        QTemporaryDir folder;
        FakeClockControl clock;
        clock.m_look = BuiltInAppearance();
        FakeDialogs dialogs;
        FakeTimeSource time;
        PrevForm preview;
        OptionForm form(clock, preview, dialogs, ProgramFolder(folder.path()), time);
        form.setPage(OptionPage::Look);
        form.show();
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));

        auto *slider = form.findChild<QSlider *>(control);
        auto *box = form.findChild<QSpinBox *>(control);
        int step = 0;
        QBENCHMARK
        {
            ++step;
            if (slider)
                slider->setValue(step % 256);
            else
                box->setValue(box->minimum() + step % 100);
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(BenchPreviewDrag)
#include "bench_previewdrag.moc"

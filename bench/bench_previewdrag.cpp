// Each step of a look control of the appearance editor, as a drag of a slider or a number box or a pick
// from a list gives them: the control changes, its handler runs on the preview and the preview shows the
// step. A step is timed until the preview has painted it and, on X11, until the server has taken what the
// step sent and the program has handled the server's answers. Prints the median (and the mean, which
// shows work that falls on every other step) in milliseconds per step for every control. The editor is made
// by the clock's command as in the program; each control is measured on the first pair of windows and
// again on a pair made anew after the first was closed and let go.
#include "clock/companionwindows.h"
#include "editor/editorwindows.h"
#include "editor/fontbox.h"
#include "editor/optionform.h"
#include "editor/prevform.h"
#include "platform/programfolder.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>
#include <xcb/xcb.h>

namespace {

enum class Kind
{
    Slider,
    Number,
    List,
    Font,
    Check,
    Format
};

enum class Background
{
    Gradient,
    Texture,
    CentredPicture
};

struct Figures
{
    QString row;
    double median = 0;
    double mean = 0;
    double worst = 0;
};

// A value that sweeps up and down a range, as a drag back and forth does.
int sweep(int step, int minimum, int maximum)
{
    const int span = qMax(1, maximum - minimum);
    const int phase = step % (2 * span);
    return minimum + (phase < span ? phase : 2 * span - phase);
}

// Waits until the X server has handled every request sent so far, so that its work for a step counts in
// the step; nothing on the other platforms.
void roundTrip()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

class BenchPreviewDrag : public QObject
{
    Q_OBJECT

private slots:
    void dragStep_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Background>("background");
        QTest::addColumn<bool>("keyColor");
        QTest::addColumn<bool>("madeAgain");

        const auto row = [](const char *name, const char *control, Kind kind,
                             Background background = Background::Gradient, bool keyColor = false) {
            QTest::newRow(name) << QString::fromLatin1(control) << kind << background << keyColor << false;
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(" made again")))
                << QString::fromLatin1(control) << kind << background << keyColor << true;
        };
        row("ShowTitlebar", "ShowTitlebar", Kind::Check);
        row("FormWidth", "FormWidth", Kind::Number);
        row("FormWidth texture", "FormWidth", Kind::Number, Background::Texture);
        row("FormWidth picture", "FormWidth", Kind::Number, Background::CentredPicture);
        row("FormWidth key colour", "FormWidth", Kind::Number, Background::Gradient, true);
        row("FormHeight", "FormHeight", Kind::Number);
        row("FormHeight texture", "FormHeight", Kind::Number, Background::Texture);
        row("FormHeight key colour", "FormHeight", Kind::Number, Background::Gradient, true);
        row("BorderStyle", "BorderStyle", Kind::List);
        row("BorderOuter", "BorderOuter", Kind::List);
        row("BorderInner", "BorderInner", Kind::List);
        row("BorderColor", "BorderColor", Kind::List);
        row("BGStyle", "BGStyle", Kind::List);
        row("ColorBegin", "ColorBegin", Kind::List);
        row("ColorEnd", "ColorEnd", Kind::List);
        row("ColorBegin texture", "ColorBegin", Kind::List, Background::Texture);
        row("BGDesign", "BGDesign", Kind::List, Background::Texture);
        row("BGColorDirection", "BGColorDirection", Kind::List);
        row("SizeFitToPic", "SizeFitToPic", Kind::Check, Background::CentredPicture);
        row("TransPic", "TransPic", Kind::Check);
        row("TransColor", "TransColor", Kind::List, Background::Gradient, true);
        row("AlphaTrans", "AlphaTrans", Kind::Slider);
        row("AlphaTrans key colour", "AlphaTrans", Kind::Slider, Background::Gradient, true);
        row("TimeFormat", "TimeFormat", Kind::Format);
        row("TextStyle", "TextStyle", Kind::List);
        row("TextFontColor", "TextFontColor", Kind::List);
        row("TextFont", "TextFont", Kind::Font);
        row("TextFontSize", "TextFontSize", Kind::Number);
        row("TextFontBold", "TextFontBold", Kind::Check);
        row("TextFontItalic", "TextFontItalic", Kind::Check);
        row("EnModifyTextPosition", "EnModifyTextPosition", Kind::Check);
        row("TextWidth", "TextWidth", Kind::Number);
        row("TextHeight", "TextHeight", Kind::Number);
        row("TextLeft", "TextLeft", Kind::Number);
        row("TextTop", "TextTop", Kind::Number);
    }

    void dragStep()
    {
        QFETCH(QString, control);
        QFETCH(Kind, kind);
        QFETCH(Background, background);
        QFETCH(bool, keyColor);
        QFETCH(bool, madeAgain);

        QTemporaryDir folder;
        FakeDialogs dialogs;
        FakeTimeSource time;
        EditorWindows editor(dialogs, ProgramFolder(folder.path()), time);
        FakeClockControl clock(&editor);
        ClockAppearance look = BuiltInAppearance();
        look.FormWidth = 227;
        look.FormHeight = 75;
        look.TransPic = keyColor;
        look.EnModifyTextPosition = true;
        look.TextLeft = 6;
        look.TextTop = 6;
        look.TextWidth = 116;
        look.TextHeight = 36;
        if (background == Background::Texture) {
            look.BGStyle = TextureBackground;
            look.BGDesign = QStringLiteral("Marble");
        } else if (background == Background::CentredPicture) {
            QImage picture(180, 60, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb(x % 256, (y * 4) % 256, (x * y) % 256));
            }
            look.BGPicFile = folder.filePath(QStringLiteral("picture.bmp"));
            QVERIFY(picture.save(look.BGPicFile, "BMP"));
            look.BGStyle = PictureBackground;
            look.SizeFitToPic = true;
        }
        clock.m_look = look;
        CompanionWindows &windows = clock.companions();
        windows.showOptionPage(OptionPage::Look);
        if (madeAgain) {
            editor.optionForm()->close();
            QVERIFY(QTest::qWaitFor([&] { return !editor.optionForm(); }));
            windows.showOptionPage(OptionPage::Look);
        }
        OptionForm &form = *editor.optionForm();
        PrevForm &preview = *editor.prevForm();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        if (background == Background::CentredPicture) {
            // The picture fits the window once; the drag then sizes it anew.
            QCOMPARE(preview.texture().fillType, FillType::BitmapCenter);
            QVERIFY(!preview.texture().picture.isNull());
        }

        QWidget *widget = form.findChild<QWidget *>(control);
        QVERIFY2(widget, qPrintable(control));
        QStringList faces;
        if (kind == Kind::Font) {
            // A few faces, as a user tries them; each is loaded during the warm-up.
            auto *fonts = static_cast<FontBox *>(widget);
            for (int i = 0; i < fonts->count() && faces.size() < 4; ++i)
                faces << fonts->itemText(i);
            QVERIFY(!faces.isEmpty());
        }
        const auto step = [&](int n) {
            switch (kind) {
            case Kind::Slider: {
                auto *slider = static_cast<QSlider *>(widget);
                slider->setValue(sweep(n, slider->minimum(), slider->maximum()));
                break;
            }
            case Kind::Number: {
                auto *box = static_cast<QSpinBox *>(widget);
                box->setValue(sweep(n, box->minimum(), qMin(box->maximum(), box->minimum() + 200)));
                break;
            }
            case Kind::List: {
                // Colour boxes step through their sixteen colours, past the custom entry.
                auto *list = static_cast<QComboBox *>(widget);
                const int first = control.contains(QLatin1String("Color")) ? 1 : 0;
                const int index = first + n % (list->count() - first);
                list->setCurrentIndex(index);
                emit list->activated(index);
                break;
            }
            case Kind::Font: {
                auto *fonts = static_cast<FontBox *>(widget);
                fonts->setFace(faces.at(n % faces.size()));
                emit fonts->activated(fonts->currentIndex());
                break;
            }
            case Kind::Check:
                static_cast<QCheckBox *>(widget)->click();
                break;
            case Kind::Format:
                static_cast<QComboBox *>(widget)->setEditText(
                    n % 2 ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm:ss"));
                break;
            }
        };
        const auto settle = [&] {
            const int painted = preview.paintCount();
            for (int turn = 0; turn < 20 && preview.paintCount() == painted; ++turn)
                QCoreApplication::processEvents();
            roundTrip();
            QCoreApplication::processEvents();
        };

        constexpr int WarmUp = 40;
        // More steps for a profiler: TARROWIN_BENCH_STEPS.
        const int Steps = qEnvironmentVariableIntValue("TARROWIN_BENCH_STEPS") > 0
            ? qEnvironmentVariableIntValue("TARROWIN_BENCH_STEPS")
            : 301;
        for (int n = 0; n < WarmUp; ++n) {
            step(n);
            settle();
        }
        std::vector<double> ms;
        ms.reserve(Steps);
        QElapsedTimer timer;
        for (int n = WarmUp; n < WarmUp + Steps; ++n) {
            timer.start();
            step(n);
            settle();
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        Figures figures;
        figures.row = QString::fromLatin1(QTest::currentDataTag());
        figures.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
        figures.worst = *std::max_element(ms.begin(), ms.end());
        std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
        figures.median = ms[ms.size() / 2];
        m_figures.push_back(figures);
    }

    void cleanupTestCase()
    {
        std::printf("\nPreview step on %s, ms per step\n%-36s %8s %8s %8s\n",
            qPrintable(QGuiApplication::platformName()), "control", "median", "mean", "worst");
        for (const Figures &f : m_figures) {
            std::printf("%-36s %8.3f %8.3f %8.3f\n", qPrintable(f.row), f.median, f.mean, f.worst);
        }
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    std::vector<Figures> m_figures;
};

QTEST_MAIN(BenchPreviewDrag)
#include "bench_previewdrag.moc"

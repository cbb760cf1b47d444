#pragma once

#include "appearance/clockface.h"
#include "editor/optionform.h"
#include "editor/prevform.h"
#include "platform/programfolder.h"
#include "testsupport/fakeclockcontrol.h"
#include "testsupport/fakeservices.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

/// A clock for the editor with a real face, so that what Apply does shows in its size and pixels.
class FaceClockControl : public FakeClockControl
{
public:
    ClockAppearance look() const override { return face.look(); }
    void setLook(const ClockAppearance &look) override
    {
        ++m_looksApplied;
        face.setLook(look);
    }

    ClockFace face;
};

/// An options window and its preview over a clock showing the built-in look, in a temporary program
/// folder, with dialogs the test answers ahead.
class EditorFixture
{
public:
    EditorFixture()
        : EditorFixture(Layout::Portable)
    { }

    enum class Layout
    {
        Portable,
        Installed
    };
    /// An installed program ships its data in "share" of the temporary folder and writes into "user".
    explicit EditorFixture(Layout layout)
        : programFolder(layout == Layout::Portable
                ? ProgramFolder(folder.path())
                : ProgramFolder::installed(
                    folder.filePath(QStringLiteral("share")), folder.filePath(QStringLiteral("user"))))
    {
        clock.face.setLook(BuiltInAppearance());
        clock.m_looksApplied = 0;
        form = std::make_unique<OptionForm>(clock, preview, dialogs, programFolder, time);
    }

    /// Opens the look page as the clock menu's "编辑外观" does.
    void openLookPage()
    {
        form->setPage(OptionPage::Look);
        form->show();
    }

    template <typename Control> Control *control(const QString &name) const
    {
        auto *found = form->findChild<Control *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    /// Those of the named buttons that are enabled, in the order given.
    QStringList enabledButtons(const QStringList &names) const
    {
        QStringList enabled;
        for (const QString &name : names) {
            if (control<QPushButton>(name)->isEnabled())
                enabled << name;
        }
        return enabled;
    }

    /// A bitmap of that size in the program folder.
    QString picture(int width, int height, const QString &name = QStringLiteral("picture.bmp"))
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0x20, 0x80, 0xC0));
        const QString path = folder.filePath(name);
        image.save(path, "BMP");
        return path;
    }

    /// The file dialogs shown, as "open|save <filter> in <folder> [.suffix]".
    QStringList fileDialogs() const
    {
        QStringList shown;
        for (const FileRequest &request : dialogs.m_fileRequests) {
            QString line
                = (request.defaultSuffix.isEmpty() ? QStringLiteral("open ") : QStringLiteral("save "))
                + request.filter + QStringLiteral(" in ") + request.start;
            if (!request.defaultSuffix.isEmpty())
                line += QStringLiteral(" .") + request.defaultSuffix;
            shown << line;
        }
        return shown;
    }

    QTemporaryDir folder;
    ProgramFolder programFolder;
    FaceClockControl clock;
    FakeDialogs dialogs;
    FakeTimeSource time { QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5)) };
    PrevForm preview;
    std::unique_ptr<OptionForm> form;
};

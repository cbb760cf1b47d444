#pragma once

#include "appearance/appearanceerror.h"
#include "appearance/clockface.h"
#include "appearance/skincatalogue.h"
#include "editor/editorhost.h"
#include "editor/optionform.h"
#include "editor/prevform.h"
#include "clock/clocksettings.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

/// The clock as the options window sees it: a real clock face, settings, a catalogue, and dialogs that
/// the test answers ahead.
class FakeEditorHost : public EditorHost
{
public:
    ClockAppearance look() const override { return CaptureAppearance(clock); }
    void setLook(const ClockAppearance &look) override
    {
        ++m_looksApplied;
        ApplyAppearance(clock, look);
    }
    ClockSettings settings() const override { return m_settings; }
    QString applySettings(const ClockSettings &settings) override
    {
        m_settings = settings;
        return m_settingsError;
    }
    void catalogueRemove(const QString &name) override { catalogue.remove(name); }
    void catalogueAddOnTop(const QString &name) override { catalogue.addOnTop(name); }
    QString programFolder() const override { return folder.path(); }
    QString skinFolder() const override { return folder.filePath(QStringLiteral("csk")); }
    QDateTime now() const override { return m_now; }
    void optionFormClosed() override { ++m_closes; }
    void showMessage(const QString &text) override { m_messages.append(text); }
    QString openFile(const QString &filter, const QString &initialFolder) override
    {
        m_dialogs.append(QStringLiteral("open %1 in %2").arg(filter, initialFolder));
        return nextFile();
    }
    QString saveFile(const QString &filter, const QString &initialFolder, const QString &suffix) override
    {
        m_dialogs.append(QStringLiteral("save %1 in %2 .%3").arg(filter, initialFolder, suffix));
        return nextFile();
    }
    std::optional<qint32> chooseColor(qint32) override
    {
        if (m_colours.empty())
            return std::nullopt;
        const qint32 colour = m_colours.front();
        m_colours.pop_front();
        return colour;
    }

    QString nextFile()
    {
        if (m_files.empty())
            return {};
        const QString file = m_files.front();
        m_files.pop_front();
        return file;
    }

    QTemporaryDir folder;
    ClockFace clock;
    SkinCatalogue catalogue;
    ClockSettings m_settings;
    QString m_settingsError;
    QDateTime m_now { QDate(2026, 12, 13), QTime(15, 4, 5) };
    std::deque<QString> m_files;
    std::deque<qint32> m_colours;
    QStringList m_dialogs;
    QStringList m_messages;
    int m_closes = 0;
    int m_looksApplied = 0;
};

/// An options window and its preview over a fake clock showing the built-in look.
class EditorFixture
{
public:
    EditorFixture()
    {
        ApplyAppearance(host.clock, BuiltInAppearance());
        form = std::make_unique<OptionForm>(host, preview);
    }

    /// Opens the look page as the clock menu's "编辑外观" does.
    void openLookPage()
    {
        form->setPage(OptionForm::LookPage);
        form->show();
    }

    template<typename Control>
    Control *control(const QString &name) const
    {
        auto *found = form->findChild<Control *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    /// A bitmap of that size in the program folder.
    QString picture(int width, int height, const QString &name = QStringLiteral("picture.bmp"))
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0x20, 0x80, 0xC0));
        const QString path = host.folder.filePath(name);
        image.save(path, "BMP");
        return path;
    }

    FakeEditorHost host;
    PrevForm preview;
    std::unique_ptr<OptionForm> form;
};

#pragma once

#include "appearance/clockappearance.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct ClockSettings;

/// What the options window needs of the clock and of the desktop.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    /// The clock's current look.
    virtual ClockAppearance look() const = 0;
    /// Makes the clock show a look; throws AppearanceError when its picture cannot be loaded.
    virtual void setLook(const ClockAppearance &look) = 0;
    virtual ClockSettings settings() const = 0;
    /// Takes the general page's settings, writes the autostart entry and the stay-on-top style.
    /// Returns an error text, empty on success.
    virtual QString applySettings(const ClockSettings &settings) = 0;
    virtual void catalogueRemove(const QString &name) = 0;
    virtual void catalogueAddOnTop(const QString &name) = 0;
    virtual QString programFolder() const = 0;
    virtual QString skinFolder() const = 0;
    virtual QDateTime now() const = 0;
    /// The options window was closed (any way): the clock forgets it is shown and closes the preview.
    virtual void optionFormClosed() = 0;

    virtual void showMessage(const QString &text) = 0;
    /// `filter` is a Qt name filter ("外观文件(*.csk)"); empty when the user cancels.
    virtual QString openFile(const QString &filter, const QString &folder) = 0;
    virtual QString saveFile(const QString &filter, const QString &folder, const QString &defaultSuffix) = 0;
    virtual std::optional<qint32> chooseColor(qint32 current) = 0;
};

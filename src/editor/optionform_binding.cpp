// Reloading the controls from the clock, applying them to it, and skin files. The look page's controls
// are bound to the look's properties through the one table of them: each control is kept by its field,
// and how a value enters and leaves a control depends only on the kind of control.
#include "editor/optionform.h"

#include "appearance/appearanceerror.h"
#include "appearance/bitmaploader.h"
#include "appearance/inifile.h"
#include "appearance/lookproperty.h"
#include "appearance/skinfile.h"
#include "clock/clockcontrol.h"
#include "editor/colorbox.h"
#include "editor/fontbox.h"
#include "editor/numberbox.h"
#include "editor/pathfield.h"
#include "editor/prevform.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSlider>

namespace {

const QString SkinFilter = QStringLiteral("外观文件(*.csk)");
const QString SkinSuffix = QStringLiteral("csk");

// What the editor takes for a key a skin file lacks: the skin reader's defaults, except that the second
// colour is white and the text rectangle is 130 x 50 at the panel's corner.
ClockAppearance editorDefaults()
{
    ClockAppearance look;
    for (const LookProperty &property : lookProperties())
        property.setValue(look, property.skinDefaultValue());
    look.ColorEnd = 16777215;
    look.TextWidth = 130;
    look.TextHeight = 50;
    look.TextLeft = 0;
    look.TextTop = 0;
    return look;
}

} // namespace

QWidget *OptionForm::controlOf(const LookProperty &property) const
{
    return controlOf(property.field);
}

QWidget *OptionForm::controlOf(LookField field) const
{
    return m_lookControls[std::size_t(field)];
}

void OptionForm::putIntoControl(QWidget *control, const QVariant &value, ValueOrigin origin)
{
    // Setting a control never runs its handler by itself; the caller runs it.
    const QSignalBlocker quiet(control);
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->setChecked(value.toBool());
    } else if (auto *number = qobject_cast<QSpinBox *>(control)) {
        number->setValue(value.toInt());
    } else if (auto *track = qobject_cast<QSlider *>(control)) {
        track->setValue(value.toInt());
    } else if (auto *path = qobject_cast<PathField *>(control)) {
        path->setText(value.toString());
    } else if (auto *colours = qobject_cast<ColorBox *>(control)) {
        colours->setColor(value.toInt());
    } else if (auto *fonts = qobject_cast<FontBox *>(control)) {
        fonts->setFace(value.toString());
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        if (list->isEditable()) {
            list->setEditText(value.toString());
        } else if (value.typeId() == QMetaType::QString) {
            // A name that is no entry leaves the choice as it was.
            const int entry = list->findText(value.toString(), Qt::MatchFixedString);
            if (entry >= 0)
                list->setCurrentIndex(entry);
        } else {
            const int entry = value.toInt();
            if (entry >= 0 && entry < list->count())
                list->setCurrentIndex(entry);
            else if (origin == ValueOrigin::SkinFile)
                list->setCurrentIndex(-1);
        }
    }
}

QVariant OptionForm::valueOfControl(const QWidget *control) const
{
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked();
    if (const auto *number = qobject_cast<const QSpinBox *>(control))
        return number->value();
    if (const auto *track = qobject_cast<const QSlider *>(control))
        return track->value();
    if (const auto *path = qobject_cast<const PathField *>(control))
        return path->text();
    if (const auto *colours = qobject_cast<const ColorBox *>(control))
        return colours->color();
    if (const auto *fonts = qobject_cast<const FontBox *>(control)) {
        // With no face chosen (the clock's face is not installed) the preview's face stands.
        return fonts->face().isEmpty() ? m_preview.look().TextFont : fonts->face();
    }
    if (const auto *list = qobject_cast<const QComboBox *>(control)) {
        if (list->isEditable())
            return list->currentText();
        return list->currentIndex();
    }
    return {};
}

void OptionForm::loadLook(const std::function<QVariant(const LookProperty &)> &valueOf, ValueOrigin origin)
{
    const LookProperty &kindProperty = lookProperty(LookField::BGStyle);
    const LookProperty &pictureFile = lookProperty(LookField::BGPicFile);
    const LookProperty &pictureFit = lookProperty(LookField::SizeFitToPic);

    QList<const LookProperty *> order;
    for (const LookProperty &each : lookProperties())
        order << &each;
    if (origin == ValueOrigin::Clock) {
        // The clock's font style is read italic first, then bold.
        const auto bold = std::find(order.begin(), order.end(), &lookProperty(LookField::TextFontBold));
        const auto italic = std::find(order.begin(), order.end(), &lookProperty(LookField::TextFontItalic));
        std::iter_swap(bold, italic);
    }

    int kind = -1;
    for (const LookProperty *each : order) {
        if (each == &pictureFit)
            continue; // goes in with the picture's path
        if (each == &pictureFile) {
            if (kind != PictureBackground)
                continue;
            // Both are set before either handler runs, so the picture is handled with the fit it came with.
            putIntoControl(controlOf(pictureFile), valueOf(pictureFile), origin);
            putIntoControl(controlOf(pictureFit), valueOf(pictureFit), origin);
            lookChanged(pictureFile.field);
            lookChanged(pictureFit.field);
            continue;
        }
        // The clock's look only tells the background fields of the kind it shows.
        const bool ofOtherKind = each->backgroundKinds != LookProperty::AnyBackground
            && (kind < 0 || (each->backgroundKinds & (1 << kind)) == 0);
        if (origin == ValueOrigin::Clock && ofOtherKind)
            continue;
        const QVariant value = valueOf(*each);
        QWidget *control = controlOf(*each);
        putIntoControl(control, value, origin);
        lookChanged(each->field);
        if (each == &kindProperty)
            kind = value.toInt();
    }
}

void OptionForm::reloadLookPage()
{
    const ClockAppearance clock = m_clock.look();
    const auto disableApply = qScopeGuard([this] {
        for (QPushButton *apply : lookApplyButtons())
            apply->setEnabled(false);
    });
    loadLook([&clock](const LookProperty &each) { return each.value(clock); }, ValueOrigin::Clock);
}

ClockAppearance OptionForm::controlsLook() const
{
    ClockAppearance look;
    for (const LookProperty &each : lookProperties())
        each.setValue(look, valueOfControl(controlOf(each)));
    // A texture list without a choice is written as an empty name.
    if (m_bgDesign->currentIndex() < 0)
        look.BGDesign.clear();
    else
        look.BGDesign = m_bgDesign->currentText();
    return look;
}

void OptionForm::reloadGeneralPage()
{
    const ClockSettings settings = m_clock.settings();
    m_autoRun->setChecked(settings.AutoRun);
    m_stayOnTop->setChecked(settings.StayOnTop);
    m_autoHide->setChecked(settings.AutoHide);
    putIntoControl(m_autoHideTime, settings.AutoHideTime, ValueOrigin::Clock);
    m_alarmFile->setText(settings.AlarmWavFile);
    m_disAlarmWav->setChecked(settings.DisAlarmWav);
    m_disAlarmWav->setEnabled(!m_alarmFile->text().isEmpty());
    m_disOCHint->setChecked(settings.DisOCHint);
    m_sysApply->setEnabled(false);
}

void OptionForm::applyGeneralPage(QAbstractButton *button)
{
    ClockSettings settings = m_clock.settings();
    settings.AutoRun = m_autoRun->isChecked();
    settings.StayOnTop = m_stayOnTop->isChecked();
    settings.AutoHide = m_autoHide->isChecked();
    settings.AutoHideTime = m_autoHideTime->value();
    settings.AlarmWavFile = m_alarmFile->text();
    settings.DisAlarmWav = m_disAlarmWav->isChecked();
    settings.DisOCHint = m_disOCHint->isChecked();
    // The clock writes the autostart entry at once and reports a failure itself.
    m_clock.setSettings(settings);
    button->setEnabled(false);
}

void OptionForm::applyLookPage(QAbstractButton *button)
{
    // The preview's look, with what only the boxes know: the clock's own title bar and the time pattern.
    ClockAppearance look = m_preview.look();
    look.ShowTitlebar = m_showTitlebar->isChecked();
    look.FormHeight = m_preview.height() - TitleBarHeight;
    look.TimeFormat = m_timeFormat->currentText();
    // A picture needs its path and a picture fill; without them the texture layer is shown as it is.
    // The path is the picture the preview shows: one that failed to load never reaches the clock.
    const bool pictureFill
        = look.BGDesign == FillType::BitmapCenter || look.BGDesign == FillType::BitmapStretch;
    const QString picture = m_bgPicFile->text().isEmpty() ? QString() : m_preview.pictureFile();
    if (look.BGStyle != GradientBackground && pictureFill && !picture.isEmpty()) {
        look.BGStyle = PictureBackground;
        look.BGPicFile = picture;
        look.SizeFitToPic = look.BGDesign == FillType::BitmapCenter;
    } else if (look.BGStyle == PictureBackground) {
        look.BGStyle = TextureBackground;
        look.BGPicFile.clear();
    }
    try {
        // A picture gone since the preview loaded it leaves the clock as it was.
        if (look.BGStyle == PictureBackground)
            BitmapLoader::load(look.BGPicFile);
        m_clock.setLook(look);
    } catch (const AppearanceError &error) {
        report(error.message());
        return;
    }
    button->setEnabled(false);
}

void OptionForm::SkinFileLSActionExecute(QAbstractButton *button)
{
    if (!button)
        return;
    try {
        switch (SkinButtonTag(button->property("tag").toInt())) {
        case SkinButtonTag::SkinOpen:
            openSkin();
            break;
        case SkinButtonTag::SkinSave:
            saveSkin();
            break;
        }
    } catch (const AppearanceError &error) {
        report(error.message());
    }
}

void OptionForm::openSkin()
{
    const QString path = chooseFile(QStringLiteral("打开外观文件"), SkinFilter, m_folder.skinFolder());
    if (path.isEmpty())
        return;
    const IniFile file = IniFile::load(path);
    const ClockAppearance defaults = editorDefaults();
    loadLook([&file, &defaults](
                 const LookProperty &each) { return readSkinValue(file, each, each.value(defaults)); },
        ValueOrigin::SkinFile);
}

void OptionForm::saveSkin()
{
    FileRequest request;
    request.caption = QStringLiteral("保存当前外观");
    request.start = m_folder.skinFolder();
    request.filter = SkinFilter;
    request.defaultSuffix = SkinSuffix;
    const QString chosen = m_dialogs.saveFile(request, this);
    if (chosen.isEmpty())
        return;
    // The shipped skins of an installed program cannot be changed; saving one keeps the user's copy.
    const QString path = m_folder.writableSkinFile(chosen);
    if (path != chosen)
        QDir().mkpath(QFileInfo(path).absolutePath());
    // A read-only skin is not replaced, though the folder would let it be (and root may write anything):
    // its owner made it so to keep it.
    const QFileInfo target(replaceableFile(path));
    constexpr QFileDevice::Permissions anyWrite
        = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (target.isFile() && (!target.isWritable() || !(target.permissions() & anyWrite)))
        throw AppearanceError(QStringLiteral("Unable to write to %1").arg(path));
    // Written as the exit save writes: the whole file at once or not at all, and only over a regular file
    // or through a link to one, so a failed save leaves no half-written skin and nothing else is replaced.
    WriteSkinFile(path, controlsLook());
    const QString name = QFileInfo(path).completeBaseName();
    m_clock.removeSkin(name);
    m_clock.addSkinOnTop(name);
}

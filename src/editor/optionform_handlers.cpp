// The change handlers of the options window, one for each control. A look handler changes the preview at
// once and answers whether it took the change; lookChanged() then enables the Apply button of the field's
// group. A handler never touches the clock.
#include "editor/optionform.h"

#include "editor/colorbox.h"
#include "editor/fontbox.h"
#include "editor/numberbox.h"
#include "editor/pathfield.h"
#include "editor/prevform.h"
#include "platform/timesource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// The colour the border colour box is reset to whenever a preset is chosen in borderStyleChange,
// which then sends it to the preview as the frame-line colour.
constexpr qint32 PanelColor = 0xE7E7E7;
// Added once to each dimension of a loaded picture to get the form size, so a 200 x 100 picture
// sets the boxes to 214 x 114.
constexpr int PictureMargin = 14;

// BGStyleChange swaps the colour boxes' caption between these two; the picture kind leaves
// whichever caption was last shown.
const QString GradientColorsCaption = QStringLiteral("过渡颜色: ");
const QString TextureColorsCaption = QStringLiteral("水印颜色: ");

// Positions in m_borderStyle's list: NoBorder is the first entry of BorderPresets, and
// CustomBorder is one past its five entries, the value presetOf returns for any unmatched pair.
enum BorderPreset
{
    NoBorder = 0,
    CustomBorder = 5
};

// The border presets' outer and inner frame styles; "自定义" stands for every other pair.
struct PresetPair
{
    FrameStyle outer;
    FrameStyle inner;
};
// Indexed by the position in the border-style list, so the order of entries must match that list;
// entry 0 is the NoBorder preset.
const PresetPair BorderPresets[] = {
    { FrameStyle::None, FrameStyle::None },
    { FrameStyle::Raised, FrameStyle::Lowered },
    { FrameStyle::Popup, FrameStyle::Status },
    { FrameStyle::Lowered, FrameStyle::Raised },
    { FrameStyle::Status, FrameStyle::Popup },
};

// Finds the preset whose pair equals the two list indexes by a linear search; Raised with Lowered
// gives 1, while Raised with Raised, or -1 from a list with no choice, gives CustomBorder.
int presetOf(int outer, int inner)
{
    for (int preset = 0; preset < int(std::size(BorderPresets)); ++preset) {
        if (int(BorderPresets[preset].outer) == outer && int(BorderPresets[preset].inner) == inner)
            return preset;
    }
    return CustomBorder;
}

// A list's choice as a frame or text style; no choice leaves the preview's style as it was.
bool frameStyleOf(const QComboBox *list, FrameStyle &style)
{
    // currentIndex is -1 when nothing is chosen, and indexes at or past FrameStyleCount are
    // refused too, so the cast below only sees in-range values.
    const int index = list->currentIndex();
    if (index < 0 || index >= FrameStyleCount)
        return false;
    style = FrameStyle(index);
    return true;
}

} // namespace

// Reads the key colour box at call time, so a caller that changes the key must set the box first.
void OptionForm::setMarginsToKey()
{
    m_preview.setMarginsToKey(m_transColor->color());
}

void OptionForm::setMarginsToDefault()
{
    m_preview.setMarginsToDefault();
}

// Calls the field's handler through a table of member-function pointers indexed by the field's
// number; only a true result enables the Apply button of the field's group, and a false one leaves
// that button as it was.
void OptionForm::lookChanged(LookField field)
{
    if ((this->*m_lookHandlers[std::size_t(field)])())
        applyButton(lookProperty(field).group)->setEnabled(true);
}

// Each group has its own Apply button; a value outside the six listed groups gives nullptr.
QPushButton *OptionForm::applyButton(LookGroup group) const
{
    switch (group) {
    case LookGroup::Size:
        return m_sizeApply;
    case LookGroup::Border:
        return m_borderApply;
    case LookGroup::Background:
        return m_backApply;
    case LookGroup::Transparency:
        return m_transApply;
    case LookGroup::Text:
        return m_textApply;
    case LookGroup::TextPosition:
        return m_textPosApply;
    }
    return nullptr;
}

// With the title bar hidden and transparency on, the frame takes the key colour so that it
// vanishes with it; in every other case it gets the default frame colour.
bool OptionForm::showTitlebarChange()
{
    // The preview keeps its own title bar.
    m_preview.setFrameColor(
        m_showTitlebar->isChecked() || !m_transPic->isChecked() ? DefaultFrameColor : m_transColor->color());
    return true;
}

bool OptionForm::formWidthChange()
{
    m_preview.setFormWidth(m_formWidth->value());
    return true;
}

// The box holds the face height without the title bar, the same value the preview's setFormHeight
// takes.
bool OptionForm::formHeightChange()
{
    m_preview.setFormHeight(m_formHeight->value());
    return true;
}

// Returns nothing, so it is not one of lookChanged's handlers and enables the Border Apply button
// itself; a preset rewrites both style lists and resets the line colour box to PanelColor.
void OptionForm::borderStyleChange()
{
    const int preset = m_borderStyle->currentIndex();
    // Both -1 and the custom entry (5) fall outside the five presets, so choosing the custom entry
    // leaves the styles, the colour and the Apply button untouched.
    if (preset < 0 || preset >= int(std::size(BorderPresets)))
        return;
    m_borderOuter->setCurrentIndex(int(BorderPresets[preset].outer));
    m_borderInner->setCurrentIndex(int(BorderPresets[preset].inner));
    m_borderColor->setColor(PanelColor);
    m_preview.setOuterStyle(BorderPresets[preset].outer);
    m_preview.setInnerStyle(BorderPresets[preset].inner);
    // The band between the two lines follows the styles: none for "无边框", 2 pixels otherwise.
    m_preview.setFrameLineColor(m_borderColor->color());
    // Margins take the key colour only for the frameless preset with transparency on; any other
    // preset brings back the default margin colours.
    if (preset == NoBorder && m_transPic->isChecked())
        setMarginsToKey();
    else
        setMarginsToDefault();
    applyButton(LookGroup::Border)->setEnabled(true);
}

bool OptionForm::borderOuterChange()
{
    FrameStyle style;
    if (frameStyleOf(m_borderOuter, style))
        m_preview.setOuterStyle(style);
    // The preset list follows the pair even when the style was refused, so outer Raised with inner
    // Lowered selects preset 1 and any pair not in the table selects the custom entry.
    m_borderStyle->setCurrentIndex(presetOf(m_borderOuter->currentIndex(), m_borderInner->currentIndex()));
    return true;
}

bool OptionForm::borderInnerChange()
{
    FrameStyle style;
    if (frameStyleOf(m_borderInner, style))
        m_preview.setInnerStyle(style);
    m_borderStyle->setCurrentIndex(presetOf(m_borderOuter->currentIndex(), m_borderInner->currentIndex()));
    return true;
}

bool OptionForm::borderColorChange()
{
    m_preview.setFrameLineColor(m_borderColor->color());
    return true;
}

// Enables only the controls the chosen kind uses: the colour boxes for gradient and texture,
// direction for gradient, design for texture, file and fit for picture. The range check takes the
// three kinds as consecutive values, and anything outside it returns false.
bool OptionForm::BGStyleChange()
{
    const int kind = m_bgStyle->currentIndex();
    if (kind < GradientBackground || kind > PictureBackground)
        return false;
    const bool colours = kind != PictureBackground;
    m_colorBegin->setEnabled(colours);
    m_colorEnd->setEnabled(colours);
    m_bgColorDirection->setEnabled(kind == GradientBackground);
    m_bgDesign->setEnabled(kind == TextureBackground);
    m_bgPicFile->setEnabled(kind == PictureBackground);
    m_sizeFitToPic->setEnabled(kind == PictureBackground);
    if (kind == GradientBackground) {
        m_bgColorLabel->setText(GradientColorsCaption);
        m_preview.showGradient(m_colorBegin->color(), m_colorEnd->color());
    } else if (kind == TextureBackground) {
        m_bgColorLabel->setText(TextureColorsCaption);
        m_preview.showTexture(m_colorBegin->color(), m_colorEnd->color());
    } else {
        // The picture kind keeps the caption it had; the preview shows the texture layer until a
        // file is loaded.
        m_preview.showPicture();
    }
    return true;
}

bool OptionForm::colorBeginChange()
{
    // The gradient's edge colour or the texture's dark colour, as BGColorLabel says.
    m_preview.setFirstColor(m_colorBegin->color());
    return true;
}

bool OptionForm::colorEndChange()
{
    // The gradient's centre colour or the texture's light colour.
    m_preview.setSecondColor(m_colorEnd->color());
    return true;
}

bool OptionForm::BGDesignChange()
{
    m_preview.setFillType(m_bgDesign->currentText());
    return true;
}

bool OptionForm::BGColorDirectionChange()
{
    // Only the first two entries of the list are directions; any other index returns false and
    // leaves Apply as it was.
    const int direction = m_bgColorDirection->currentIndex();
    if (direction < 0 || direction > 1)
        return false;
    m_preview.setGradientDirection(direction);
    return true;
}

bool OptionForm::BGPicFileChange()
{
    // An empty path returns false; loadPicture throws before fit or size are touched when the file
    // cannot be loaded, which lets OptionSelFileActionExecute put the old path back.
    if (m_bgPicFile->text().isEmpty())
        return false;
    const QSize picture = m_preview.loadPicture(m_bgPicFile->text());
    // The fit is sent again after each load so that the new picture shows in the mode the check
    // box holds.
    m_preview.setPictureFit(m_sizeFitToPic->isChecked());
    if (m_sizeFitToPic->isChecked())
        setFormWidthFromPicture(picture);
    return true;
}

bool OptionForm::sizeFitToPicChange()
{
    m_preview.setPictureFit(m_sizeFitToPic->isChecked());
    // When fit is turned on with a file set, the picture is loaded again only to learn its size
    // for the size boxes; turning fit off leaves the sizes as they are.
    if (m_sizeFitToPic->isChecked() && !m_bgPicFile->text().isEmpty())
        setFormWidthFromPicture(m_preview.loadPicture(m_bgPicFile->text()));
    return true;
}

// Blocking each box's signals while its value is set keeps its change signal from firing as well,
// so each size handler runs once, through lookChanged, which also enables the Size Apply button.
void OptionForm::setFormWidthFromPicture(const QSize &picture)
{
    // Each box runs its own handler, so the preview takes the clamped size.
    {
        const QSignalBlocker quiet(m_formWidth);
        m_formWidth->setValue(picture.width() + PictureMargin);
    }
    lookChanged(LookField::FormWidth);
    {
        const QSignalBlocker quiet(m_formHeight);
        m_formHeight->setValue(picture.height() + PictureMargin);
    }
    lookChanged(LookField::FormHeight);
}

bool OptionForm::transPicChange()
{
    if (m_transPic->isChecked()) {
        // Margins are keyed only when both style lists show None, the pair of the frameless
        // preset; turning transparency off passes the preview's own key back, so the key colour it
        // holds is kept.
        if (m_borderOuter->currentIndex() == int(FrameStyle::None)
            && m_borderInner->currentIndex() == int(FrameStyle::None))
            setMarginsToKey();
        m_preview.setTransparency(true, m_transColor->color());
    } else {
        setMarginsToDefault();
        m_preview.setTransparency(false, m_preview.keyColor());
    }
    return true;
}

bool OptionForm::transColorChange()
{
    // Margins take the new key only for the frameless preset with transparency on; otherwise they
    // go back to the defaults.
    if (m_borderStyle->currentIndex() == NoBorder && m_transPic->isChecked())
        setMarginsToKey();
    else
        setMarginsToDefault();
    m_preview.setKeyColor(m_transColor->color());
    return true;
}

bool OptionForm::alphaTransChange()
{
    // The slider's value shows in the label and goes to the preview, which bounds it to 0..255;
    // 255 turns blending off.
    const int position = m_alphaTrans->value();
    m_alphaValue->setNum(position);
    m_preview.setOpacity(position);
    return true;
}

bool OptionForm::timeFormatChange()
{
    m_preview.setTimeFormat(m_timeFormat->currentText());
    // The label text is the new pattern applied once to the time m_time gives at this moment.
    m_preview.setLabelText(m_formatter.format(m_timeFormat->currentText(), m_time.now()));
    return true;
}

bool OptionForm::textStyleChange()
{
    // No choice, or an index at or past TextStyleCount, leaves the preview's style but still
    // returns true, so Apply is enabled anyway; textFontChange does the same for an empty face.
    const int style = m_textStyle->currentIndex();
    if (style >= 0 && style < TextStyleCount)
        m_preview.setTextStyle(TextStyle(style));
    return true;
}

bool OptionForm::textFontChange()
{
    if (!m_textFont->face().isEmpty())
        m_preview.setFontFace(m_textFont->face());
    return true;
}

bool OptionForm::textFontColorChange()
{
    m_preview.setTextColor(m_textFontColor->color());
    return true;
}

bool OptionForm::textFontSizeChange()
{
    m_preview.setFontSize(m_textFontSize->value());
    return true;
}

bool OptionForm::textFontBoldChange()
{
    m_preview.setBold(m_textFontBold->isChecked());
    return true;
}

bool OptionForm::textFontItalicChange()
{
    m_preview.setItalic(m_textFontItalic->isChecked());
    return true;
}

bool OptionForm::enModifyTextPositionChange()
{
    // Turning placement off still sends the boxes' bounds, so the position the preview keeps
    // equals the boxes' values.
    const bool on = m_enModifyTextPosition->isChecked();
    // The label takes the bounds the four boxes show, so that boxes and preview agree.
    m_preview.setExplicitPlacement(
        on, QRect(m_textLeft->value(), m_textTop->value(), m_textWidth->value(), m_textHeight->value()));
    // The four boxes can be edited only while explicit placement is on.
    for (NumberBox *box : { m_textWidth, m_textHeight, m_textLeft, m_textTop })
        box->setEnabled(on);
    return true;
}

bool OptionForm::textWidthChange()
{
    m_preview.setLabelWidth(m_textWidth->value());
    return true;
}

bool OptionForm::textHeightChange()
{
    m_preview.setLabelHeight(m_textHeight->value());
    return true;
}

bool OptionForm::textLeftChange()
{
    m_preview.setLabelLeft(m_textLeft->value());
    return true;
}

bool OptionForm::textTopChange()
{
    m_preview.setLabelTop(m_textTop->value());
    return true;
}

// Options outside the look share the one m_sysApply button and leave the preview untouched.
void OptionForm::generalOptionChange()
{
    m_sysApply->setEnabled(true);
}

void OptionForm::alarmFileChange()
{
    // An empty path changes nothing; otherwise m_disAlarmWav and the general Apply button are
    // enabled.
    if (m_alarmFile->text().isEmpty())
        return;
    m_disAlarmWav->setEnabled(true);
    m_sysApply->setEnabled(true);
}

// Opens the file dialog in m_programFolder; a cancelled dialog (empty result) or the same path
// does nothing. The new path is shown before `changed` runs so that the handler can read it from
// the field; if `changed` throws, the old text comes back and the exception goes on to the caller.
void OptionForm::OptionSelFileActionExecute(PathField *field, const std::function<void()> &changed)
{
    const QString chosen = chooseFile(QStringLiteral("打开"), field->filter(), m_programFolder);
    if (chosen.isEmpty() || chosen == field->text())
        return;
    const QString previous = field->text();
    field->setText(chosen);
    try {
        changed();
    } catch (...) {
        // A picture that cannot be loaded is reported; the field goes on showing the one in use.
        field->setText(previous);
        throw;
    }
}

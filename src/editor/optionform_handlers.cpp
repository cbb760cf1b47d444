// The shared change handlers of the options window. A look handler changes the preview at once and
// enables the Apply button of its page; it never touches the clock.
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

constexpr qint32 PanelColor = 0xE7E7E7;
constexpr int PictureMargin = 14;

const QString GradientColorsCaption = QStringLiteral("过渡颜色: ");
const QString TextureColorsCaption = QStringLiteral("水印颜色: ");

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
const PresetPair BorderPresets[] = {
    { FrameStyle::None, FrameStyle::None },
    { FrameStyle::Raised, FrameStyle::Lowered },
    { FrameStyle::Popup, FrameStyle::Status },
    { FrameStyle::Lowered, FrameStyle::Raised },
    { FrameStyle::Status, FrameStyle::Popup },
};

int presetOf(int outer, int inner)
{
    for (int preset = 0; preset < int(std::size(BorderPresets)); ++preset) {
        if (int(BorderPresets[preset].outer) == outer && int(BorderPresets[preset].inner) == inner)
            return preset;
    }
    return CustomBorder;
}

template <typename Tag> Tag tagOf(const QObject *control)
{
    return Tag(control->property("tag").toInt());
}

void enable(QPushButton *apply)
{
    apply->setEnabled(true);
}

// A list's choice as a frame or text style; no choice leaves the preview's style as it was.
bool frameStyleOf(const QComboBox *list, FrameStyle &style)
{
    const int index = list->currentIndex();
    if (index < 0 || index >= FrameStyleCount)
        return false;
    style = FrameStyle(index);
    return true;
}

} // namespace

void OptionForm::setMarginsToKey()
{
    m_preview.setMarginsToKey(m_transColor->color());
}

void OptionForm::setMarginsToDefault()
{
    m_preview.setMarginsToDefault();
}

void OptionForm::ComboChangeActionExecute(QWidget *control)
{
    const ComboTag tag = tagOf<ComboTag>(control);
    switch (tag) {
    case ComboTag::BorderStyle: {
        const int preset = m_borderStyle->currentIndex();
        if (preset < 0 || preset >= int(std::size(BorderPresets)))
            return;
        m_borderOuter->setCurrentIndex(int(BorderPresets[preset].outer));
        m_borderInner->setCurrentIndex(int(BorderPresets[preset].inner));
        m_borderColor->setColor(PanelColor);
        m_preview.setOuterStyle(BorderPresets[preset].outer);
        m_preview.setInnerStyle(BorderPresets[preset].inner);
        // The band between the two lines follows the styles: none for "无边框", 2 pixels otherwise.
        m_preview.setFrameLineColor(m_borderColor->color());
        if (preset == NoBorder && m_transPic->isChecked())
            setMarginsToKey();
        else
            setMarginsToDefault();
        enable(m_borderApply);
        break;
    }
    case ComboTag::BorderOuter:
    case ComboTag::BorderInner: {
        FrameStyle style;
        if (tag == ComboTag::BorderOuter && frameStyleOf(m_borderOuter, style))
            m_preview.setOuterStyle(style);
        else if (tag == ComboTag::BorderInner && frameStyleOf(m_borderInner, style))
            m_preview.setInnerStyle(style);
        m_borderStyle->setCurrentIndex(
            presetOf(m_borderOuter->currentIndex(), m_borderInner->currentIndex()));
        enable(m_borderApply);
        break;
    }
    case ComboTag::BorderColor:
        m_preview.setFrameLineColor(m_borderColor->color());
        enable(m_borderApply);
        break;
    case ComboTag::BGStyle: {
        const int kind = m_bgStyle->currentIndex();
        if (kind < GradientBackground || kind > PictureBackground)
            return;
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
            m_preview.showPicture();
        }
        enable(m_backApply);
        break;
    }
    case ComboTag::BGDesign:
        m_preview.setFillType(m_bgDesign->currentText());
        enable(m_backApply);
        break;
    case ComboTag::ColorBegin: // the gradient's edge colour or the texture's dark colour, as BGColorLabel
                               // says
        m_preview.setFirstColor(m_colorBegin->color());
        enable(m_backApply);
        break;
    case ComboTag::ColorEnd: // the gradient's centre colour or the texture's light colour
        m_preview.setSecondColor(m_colorEnd->color());
        enable(m_backApply);
        break;
    case ComboTag::BGColorDirection: {
        const int direction = m_bgColorDirection->currentIndex();
        if (direction < 0 || direction > 1)
            return;
        m_preview.setGradientDirection(direction);
        enable(m_backApply);
        break;
    }
    case ComboTag::TransColor:
        if (m_borderStyle->currentIndex() == NoBorder && m_transPic->isChecked())
            setMarginsToKey();
        else
            setMarginsToDefault();
        m_preview.setKeyColor(m_transColor->color());
        enable(m_transApply);
        break;
    case ComboTag::TimeFormat:
        m_preview.setTimeFormat(m_timeFormat->currentText());
        m_preview.setLabelText(m_formatter.format(m_timeFormat->currentText(), m_time.now()));
        enable(m_textApply);
        break;
    case ComboTag::TextStyle: {
        const int style = m_textStyle->currentIndex();
        if (style >= 0 && style < TextStyleCount)
            m_preview.setTextStyle(TextStyle(style));
        enable(m_textApply);
        break;
    }
    case ComboTag::TextFont:
        if (!m_textFont->face().isEmpty())
            m_preview.setFontFace(m_textFont->face());
        enable(m_textApply);
        break;
    case ComboTag::TextFontColor:
        m_preview.setTextColor(m_textFontColor->color());
        enable(m_textApply);
        break;
    }
}

void OptionForm::CheckBoxChangeActionExecute(QWidget *control)
{
    switch (tagOf<CheckBoxTag>(control)) {
    case CheckBoxTag::ShowTitlebar: // the preview keeps its own title bar
        m_preview.setFrameColor(m_showTitlebar->isChecked() || !m_transPic->isChecked()
                ? DefaultFrameColor
                : m_transColor->color());
        enable(m_sizeApply);
        break;
    case CheckBoxTag::SizeFitToPic:
        m_preview.setPictureFit(m_sizeFitToPic->isChecked());
        if (m_sizeFitToPic->isChecked() && !m_bgPicFile->text().isEmpty())
            setFormWidthFromPicture(m_preview.loadPicture(m_bgPicFile->text()));
        enable(m_backApply);
        break;
    case CheckBoxTag::TransPic:
        if (m_transPic->isChecked()) {
            if (m_borderOuter->currentIndex() == int(FrameStyle::None)
                && m_borderInner->currentIndex() == int(FrameStyle::None))
                setMarginsToKey();
            m_preview.setTransparency(true, m_transColor->color());
        } else {
            setMarginsToDefault();
            m_preview.setTransparency(false, m_preview.keyColor());
        }
        enable(m_transApply);
        break;
    case CheckBoxTag::TextFontBold:
        m_preview.setBold(m_textFontBold->isChecked());
        enable(m_textApply);
        break;
    case CheckBoxTag::TextFontItalic:
        m_preview.setItalic(m_textFontItalic->isChecked());
        enable(m_textApply);
        break;
    case CheckBoxTag::EnModifyTextPosition: {
        const bool on = m_enModifyTextPosition->isChecked();
        // The label takes the bounds the four boxes show, so that boxes and preview agree.
        m_preview.setExplicitPlacement(
            on, QRect(m_textLeft->value(), m_textTop->value(), m_textWidth->value(), m_textHeight->value()));
        for (NumberBox *box : { m_textWidth, m_textHeight, m_textLeft, m_textTop })
            box->setEnabled(on);
        enable(m_textPosApply);
        break;
    }
    case CheckBoxTag::AutoRun:
    case CheckBoxTag::StayOnTop:
    case CheckBoxTag::AutoHide:
    case CheckBoxTag::DisAlarmWav:
    case CheckBoxTag::DisOCHint:
        enable(m_sysApply);
        break;
    }
}

void OptionForm::setFormWidthFromPicture(const QSize &picture)
{
    // Each box runs its own handler, so the preview takes the clamped size.
    {
        const QSignalBlocker quiet(m_formWidth);
        m_formWidth->setValue(picture.width() + PictureMargin);
    }
    SpinValueChangeActionExecute(m_formWidth);
    {
        const QSignalBlocker quiet(m_formHeight);
        m_formHeight->setValue(picture.height() + PictureMargin);
    }
    SpinValueChangeActionExecute(m_formHeight);
}

void OptionForm::SpinValueChangeActionExecute(QWidget *control)
{
    const int value = static_cast<NumberBox *>(control)->value();
    switch (tagOf<SpinTag>(control)) {
    case SpinTag::FormWidth:
        m_preview.setFormWidth(value);
        enable(m_sizeApply);
        break;
    case SpinTag::FormHeight:
        m_preview.setFormHeight(value);
        enable(m_sizeApply);
        break;
    case SpinTag::TextFontSize:
        m_preview.setFontSize(value);
        enable(m_textApply);
        break;
    case SpinTag::TextWidth:
        m_preview.setLabelWidth(value);
        enable(m_textPosApply);
        break;
    case SpinTag::TextHeight:
        m_preview.setLabelHeight(value);
        enable(m_textPosApply);
        break;
    case SpinTag::TextLeft:
        m_preview.setLabelLeft(value);
        enable(m_textPosApply);
        break;
    case SpinTag::TextTop:
        m_preview.setLabelTop(value);
        enable(m_textPosApply);
        break;
    case SpinTag::AutoHideTime:
        enable(m_sysApply);
        break;
    }
}

void OptionForm::TrackChangeActionExecute(QWidget *)
{
    const int position = m_alphaTrans->value();
    m_alphaValue->setNum(position);
    m_preview.setOpacity(position);
    enable(m_transApply);
}

void OptionForm::FileEditChangeActionExecute(QWidget *control)
{
    auto *field = static_cast<PathField *>(control);
    if (field->text().isEmpty())
        return;
    switch (tagOf<PathTag>(control)) {
    case PathTag::BGPicFile: {
        const QSize picture = m_preview.loadPicture(field->text());
        m_preview.setPictureFit(m_sizeFitToPic->isChecked());
        if (m_sizeFitToPic->isChecked())
            setFormWidthFromPicture(picture);
        enable(m_backApply);
        break;
    }
    case PathTag::AlarmFile:
        m_disAlarmWav->setEnabled(true);
        enable(m_sysApply);
        break;
    }
}

void OptionForm::OptionSelFileActionExecute(QWidget *control)
{
    auto *field = static_cast<PathField *>(control);
    QString filter;
    switch (tagOf<PathTag>(control)) {
    case PathTag::BGPicFile:
        filter = QStringLiteral("图片文件(*.bmp)");
        break;
    case PathTag::AlarmFile:
        filter = QStringLiteral("声音文件(*.wav)");
        break;
    }
    const QString chosen = chooseFile(QStringLiteral("打开"), filter, m_programFolder);
    if (chosen.isEmpty() || chosen == field->text())
        return;
    const QString previous = field->text();
    field->setText(chosen);
    try {
        FileEditChangeActionExecute(field);
    } catch (...) {
        // A picture that cannot be loaded is reported; the field goes on showing the one in use.
        field->setText(previous);
        throw;
    }
}

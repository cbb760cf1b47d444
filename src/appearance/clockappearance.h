#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QPalette;

/// Frame line styles of the panel, in the order the editor lists them.
enum class FrameStyle
{
    None,
    Flat,
    Groove,
    Bump,
    Lowered,
    ButtonDown,
    Raised,
    ButtonUp,
    Status,
    Popup,
    FlatBold,
    FlatRounded
};
constexpr int FrameStyleCount = 12;

/// The captions of the frame styles ("None" ... "FlatRounded").
const QStringList &frameStyleNames();

/// Background kinds of a look.
enum BackgroundKind
{
    GradientBackground = 0,
    TextureBackground = 1,
    PictureBackground = 2
};

/// Gradient directions; `DirectionTable` maps a stored index to one of them.
enum class GradientDirection
{
    VerticalCenter,
    HorizontalCenter,
    SquareBox
};
constexpr int DirectionTableSize = 3;
extern const GradientDirection DirectionTable[DirectionTableSize];

/// The table entry for a stored direction index; an index outside the table reads as entry 0.
GradientDirection directionFromIndex(int index);
int directionIndex(GradientDirection direction);

/// Text styles of the time label.
enum class TextStyle
{
    Normal,
    Raised,
    Recessed,
    Shadowed
};
constexpr int TextStyleCount = 4;

/// Names of the texture layer's fill types.
namespace FillType {
inline const QString None = QStringLiteral("(None)");
inline const QString BitmapCenter = QStringLiteral("(BitmapCenter)");
inline const QString BitmapStretch = QStringLiteral("(BitmapStretch)");
/// How many textures there are.
constexpr int TextureCount = 16;
/// The sixteen textures, in the editor's order.
const QStringList &textureNames();
/// The canonical spelling of a known fill-type name (matched without regard to case), or an empty string.
QString canonicalName(const QString &name);
} // namespace FillType

/// Colour values are 0x00BBGGRR; a value with the top bit set names a system colour by its low byte.
QColor colorFromValue(qint32 value, const QPalette &palette);
QColor colorFromValue(qint32 value);
qint32 valueFromColor(const QColor &color);

/// The whole look of a clock face. Field names follow the editor's controls. The fields' kinds, defaults,
/// ranges and skin keys are described once, in lookProperties() (appearance/lookproperty.h).
struct ClockAppearance
{
    /// Every field at its built-in default.
    ClockAppearance();

    bool ShowTitlebar {};
    qint32 FormWidth {};
    qint32 FormHeight {};
    qint32 BorderOuter {};
    qint32 BorderInner {};
    qint32 BorderColor {};
    qint32 BGStyle {};
    qint32 ColorBegin {};
    qint32 ColorEnd {};
    QString BGDesign {};
    qint32 BGColorDirection {};
    QString BGPicFile {};
    bool SizeFitToPic {};
    bool TransPic {};
    qint32 TransColor {};
    qint32 AlphaTrans {};
    QString TimeFormat {};
    qint32 TextStyle {};
    QString TextFont {};
    qint32 TextFontSize {};
    bool TextFontBold {};
    bool TextFontItalic {};
    qint32 TextFontColor {};
    bool EnModifyTextPosition {};
    qint32 TextWidth {};
    qint32 TextHeight {};
    qint32 TextLeft {};
    qint32 TextTop {};

    bool operator==(const ClockAppearance &other) const;
    bool operator!=(const ClockAppearance &other) const { return !(*this == other); }
};

/// The look shown when no default skin exists: every field at its default.
ClockAppearance BuiltInAppearance();

/// Height of the skinned frame's title bar.
constexpr int TitleBarHeight = 23;
/// Panel colour and frame colour when the colour key does not take them over.
constexpr qint32 DefaultPanelColor = 15198183;
constexpr qint32 DefaultFrameColor = 8355711;

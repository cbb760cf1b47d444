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
/// The sixteen textures, in the editor's order.
const QStringList &textureNames();
/// The canonical spelling of a known fill-type name (matched without regard to case), or an empty string.
QString canonicalName(const QString &name);
} // namespace FillType

/// Colour values are 0x00BBGGRR; a value with the top bit set names a system colour by its low byte.
QColor colorFromValue(qint32 value, const QPalette &palette);
QColor colorFromValue(qint32 value);
qint32 valueFromColor(const QColor &color);

/// The whole look of a clock face. Field names follow the editor's controls.
struct ClockAppearance
{
    bool ShowTitlebar = false;
    qint32 FormWidth = 130;
    qint32 FormHeight = 50;
    qint32 BorderOuter = 6;
    qint32 BorderInner = 4;
    qint32 BorderColor = 15198183;
    qint32 BGStyle = 0;
    qint32 ColorBegin = 12632256;
    qint32 ColorEnd = 16777215;
    QString BGDesign = FillType::None;
    qint32 BGColorDirection = 0;
    QString BGPicFile;
    bool SizeFitToPic = true;
    bool TransPic = false;
    qint32 TransColor = 16711935;
    qint32 AlphaTrans = 255;
    QString TimeFormat = QStringLiteral("hh:mm:ss");
    qint32 TextStyle = 1;
    QString TextFont = QStringLiteral("Monotype Corsiva");
    qint32 TextFontSize = 18;
    bool TextFontBold = false;
    bool TextFontItalic = false;
    qint32 TextFontColor = 0;
    bool EnModifyTextPosition = false;
    qint32 TextWidth = 116;
    qint32 TextHeight = 36;
    qint32 TextLeft = 6;
    qint32 TextTop = 6;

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

/*
 * Maps stored look values to what they mean: gradient direction indexes, frame-style and texture
 * captions, fill-type spellings and 32-bit colour values. Input it does not know falls back
 * instead of failing: a direction index outside the table reads as entry 0, an unknown fill name
 * gives an empty string, and an unlisted system colour index gives window text. ClockAppearance
 * keeps no per-field logic here. Its constructor and equality both walk lookProperties(), so a
 * field is defaulted and compared only if that list describes it.
 */
#include "appearance/clockappearance.h"

#include "appearance/lookproperty.h"

#include <QGuiApplication>
#include <QPalette>

// The position in this table is the stored index: 0 is vertical, 1 horizontal and 2 the square
// box.
const GradientDirection DirectionTable[DirectionTableSize] = {
    GradientDirection::VerticalCenter,
    GradientDirection::HorizontalCenter,
    GradientDirection::SquareBox,
};

GradientDirection directionFromIndex(int index)
{
    // Any index outside 0..2, such as -1 or 3, reads as VerticalCenter, so a damaged skin still
    // yields a direction.
    if (index < 0 || index >= DirectionTableSize)
        return DirectionTable[0];
    return DirectionTable[index];
}

int directionIndex(GradientDirection direction)
{
    // A linear search. A direction missing from the table maps to index 0, the same entry that
    // directionFromIndex falls back to.
    for (int i = 0; i < DirectionTableSize; ++i) {
        if (DirectionTable[i] == direction)
            return i;
    }
    return 0;
}

const QStringList &frameStyleNames()
{
    // Built once, on the first call. The positions follow the FrameStyle enumerators, so the entry
    // at int(style) is that style's caption.
    static const QStringList names = {
        QStringLiteral("None"),
        QStringLiteral("Flat"),
        QStringLiteral("Groove"),
        QStringLiteral("Bump"),
        QStringLiteral("Lowered"),
        QStringLiteral("ButtonDown"),
        QStringLiteral("Raised"),
        QStringLiteral("ButtonUp"),
        QStringLiteral("Status"),
        QStringLiteral("Popup"),
        QStringLiteral("FlatBold"),
        QStringLiteral("FlatRounded"),
    };
    return names;
}

namespace FillType {

const QStringList &textureNames()
{
    static const QStringList names = {
        QStringLiteral("Adobe"),
        QStringLiteral("Alcatraz"),
        QStringLiteral("ElPaso"),
        QStringLiteral("Hanoi"),
        QStringLiteral("Harvard"),
        QStringLiteral("Holes"),
        QStringLiteral("Hollywood"),
        QStringLiteral("Honolulu"),
        QStringLiteral("London"),
        QStringLiteral("Manhattan"),
        QStringLiteral("Minsk"),
        QStringLiteral("Orleans"),
        QStringLiteral("Oshawa"),
        QStringLiteral("Philadelphia"),
        QStringLiteral("Pittsburg"),
        QStringLiteral("Sahara"),
    };
    return names;
}

QString canonicalName(const QString &name)
{
    // The three bracketed fill kinds are tried before the textures. The match ignores case, so
    // "(none)" returns FillType::None in its declared spelling.
    for (const QString &known : { None, BitmapCenter, BitmapStretch }) {
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    }
    for (const QString &known : textureNames()) {
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    }
    // A name in neither list gives an empty QString.
    return {};
}

} // namespace FillType

namespace {

// The system colours by their index, mapped to the nearest role of the desktop's palette.
QColor systemColor(int index, const QPalette &palette)
{
    // The index is the low byte of the value, so it runs from 0 to 255. Indexes with no case, such
    // as 25 or anything above 30, fall through to the window-text colour.
    switch (index) {
    case 0: // scroll bar
    case 15: // button face
    case 22: // 3D light
        return palette.color(QPalette::Button);
    case 1: // desktop
    case 2: // active caption
    case 27: // gradient active caption
        return palette.color(QPalette::Highlight);
    case 3: // inactive caption
    case 28:
        return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 4: // menu
    case 5: // window
    case 30: // menu bar
        return palette.color(QPalette::Base);
    case 6: // window frame
    case 21: // 3D dark shadow
        return palette.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return palette.color(QPalette::WindowText);
    case 9: // caption text
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 10: // active border
    case 11: // inactive border
    case 12: // application workspace
        return palette.color(QPalette::Window);
    case 13: // highlight
    case 29: // menu highlight
        return palette.color(QPalette::Highlight);
    case 16: // button shadow
        return palette.color(QPalette::Mid);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 19: // inactive caption text
        return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 23: // info text
        return palette.color(QPalette::ToolTipText);
    case 24: // info background
        return palette.color(QPalette::ToolTipBase);
    case 26: // hot light
        return palette.color(QPalette::Link);
    default:
        return palette.color(QPalette::WindowText);
    }
}

} // namespace

QColor colorFromValue(qint32 value, const QPalette &palette)
{
    // With the top bit set, the value names a system colour: 0x80000005 reads the palette's Base
    // role. Otherwise the bytes are red, green and blue from low to high, so 0x00336699 gives red
    // 0x99, green 0x66 and blue 0x33, and the top byte is ignored.
    const quint32 bits = static_cast<quint32>(value);
    if (bits & 0x80000000u)
        return systemColor(int(bits & 0xFF), palette);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

QColor colorFromValue(qint32 value)
{
    // Only system colours read a palette, so the application palette is fetched just for them. The
    // RGB branch never looks at the default QPalette it is given.
    if (static_cast<quint32>(value) & 0x80000000u)
        return colorFromValue(value, QGuiApplication::palette());
    return colorFromValue(value, QPalette());
}

qint32 valueFromColor(const QColor &color)
{
    // toRgb converts from any colour spec first. Alpha is dropped and the top bit is never set, so
    // a system colour passed through colorFromValue comes back as its current RGB value, not its
    // index.
    const QColor rgb = color.toRgb();
    return qint32(quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16));
}

ClockAppearance::ClockAppearance()
{
    // Each property writes its own default into this object, so every default is set only in
    // lookProperties().
    for (const LookProperty &property : lookProperties())
        property.setValue(*this, property.defaultValue());
}

bool ClockAppearance::operator==(const ClockAppearance &other) const
{
    // Stops at the first property whose values differ.
    for (const LookProperty &property : lookProperties()) {
        if (!property.equal(*this, other))
            return false;
    }
    return true;
}

ClockAppearance BuiltInAppearance()
{
    return ClockAppearance();
}

/*
 * Describes every setting of the clock's look in one constant table, one row per LookField, giving
 * its name, the ClockAppearance member it lives in, its kind, default, range, skin file section
 * and key, and the background styles it applies to. The four builder functions fill a row for each
 * kind, so the table reads one line per setting. Each LookProperty method reads, writes, formats,
 * clamps or compares its member by visiting the member pointer, so one piece of code serves bool,
 * integer and string fields alike. Two static_asserts hold the table to LookField order and give
 * every group a section.
 */
#include "appearance/lookproperty.h"

#include <type_traits>

namespace {

using A = ClockAppearance;
constexpr int Any = LookProperty::AnyBackground;
// One bit per background style, shifted by the style's value, so a row's kinds can name several
// styles, as Gradient | Texture does.
constexpr int Gradient = 1 << GradientBackground;
constexpr int Texture = 1 << TextureBackground;
constexpr int Picture = 1 << PictureBackground;

// The skin file's sections, in the order of LookGroup.
constexpr const char16_t *SkinSections[] = { u"尺寸", u"边框", u"背景", u"透明", u"文字", u"文字位置" };
static_assert(std::size(SkinSections) == LookGroupCount, "one skin file section for each group");

constexpr LookGroup Size = LookGroup::Size;
constexpr LookGroup Border = LookGroup::Border;
constexpr LookGroup Background = LookGroup::Background;
constexpr LookGroup Transparency = LookGroup::Transparency;
constexpr LookGroup Text = LookGroup::Text;
constexpr LookGroup TextPosition = LookGroup::TextPosition;

// The field's key, name and member from one word, so the three cannot drift apart.
#define LOOK_FIELD(field) LookField::field, #field, &A::field

// A bool row is a number from 0 to 1, so accepted() clamps any stored integer into that range; its
// skin default is the same as its default.
constexpr LookProperty flag(LookField field, const char *name, bool A::*member, bool defaultValue,
    LookGroup group, const char16_t *key, int kinds = Any)
{
    return { field, name, member, LookKind::Bool, defaultValue ? 1 : 0, nullptr, 0, 1, group, key,
        defaultValue ? 1 : 0, kinds };
}

// The default is used both for the built-in look and for a skin file that lacks the key.
constexpr LookProperty number(LookField field, const char *name, qint32 A::*member, LookKind kind,
    qint32 defaultValue, qint32 minimum, qint32 maximum, LookGroup group, const char16_t *key,
    int kinds = Any)
{
    return { field, name, member, kind, defaultValue, nullptr, minimum, maximum, group, key, defaultValue,
        kinds };
}

// A range of 0 to 0 never takes effect, since accepted() passes colours through untouched; a
// skinDefault of -1 means the skin default is the ordinary default.
constexpr LookProperty colour(LookField field, const char *name, qint32 A::*member, qint32 defaultValue,
    LookGroup group, const char16_t *key, int kinds = Any, qint32 skinDefault = -1)
{
    return { field, name, member, LookKind::Colour, defaultValue, nullptr, 0, 0, group, key,
        skinDefault == -1 ? defaultValue : skinDefault, kinds };
}

// Text rows keep their default only as a string; the number fields stay zero and are never read
// for them.
constexpr LookProperty text(LookField field, const char *name, QString A::*member, LookKind kind,
    const char16_t *defaultValue, LookGroup group, const char16_t *key, int kinds = Any)
{
    return { field, name, member, kind, 0, defaultValue, 0, 0, group, key, 0, kinds };
}

// Rows must appear in LookField order, because lookProperty() indexes this array by field.
constexpr std::array<LookProperty, LookPropertyCount> Properties = { {
    flag(LOOK_FIELD(ShowTitlebar), false, Size, u"显示标题栏"),
    number(LOOK_FIELD(FormWidth), LookKind::Int, 130, 130, 1024, Size, u"时钟宽度"),
    number(LOOK_FIELD(FormHeight), LookKind::Int, 50, 50, 768, Size, u"时钟高度"),
    number(LOOK_FIELD(BorderOuter), LookKind::ListIndex, 6, 0, FrameStyleCount - 1, Border, u"边框外部"),
    number(LOOK_FIELD(BorderInner), LookKind::ListIndex, 4, 0, FrameStyleCount - 1, Border, u"边框内部"),
    colour(LOOK_FIELD(BorderColor), 15198183, Border, u"边框颜色"),
    number(LOOK_FIELD(BGStyle), LookKind::ListIndex, 0, 0, 2, Background, u"背景样式"),
    colour(LOOK_FIELD(ColorBegin), 12632256, Background, u"颜色1", Gradient | Texture),
    // A skin without 颜色2 reads as silver although the built-in look has white.
    colour(LOOK_FIELD(ColorEnd), 16777215, Background, u"颜色2", Gradient | Texture, 12632256),
    text(LOOK_FIELD(BGDesign), LookKind::Text, u"(None)", Background, u"水印样式", Texture),
    number(LOOK_FIELD(BGColorDirection), LookKind::ListIndex, 0, 0, DirectionTableSize - 1, Background,
        u"过渡方向", Gradient),
    text(LOOK_FIELD(BGPicFile), LookKind::Path, u"", Background, u"背景图片", Picture),
    flag(LOOK_FIELD(SizeFitToPic), true, Background, u"窗口适应图片", Picture),
    flag(LOOK_FIELD(TransPic), false, Transparency, u"背景透明"),
    colour(LOOK_FIELD(TransColor), 16711935, Transparency, u"透明色"),
    number(LOOK_FIELD(AlphaTrans), LookKind::Int, 255, 0, 255, Transparency, u"AlphaBlend"),
    text(LOOK_FIELD(TimeFormat), LookKind::Text, u"hh:mm:ss", Text, u"时间格式"),
    number(LOOK_FIELD(TextStyle), LookKind::ListIndex, 1, 0, TextStyleCount - 1, Text, u"文字样式"),
    text(LOOK_FIELD(TextFont), LookKind::Text, u"Monotype Corsiva", Text, u"字体"),
    colour(LOOK_FIELD(TextFontColor), 0, Text, u"文字颜色"),
    number(LOOK_FIELD(TextFontSize), LookKind::Int, 18, 8, 128, Text, u"字体大小"),
    flag(LOOK_FIELD(TextFontBold), false, Text, u"粗体"),
    flag(LOOK_FIELD(TextFontItalic), false, Text, u"斜体"),
    flag(LOOK_FIELD(EnModifyTextPosition), false, TextPosition, u"允许修改文字位置"),
    number(LOOK_FIELD(TextWidth), LookKind::Int, 116, 0, 1024, TextPosition, u"文字宽度"),
    number(LOOK_FIELD(TextHeight), LookKind::Int, 36, 0, 768, TextPosition, u"文字高度"),
    number(LOOK_FIELD(TextLeft), LookKind::Int, 6, 0, 1024, TextPosition, u"文字位置(左)"),
    number(LOOK_FIELD(TextTop), LookKind::Int, 6, 0, 768, TextPosition, u"文字位置(上)"),
} };

#undef LOOK_FIELD

// Checked at compile time: a row placed out of order would make lookProperty() hand back the wrong
// setting.
constexpr bool keyedInOrder()
{
    for (int row = 0; row < LookPropertyCount; ++row) {
        if (Properties[row].field != LookField(row))
            return false;
    }
    return true;
}
static_assert(keyedInOrder(), "each row of the look's table sits at the position of its LookField");

// Builds a default of the member's own type, chosen at compile time from the member pointer: a
// bool member gets number != 0, an integer member gets number, a string member gets the text.
QVariant typed(const LookProperty &property, qint32 number, const char16_t *text)
{
    return std::visit(
        [&](auto member) -> QVariant {
            using Value = std::decay_t<decltype(std::declval<A>().*member)>;
            if constexpr (std::is_same_v<Value, bool>)
                return number != 0;
            else if constexpr (std::is_same_v<Value, qint32>)
                return number;
            else
                return QString::fromUtf16(text);
        },
        property.member);
}

} // namespace

const std::array<LookProperty, LookPropertyCount> &lookProperties()
{
    return Properties;
}

const LookProperty &lookProperty(LookField field)
{
    return Properties[std::size_t(field)];
}

// Linear search by the field's identifier, as LOOK_FIELD spells it; gives nullptr when no row has
// that name.
const LookProperty *findLookProperty(QStringView name)
{
    for (const LookProperty &property : Properties) {
        if (name == QLatin1String(property.name))
            return &property;
    }
    return nullptr;
}

QString LookProperty::skinSection() const
{
    // The group's position in LookGroup picks the section, so SkinSections must follow that order.
    return QString::fromUtf16(SkinSections[std::size_t(group)]);
}

QVariant LookProperty::defaultValue() const
{
    return typed(*this, defaultNumber, defaultText);
}

// The value assumed when a skin file lacks the key. Only ColorEnd differs from defaultValue():
// 12632256 here against 16777215 built in.
QVariant LookProperty::skinDefaultValue() const
{
    return typed(*this, skinDefaultNumber, defaultText);
}

// Bool and Int values are clamped, so a FormWidth of 2000 becomes 1024 and one of 10 becomes 130.
// A list index outside its range is not clamped but replaced by the skin default: a BGStyle of 5
// becomes 0. Colours and text come back as given.
qint32 LookProperty::accepted(qint32 number) const
{
    switch (kind) {
    case LookKind::Bool:
    case LookKind::Int:
        return qBound(minimum, number, maximum);
    case LookKind::ListIndex:
        return number >= minimum && number <= maximum ? number : skinDefaultNumber;
    case LookKind::Colour:
    case LookKind::Text:
    case LookKind::Path:
        break;
    }
    return number;
}

QVariant LookProperty::value(const ClockAppearance &look) const
{
    return std::visit([&](auto pointer) { return QVariant(look.*pointer); }, member);
}

// The QVariant is converted to the member's type through value<T>(), so a variant holding another
// type yields whatever that conversion gives.
void LookProperty::setValue(ClockAppearance &look, const QVariant &value) const
{
    std::visit(
        [&](auto pointer) {
            using Value = std::decay_t<decltype(look.*pointer)>;
            look.*pointer = value.value<Value>();
        },
        member);
}

// Strings come back as they are; bool and integer members are written as decimal, so true gives
// "1".
QString LookProperty::text(const ClockAppearance &look) const
{
    return std::visit(
        [&](auto pointer) {
            using Value = std::decay_t<decltype(look.*pointer)>;
            if constexpr (std::is_same_v<Value, QString>)
                return look.*pointer;
            else
                return QString::number(look.*pointer);
        },
        member);
}

// Compares only this row's member, so two looks that differ elsewhere still count as equal here.
bool LookProperty::equal(const ClockAppearance &a, const ClockAppearance &b) const
{
    return std::visit([&](auto pointer) { return a.*pointer == b.*pointer; }, member);
}

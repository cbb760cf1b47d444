#include "appearance/skinfile.h"

#include "appearance/appearanceerror.h"
#include "appearance/inifile.h"

#include <QFile>
#include <QFileInfo>

#include <iterator>
#include <variant>

namespace {

// The background kinds whose skins consult a key; AnyKind for keys read whatever the kind.
constexpr int AnyKind = -1;
constexpr int Gradient = 1 << GradientBackground;
constexpr int Texture = 1 << TextureBackground;
constexpr int Picture = 1 << PictureBackground;

using Field = std::variant<bool ClockAppearance::*, qint32 ClockAppearance::*, QString ClockAppearance::*>;

struct SkinKey
{
    const char16_t *section;
    const char16_t *name;
    Field field;
    qint32 defaultNumber; // reader default of a boolean, integer or colour
    const char16_t *defaultText; // reader default of a string
    int kinds;
};

constexpr SkinKey boolean(const char16_t *section, const char16_t *name, bool ClockAppearance::*field,
    bool defaultValue, int kinds = AnyKind)
{
    return { section, name, field, defaultValue ? 1 : 0, nullptr, kinds };
}

// Colours are stored like integers; the distinction is only for the reader of this table.
constexpr SkinKey integer(const char16_t *section, const char16_t *name, qint32 ClockAppearance::*field,
    qint32 defaultValue, int kinds = AnyKind)
{
    return { section, name, field, defaultValue, nullptr, kinds };
}
constexpr SkinKey colour(const char16_t *section, const char16_t *name, qint32 ClockAppearance::*field,
    qint32 defaultValue, int kinds = AnyKind)
{
    return integer(section, name, field, defaultValue, kinds);
}

constexpr SkinKey string(const char16_t *section, const char16_t *name, QString ClockAppearance::*field,
    const char16_t *defaultValue, int kinds = AnyKind)
{
    return { section, name, field, 0, defaultValue, kinds };
}

constexpr char16_t Size[] = u"尺寸";
constexpr char16_t Border[] = u"边框";
constexpr char16_t Background[] = u"背景";
constexpr char16_t Transparency[] = u"透明";
constexpr char16_t Text[] = u"文字";
constexpr char16_t TextPosition[] = u"文字位置";

using A = ClockAppearance;

// Every key of a skin file, in the order they are written, with the defaults of the clock's reader.
// 颜色2 defaults to silver here although the built-in look has white.
const SkinKey SkinKeys[] = {
    boolean(Size, u"显示标题栏", &A::ShowTitlebar, false),
    integer(Size, u"时钟宽度", &A::FormWidth, 130),
    integer(Size, u"时钟高度", &A::FormHeight, 50),
    integer(Border, u"边框外部", &A::BorderOuter, 6),
    integer(Border, u"边框内部", &A::BorderInner, 4),
    colour(Border, u"边框颜色", &A::BorderColor, 15198183),
    integer(Background, u"背景样式", &A::BGStyle, 0),
    colour(Background, u"颜色1", &A::ColorBegin, 12632256, Gradient | Texture),
    colour(Background, u"颜色2", &A::ColorEnd, 12632256, Gradient | Texture),
    string(Background, u"水印样式", &A::BGDesign, u"(None)", Texture),
    integer(Background, u"过渡方向", &A::BGColorDirection, 0, Gradient),
    string(Background, u"背景图片", &A::BGPicFile, u"", Picture),
    boolean(Background, u"窗口适应图片", &A::SizeFitToPic, true, Picture),
    boolean(Transparency, u"背景透明", &A::TransPic, false),
    colour(Transparency, u"透明色", &A::TransColor, 16711935),
    integer(Transparency, u"AlphaBlend", &A::AlphaTrans, 255),
    string(Text, u"时间格式", &A::TimeFormat, u"hh:mm:ss"),
    integer(Text, u"文字样式", &A::TextStyle, 1),
    string(Text, u"字体", &A::TextFont, u"Monotype Corsiva"),
    colour(Text, u"文字颜色", &A::TextFontColor, 0),
    integer(Text, u"字体大小", &A::TextFontSize, 18),
    boolean(Text, u"粗体", &A::TextFontBold, false),
    boolean(Text, u"斜体", &A::TextFontItalic, false),
    boolean(TextPosition, u"允许修改文字位置", &A::EnModifyTextPosition, false),
    integer(TextPosition, u"文字宽度", &A::TextWidth, 116),
    integer(TextPosition, u"文字高度", &A::TextHeight, 36),
    integer(TextPosition, u"文字位置(左)", &A::TextLeft, 6),
    integer(TextPosition, u"文字位置(上)", &A::TextTop, 6),
};
static_assert(std::size(SkinKeys) == 28, "a skin file holds 28 keys");

QString text(const char16_t *utf16)
{
    return QString::fromUtf16(utf16);
}

// Reads one key into the look, or sets its reader default when `consult` is false.
void readKey(const IniFile &file, const SkinKey &key, bool consult, ClockAppearance &look)
{
    const QString section = text(key.section);
    const QString name = text(key.name);
    if (const auto boolField = std::get_if<bool A::*>(&key.field)) {
        const bool defaultValue = key.defaultNumber != 0;
        look.*(*boolField) = consult ? file.readBool(section, name, defaultValue) : defaultValue;
    } else if (const auto numberField = std::get_if<qint32 A::*>(&key.field)) {
        look.*(*numberField)
            = consult ? file.readInteger(section, name, key.defaultNumber) : key.defaultNumber;
    } else if (const auto textField = std::get_if<QString A::*>(&key.field)) {
        const QString defaultValue = text(key.defaultText);
        look.*(*textField) = consult ? file.readString(section, name, defaultValue) : defaultValue;
    }
}

} // namespace

ClockAppearance ReadSkinFile(const QString &path)
{
    return readSkin(IniFile::load(path));
}

ClockAppearance readSkin(const IniFile &file)
{
    ClockAppearance look;
    // The kind decides which background keys count, so every other key is read first.
    for (const SkinKey &key : SkinKeys) {
        if (key.kinds == AnyKind)
            readKey(file, key, true, look);
    }
    const bool knownKind = look.BGStyle >= GradientBackground && look.BGStyle <= PictureBackground;
    for (const SkinKey &key : SkinKeys) {
        if (key.kinds != AnyKind)
            readKey(file, key, knownKind && (key.kinds & (1 << look.BGStyle)) != 0, look);
    }
    return look;
}

void WriteSkinFile(const QString &path, const ClockAppearance &appearance)
{
    // A file that is there but cannot be read would otherwise be replaced by the 28 keys alone.
    QFile existing(path);
    if (QFileInfo(path).isFile() && !existing.open(QIODevice::ReadOnly))
        throw AppearanceError(QStringLiteral("Unable to write to %1").arg(path));
    existing.close();
    IniFile file = IniFile::load(path);
    writeSkin(file, appearance);
    file.save(path);
}

void writeSkin(IniFile &file, const ClockAppearance &appearance)
{
    for (const SkinKey &key : SkinKeys) {
        const QString section = text(key.section);
        const QString name = text(key.name);
        if (const auto boolField = std::get_if<bool A::*>(&key.field))
            file.writeBool(section, name, appearance.*(*boolField));
        else if (const auto numberField = std::get_if<qint32 A::*>(&key.field))
            file.writeInteger(section, name, appearance.*(*numberField));
        else if (const auto textField = std::get_if<QString A::*>(&key.field))
            file.writeString(section, name, appearance.*(*textField));
    }
}

#pragma once

#include "appearance/clockappearance.h"

#include <QString>
#include <QVariant>

#include <array>
#include <variant>

// Adding a property to the look takes, each beside its neighbours in the same order:
//  1. the field in ClockAppearance (appearance/clockappearance.h);
//  2. its LookField below and its row in the table (appearance/lookproperty.cpp), which give its kind,
//     default, range, group and skin key, and from which equality, skin files, test printing and the Apply
//     button a change of it enables follow;
//  3. its control on the options window's look page, built from the row together with the change handler
//     it is connected to (OptionForm::build...Page in editor/optionform.cpp, the handler declared in
//     editor/optionform.h and written in editor/optionform_handlers.cpp), which passes the value to the
//     preview (editor/prevform.h);
//  4. the drawing: ClockFace::applyLook (appearance/clockface.cpp) and the painting it feeds
//     (appearance/facepainting.cpp).

/// The properties of a look, in the order of the skin file and of lookProperties(); one names a row of the
/// table and a control of the editor.
enum class LookField
{
    ShowTitlebar,
    FormWidth,
    FormHeight,
    BorderOuter,
    BorderInner,
    BorderColor,
    BGStyle,
    ColorBegin,
    ColorEnd,
    BGDesign,
    BGColorDirection,
    BGPicFile,
    SizeFitToPic,
    TransPic,
    TransColor,
    AlphaTrans,
    TimeFormat,
    TextStyle,
    TextFont,
    TextFontColor,
    TextFontSize,
    TextFontBold,
    TextFontItalic,
    EnModifyTextPosition,
    TextWidth,
    TextHeight,
    TextLeft,
    TextTop,
};

/// The groups of a look's properties, in the order of the skin file: each is a section of the skin file and
/// a page of the options window's look tab with an Apply button of its own.
enum class LookGroup
{
    Size,
    Border,
    Background,
    Transparency,
    Text,
    TextPosition
};
constexpr int LookGroupCount = int(LookGroup::TextPosition) + 1;

/// What kind of value a look property holds; an editor picks its control by it.
enum class LookKind
{
    Bool,
    Int,
    /// A colour value (0x00BBGGRR, or a system colour with the top bit set).
    Colour,
    /// An index into a fixed list of captions (frame styles, background kinds, directions, text styles).
    ListIndex,
    Text,
    /// A file path.
    Path
};

/// One property of a look: everything the program knows about a field of ClockAppearance. Equality, the
/// skin file's reading and writing, the printing of looks in tests and the editor's bindings all walk the
/// one table of these, lookProperties().
struct LookProperty
{
    using Member
        = std::variant<bool ClockAppearance::*, qint32 ClockAppearance::*, QString ClockAppearance::*>;

    LookField field;
    /// The field's name, which is also the editor's control name ("FormWidth").
    const char *name;
    Member member;
    LookKind kind;
    /// The built-in default: a number for Bool, Int, Colour and ListIndex, a text for Text and Path.
    qint32 defaultNumber;
    const char16_t *defaultText;
    /// The values the editor offers, both inclusive; unused for colours, texts and paths.
    qint32 minimum;
    qint32 maximum;
    /// Its group: the skin file's section and the editor's Apply button that a change of it enables.
    LookGroup group;
    /// Its key in the section of its group.
    const char16_t *skinKey;
    /// What the skin reader takes when the key is missing or unreadable; equals the built-in default except
    /// for ColorEnd.
    qint32 skinDefaultNumber;
    /// Bit set of the background kinds (1 << BGStyle) whose skins consult this key, or AnyBackground.
    int backgroundKinds;

    static constexpr int AnyBackground = -1;

    /// The section of the skin file that holds it ("尺寸").
    QString skinSection() const;
    bool isText() const { return std::holds_alternative<QString ClockAppearance::*>(member); }
    /// The built-in default as a value of the property's type.
    QVariant defaultValue() const;
    /// The skin reader's default as a value of the property's type.
    QVariant skinDefaultValue() const;
    /// The property's value in `look` (bool, qint32 or QString).
    QVariant value(const ClockAppearance &look) const;
    /// Sets the property in `look`; a value of another type is converted as QVariant converts it.
    void setValue(ClockAppearance &look, const QVariant &value) const;
    /// The value as plain text, as test output prints it ("1", "130", "(None)").
    QString text(const ClockAppearance &look) const;
    /// A number read from a file made into one the editor could have made: a number clamped to its range,
    /// a list index that names no entry of its list the skin reader's default. Colours are kept as read.
    qint32 accepted(qint32 number) const;
    /// True when both looks hold the same value for this property.
    bool equal(const ClockAppearance &a, const ClockAppearance &b) const;
};

constexpr int LookPropertyCount = int(LookField::TextTop) + 1;

/// The 28 properties of a look, in the order of the skin file.
const std::array<LookProperty, LookPropertyCount> &lookProperties();
/// The row of a field.
const LookProperty &lookProperty(LookField field);
/// The property of that field name, or nullptr.
const LookProperty *findLookProperty(QStringView name);

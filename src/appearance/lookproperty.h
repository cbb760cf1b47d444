#pragma once

#include "appearance/clockappearance.h"

#include <QString>
#include <QVariant>

#include <array>
#include <variant>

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
    /// Where a skin file keeps it.
    const char16_t *skinSection;
    const char16_t *skinKey;
    /// What the skin reader takes when the key is missing or unreadable; equals the built-in default except
    /// for ColorEnd.
    qint32 skinDefaultNumber;
    /// Bit set of the background kinds (1 << BGStyle) whose skins consult this key, or AnyBackground.
    int backgroundKinds;

    static constexpr int AnyBackground = -1;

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
    /// True when both looks hold the same value for this property.
    bool equal(const ClockAppearance &a, const ClockAppearance &b) const;
};

constexpr int LookPropertyCount = 28;

/// The 28 properties of a look, in the order of the skin file.
const std::array<LookProperty, LookPropertyCount> &lookProperties();
/// The property of that field name, or nullptr.
const LookProperty *findLookProperty(QStringView name);

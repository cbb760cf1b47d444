/*
 * Checks the table of look properties against the ClockAppearance fields. Each property must have
 * a name and a skin section/key pair of its own, and must read, write and compare its own field.
 * Defaults must match the built-in look, and kinds, ranges and text forms must be as the editor
 * expects. The tests walk the whole table with lookProperties() and fetch single entries with
 * findLookProperty(), which gives null for an unknown name.
 */
#include "appearance/lookproperty.h"
#include "testsupport/lookprinting.h"

#include <QSet>
#include <QTest>

namespace {

// A value of the property's type that differs from the built-in look's.
QVariant otherValue(const LookProperty &property)
{
    // The result keeps the default's type, so setValue() gets something it can store. A bool is
    // flipped and a string gets 'x' appended. Every other type becomes its integer plus one:
    // FormWidth 130 becomes 131.
    const QVariant current = property.defaultValue();
    switch (current.typeId()) {
    case QMetaType::Bool:
        return !current.toBool();
    case QMetaType::QString:
        return QString(current.toString() + u'x');
    default:
        return current.toInt() + 1;
    }
}

} // namespace

class TestLookProperty : public QObject
{
    Q_OBJECT

private slots:
    void everyFieldOnceWithItsOwnKey()
    {
        // Sets drop duplicates, so a repeated name or a repeated section/key pair would leave
        // fewer entries than LookPropertyCount.
        QSet<QString> names;
        QSet<QString> keys;
        for (const LookProperty &property : lookProperties()) {
            names.insert(QLatin1String(property.name));
            // The '/' keeps a section and a key from running together into the same string.
            keys.insert(property.skinSection() + u'/' + QString::fromUtf16(property.skinKey));
        }
        QCOMPARE(names.size(), LookPropertyCount);
        QCOMPARE(keys.size(), LookPropertyCount);
    }

    void eachPropertyCountsForEquality_data()
    {
        QTest::addColumn<QString>("name");
        for (const LookProperty &property : lookProperties())
            QTest::newRow(property.name) << QString::fromLatin1(property.name);
    }
    void eachPropertyCountsForEquality()
    {
        QFETCH(QString, name);
        const LookProperty *property = findLookProperty(name);
        QVERIFY(property);
        // Moving one field off its default must make the whole look compare unequal. Every other
        // property's equal() must still hold, so each field takes part in equality and equal()
        // looks only at its own field.
        ClockAppearance changed = BuiltInAppearance();
        property->setValue(changed, otherValue(*property));
        QVERIFY(changed != BuiltInAppearance());
        QCOMPARE(property->value(changed), otherValue(*property));
        // Only that property differs.
        for (const LookProperty &other : lookProperties()) {
            if (&other != property)
                QVERIFY2(other.equal(changed, BuiltInAppearance()), other.name);
        }
    }

    void defaultsAreTheBuiltInLook()
    {
        const ClockAppearance builtIn = BuiltInAppearance();
        for (const LookProperty &property : lookProperties())
            QCOMPARE(property.value(builtIn), property.defaultValue());
        // A few fields are also pinned to literal values, so a change to both the defaults table
        // and the built-in look would still be caught.
        QCOMPARE(builtIn.FormWidth, 130);
        QCOMPARE(builtIn.BGDesign, FillType::None);
        QCOMPARE(builtIn.TextFont, QStringLiteral("Monotype Corsiva"));
    }

    void skinReaderDefaultsDifferOnlyInTheSecondColour()
    {
        for (const LookProperty &property : lookProperties()) {
            const bool differs = property.skinDefaultValue() != property.defaultValue();
            // Only ColorEnd has a skin-reader default that differs from its built-in default. The
            // number checked matches readerDefaults() in the skin file tests.
            QCOMPARE(differs, qstrcmp(property.name, "ColorEnd") == 0);
        }
        QCOMPARE(findLookProperty(u"ColorEnd")->skinDefaultValue().toInt(), 12632256);
    }

    void kindsAndRanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("width") << "FormWidth" << int(LookKind::Int) << 130 << 1024;
        QTest::newRow("height") << "FormHeight" << int(LookKind::Int) << 50 << 768;
        QTest::newRow("frame style") << "BorderOuter" << int(LookKind::ListIndex) << 0 << 11;
        QTest::newRow("background kind") << "BGStyle" << int(LookKind::ListIndex) << 0 << 2;
        QTest::newRow("opacity") << "AlphaTrans" << int(LookKind::Int) << 0 << 255;
        QTest::newRow("font size") << "TextFontSize" << int(LookKind::Int) << 8 << 128;
        QTest::newRow("text top") << "TextTop" << int(LookKind::Int) << 0 << 768;
        // Paths and colours carry no range, so their minimum and maximum are both 0.
        QTest::newRow("picture") << "BGPicFile" << int(LookKind::Path) << 0 << 0;
        QTest::newRow("colour") << "TransColor" << int(LookKind::Colour) << 0 << 0;
        QTest::newRow("flag") << "TextFontBold" << int(LookKind::Bool) << 0 << 1;
    }
    void kindsAndRanges()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const LookProperty *property = findLookProperty(name);
        QVERIFY(property);
        QCOMPARE(int(property->kind), kind);
        QCOMPARE(property->minimum, minimum);
        QCOMPARE(property->maximum, maximum);
    }

    void unknownNameHasNoProperty() { QVERIFY(!findLookProperty(u"FormDepth")); }

    void textOfAValue()
    {
        ClockAppearance look = BuiltInAppearance();
        look.TransPic = true;
        // In text form a true bool is "1", an integer is its decimal digits and a string is
        // itself.
        QCOMPARE(findLookProperty(u"TransPic")->text(look), QStringLiteral("1"));
        QCOMPARE(findLookProperty(u"FormHeight")->text(look), QStringLiteral("50"));
        QCOMPARE(findLookProperty(u"TimeFormat")->text(look), QStringLiteral("hh:mm:ss"));
    }
};

// Runs the slots under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLookProperty)
#include "tst_lookproperty.moc"

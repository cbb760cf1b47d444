/*
 * A combo box of sixteen basic colours with a custom entry at index 0 that takes any other value.
 * The constructor fills the list with painted swatches and leaves nothing selected. setColor
 * selects a matching basic entry, or else stores the value in the custom entry. When the user
 * activates an entry, it becomes the last choice; activating the custom entry asks the picker for
 * a colour, and a cancel goes back to the last choice, so a cancelled pick leaves the box as it
 * was.
 */
#include "editor/colorbox.h"

#include "appearance/clockappearance.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct NamedColor
{
    qint32 value;
    const char16_t *name;
};

// The sixteen basic colours, as 0x00BBGGRR values.
const NamedColor BasicColors[] = {
    { 0x000000, u"黑色" },
    { 0x000080, u"褐红" },
    { 0x008000, u"绿色" },
    { 0x008080, u"橄榄" },
    { 0x800000, u"藏青" },
    { 0x800080, u"紫色" },
    { 0x808000, u"青色" },
    { 0x808080, u"灰色" },
    { 0xC0C0C0, u"银色" },
    { 0x0000FF, u"红色" },
    { 0x00FF00, u"亮绿" },
    { 0x00FFFF, u"黄色" },
    { 0xFF0000, u"蓝色" },
    { 0xFF00FF, u"紫红" },
    { 0xFFFF00, u"浅绿" },
    { 0xFFFFFF, u"白色" },
};

const QString CustomCaption = QStringLiteral("自定义…");

// Paints a 14x14 swatch. A one-pixel pen outlines the rectangle 0..13 in grey and the brush fills
// its inside with the colour, so the swatch covers the whole pixmap.
QPixmap swatch(qint32 value)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setBrush(colorFromValue(value));
    painter.drawRect(0, 0, 13, 13);
    return pixmap;
}

} // namespace

ColorBox::ColorBox(QWidget *parent)
    : QComboBox(parent)
{
    setIconSize(QSize(14, 14));
    addItem(CustomCaption);
    for (const NamedColor &entry : BasicColors)
        addItem(QIcon(swatch(entry.value)), QString::fromUtf16(entry.name), entry.value);
    // Nothing is selected until setColor runs, so color() reads the invalid data of index -1 as 0.
    setCurrentIndex(-1);
    // Wide enough for the custom entry's caption whatever the layout offers.
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, &ColorBox::entryActivated);
}

qint32 ColorBox::color() const
{
    const QVariant value = currentData();
    // With no selection, or with a custom entry that has never held a value, the data is invalid
    // and the result is 0.
    return value.isValid() ? qint32(value.toInt()) : 0;
}

void ColorBox::setColor(qint32 value)
{
    // The search starts after the custom entry, so a value stored there never hides a basic entry,
    // and the first match wins. Example: 0x0000FF is the tenth table entry, so it selects combo
    // index 10.
    for (int i = CustomEntry + 1; i < count(); ++i) {
        if (qint32(itemData(i).toInt()) == value) {
            setCurrentIndex(i);
            m_lastIndex = i;
            return;
        }
    }
    setCustomColor(value);
}

void ColorBox::setCustomColor(qint32 value)
{
    setItemData(CustomEntry, value);
    setItemIcon(CustomEntry, QIcon(swatch(value)));
    // The custom entry's caption drops the trailing ellipsis once it holds a value.
    setItemText(CustomEntry, QStringLiteral("自定义"));
    setCurrentIndex(CustomEntry);
    m_lastIndex = CustomEntry;
}

void ColorBox::entryActivated(int index)
{
    if (index != CustomEntry) {
        m_lastIndex = index;
        emit colorPicked();
        return;
    }
    // With no picker set, the custom entry behaves like a cancel. Activation has already selected
    // index 0, so the picker starts from the custom entry's data, which is 0 the first time.
    const std::optional<qint32> picked = m_picker ? m_picker(color()) : std::nullopt;
    if (!picked) {
        setCurrentIndex(m_lastIndex);
        return;
    }
    // This goes through setColor rather than setCustomColor, so a picked value equal to a basic
    // colour selects that basic entry.
    setColor(*picked);
    emit colorPicked();
}

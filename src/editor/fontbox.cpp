/*
 * Fills a combo box with the installed font families that are not private, and shows each entry's
 * name beside a sample drawn in that face. The delegate lets the base style paint the row's
 * background and selection with the text blanked out, then draws both texts itself. sizeHint
 * widens each row by the sample's width. setFace matches names without regard to case and, while
 * nothing is chosen, shows a name it cannot match as the placeholder.
 */
#include "editor/fontbox.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Name on the left in the list's own font, the sample on the right in the face itself.
class FontSampleDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base paint draws the background, selection and focus with an empty text, so the
        // family name is not drawn twice.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString family = plain.text;
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);

        painter->save();
        // Selected rows use the highlighted-text colour, so both texts stay readable on the
        // highlight.
        const QColor pen = option.palette.color(QPalette::Normal,
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        painter->setPen(pen);
        const QRect area = option.rect.adjusted(4, 0, -4, 0);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, family);
        QFont sampleFont(family);
        // The sample is drawn one point larger than the list's font.
        sampleFont.setPointSizeF(option.font.pointSizeF() + 1);
        painter->setFont(sampleFont);
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, FontBox::SampleText);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int sampleWidth
            = QFontMetrics(QFont(index.data().toString())).horizontalAdvance(FontBox::SampleText);
        // The width is the name's own hint, plus the sample's advance, plus 24 for the 4-pixel
        // margins and a gap; the height is at least 22. Example: an 80-pixel hint and a 50-pixel
        // sample give 154.
        return QSize(size.width() + sampleWidth + 24, qMax(size.height(), 22));
    }
};

} // namespace

FontBox::FontBox(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new FontSampleDelegate(this));
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (!QFontDatabase::isPrivateFamily(family))
            addItem(family);
    }
    // The box starts with no choice, so face() returns empty and setFace can show a placeholder.
    setCurrentIndex(-1);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    // The popup is wider than the box, so the name and the sample fit side by side.
    view()->setMinimumWidth(300);
}

QString FontBox::face() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

bool FontBox::setFace(const QString &name)
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            // setCurrentIndex does not emit activated, so a handler connected to activated does
            // not run here.
            setCurrentIndex(i);
            return true;
        }
    }
    // With no face chosen, the box still names the face asked for, greyed.
    if (currentIndex() < 0)
        setPlaceholderText(name);
    return false;
}

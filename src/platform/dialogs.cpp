#include "platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

namespace {

// The editor's preview stays above other windows; a box it would cover could not be answered.
void keepAboveOthers(QWidget &dialog)
{
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Window managers that place a window without a position of its own (fluxbox) put a box at the screen's
// top-left corner; it goes to the middle of the screen its owner is on, or of the primary screen, once
// it has its final size and before it is mapped.
class CentredMessageBox : public QMessageBox
{
public:
    CentredMessageBox(
        Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        keepAboveOthers(*this);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        const QWidget *owner = parentWidget();
        const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QSize outside = frameGeometry().size();
        move(area.left() + (area.width() - outside.width()) / 2,
            area.top() + (area.height() - outside.height()) / 2);
    }
};

// Qt's own file dialog opens with its columns cut ("纯…档"): the size, type and date columns are made wide
// enough for their usual texts, the name column taking what is left. A desktop's native dialog has none.
void fitColumns(QFileDialog &dialog)
{
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    const QFontMetrics metrics(details->font());
    const int padding = 3 * metrics.averageCharWidth();
    QHeaderView *header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const auto width = [&](std::initializer_list<QString> texts) {
        int widest = 0;
        for (const QString &text : texts)
            widest = qMax(widest, metrics.horizontalAdvance(text));
        return widest + padding;
    };
    const int widths[] = { width({ QStringLiteral("1023.9 KiB") }),
        width({ QStringLiteral("plain text document"), QStringLiteral("纯文本文档") }),
        width({ QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat) }) };
    for (int column = 1; column <= 3 && column < header->count(); ++column)
        header->resizeSection(column, widths[column - 1]);
    QSize size = dialog.sizeHint().expandedTo(QSize(760, 440));
    if (const QScreen *screen = dialog.screen())
        size = size.boundedTo(screen->availableSize());
    dialog.resize(size);
}

// Qt names a folder's type with a text of its own ("Folder") that its Chinese translation lacks, while a
// file's type is the shared MIME database's comment in the user's language ("纯文本文档"). A folder's is
// taken from the same database, so the type column speaks one language.
class FolderTypeNames : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir() && !info.isRoot()) {
            const QString comment
                = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
            if (!comment.isEmpty())
                return comment;
        }
        return QFileIconProvider::type(info);
    }
};

// The dialogs of this program: above the window that stays on top, columns wide enough, folder types named
// in the user's language. The names must outlive the dialog.
void prepare(QFileDialog &dialog, FolderTypeNames &names)
{
    keepAboveOthers(dialog);
    dialog.setIconProvider(&names);
    fitColumns(dialog);
}

int area(const QWidget *window)
{
    return window->width() * window->height();
}

} // namespace

QWidget *QtDialogs::ownerFor(QWidget *parent)
{
    QWidget *owner = parent ? parent->window() : nullptr;
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return owner;
    QWidget *above = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            continue;
        // The largest is the one most likely to cover the box.
        if (!above || area(window) > area(above))
            above = window;
    }
    return above ? above : owner;
}

QtDialogs::QtDialogs(QString caption)
    : m_caption(std::move(caption))
{ }

QString QtDialogs::captionOr(const QString &caption) const
{
    return caption.isEmpty() ? m_caption : caption;
}

void QtDialogs::message(const QString &text, QWidget *parent, const QString &caption)
{
    CentredMessageBox box(
        QMessageBox::Information, captionOr(caption), text, QMessageBox::Ok, ownerFor(parent));
    box.button(QMessageBox::Ok)->setText(OkText);
    box.exec();
}

bool QtDialogs::question(const QString &text, QWidget *parent, const QString &caption)
{
    CentredMessageBox box(QMessageBox::Question, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No,
        ownerFor(parent));
    box.button(QMessageBox::Yes)->setText(YesText);
    box.button(QMessageBox::No)->setText(NoText);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::openFile(const FileRequest &request, QWidget *parent)
{
    FolderTypeNames names;
    QFileDialog dialog(ownerFor(parent), request.caption, request.start, request.filter);
    prepare(dialog, names);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::saveFile(const FileRequest &request, QWidget *parent)
{
    FolderTypeNames names;
    QFileDialog dialog(ownerFor(parent), request.caption, request.start, request.filter);
    prepare(dialog, names);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtDialogs::colour(const QColor &initial, QWidget *parent)
{
    QColorDialog dialog(initial, ownerFor(parent));
    keepAboveOthers(dialog);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> QtDialogs::font(const QFont &initial, QWidget *parent)
{
    QFontDialog dialog(initial, ownerFor(parent));
    keepAboveOthers(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

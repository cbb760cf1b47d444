#include "platform/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// Window managers that place a window without a position of its own (fluxbox) put a box at the screen's
// top-left corner; it goes to the middle of the screen its owner is on, or of the primary screen, once
// it has its final size and before it is mapped.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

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

} // namespace

QtDialogs::QtDialogs(QString caption)
    : m_caption(std::move(caption))
{ }

QString QtDialogs::captionOr(const QString &caption) const
{
    return caption.isEmpty() ? m_caption : caption;
}

void QtDialogs::message(const QString &text, QWidget *parent, const QString &caption)
{
    CentredMessageBox box(QMessageBox::Information, captionOr(caption), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(OkText);
    box.exec();
}

bool QtDialogs::question(const QString &text, QWidget *parent, const QString &caption)
{
    CentredMessageBox box(
        QMessageBox::Question, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(YesText);
    box.button(QMessageBox::No)->setText(NoText);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::openFile(const FileRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent, request.caption, request.start, request.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::saveFile(const FileRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent, request.caption, request.start, request.filter);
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
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> QtDialogs::font(const QFont &initial, QWidget *parent)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return chosen;
}

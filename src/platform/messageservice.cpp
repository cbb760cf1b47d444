#include "messageservice.h"

#include <QMessageBox>
#include <QPushButton>

MessageBoxService::MessageBoxService(QString caption)
    : m_caption(std::move(caption))
{ }

void MessageBoxService::showMessage(const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, m_caption, text, QMessageBox::Ok, parent);
    // The button speaks the program's language whatever translations are installed.
    box.button(QMessageBox::Ok)->setText(OkText);
    box.exec();
}

/*
 * Shows the text in a modal information box titled with the application's display name, waiting
 * until closed.
 */
#include "platform/messageservice.h"

#include <QGuiApplication>
#include <QMessageBox>

void MessageBoxService::showMessage(const QString &text, QWidget *parent)
{
    QMessageBox box(
        QMessageBox::Information, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

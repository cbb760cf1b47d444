#pragma once

#include <QString>

class QWidget;

/// Modal messages to the user. Tests record them instead of showing a box.
class MessageService
{
public:
    virtual ~MessageService() = default;
    /// A modal information box with the text; returns when the user closed it.
    virtual void showMessage(const QString &text, QWidget *parent = nullptr) = 0;
};

class MessageBoxService : public MessageService
{
public:
    /// Boxes carry `caption` in their title bar.
    explicit MessageBoxService(QString caption);
    void showMessage(const QString &text, QWidget *parent = nullptr) override;

    /// The one button of every box.
    static inline const QString OkText = QStringLiteral("确定");

private:
    QString m_caption;
};

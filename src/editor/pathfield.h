#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

/// A file path that cannot be typed into: it changes only through its picker button or the program.
class PathField : public QWidget
{
    Q_OBJECT
public:
    explicit PathField(QWidget *parent = nullptr);

    QString text() const;
    /// Sets the text without reporting a change.
    void setText(const QString &text);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *pickerButton() const { return m_picker; }

signals:
    /// The user pressed the picker button.
    void pickRequested();

private:
    QLineEdit *m_edit;
    QToolButton *m_picker;
};

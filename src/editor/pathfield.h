#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

/// A file path that cannot be typed into: it changes only through its picker button or the program.
class PathField : public QWidget
{
    Q_OBJECT
public:
    /// `filter` is what the picker's file dialog offers ("图片文件(*.bmp)").
    explicit PathField(QString filter, QWidget *parent = nullptr);

    QString text() const;
    QString filter() const { return m_filter; }
    /// Sets the text without reporting a change.
    void setText(const QString &text);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *pickerButton() const { return m_picker; }

signals:
    /// The user pressed the picker button.
    void pickRequested();

private:
    QString m_filter;
    QLineEdit *m_edit;
    QToolButton *m_picker;
};

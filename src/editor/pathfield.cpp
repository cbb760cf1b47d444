/*
 * A path box that cannot be edited, with a picker button beside it: the button's click is passed
 * on as pickRequested, so the owner runs its own dialog and calls setText, and the edit takes
 * focus only by a click.
 */
#include "editor/pathfield.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

PathField::PathField(QString filter, QWidget *parent)
    : QWidget(parent)
    , m_filter(std::move(filter))
    , m_edit(new QLineEdit(this))
    , m_picker(new QToolButton(this))
{
    m_edit->setReadOnly(true);
    m_edit->setFocusPolicy(Qt::ClickFocus);
    m_picker->setText(QStringLiteral("…"));
    m_picker->setToolTip(QStringLiteral("选择文件"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_picker);
    connect(m_picker, &QToolButton::clicked, this, &PathField::pickRequested);
}

QString PathField::text() const
{
    return m_edit->text();
}

void PathField::setText(const QString &text)
{
    m_edit->setText(text);
    // A long path shows its file name end rather than the start of its folder.
    m_edit->setCursorPosition(int(text.size()));
    // The tooltip shows the whole path when the box is too narrow for it.
    m_edit->setToolTip(text);
}

#pragma once

#include <QMenu>
#include <QPixmap>
#include <QPointer>

class SkinCatalogue;

/// The clock's one popup menu, opened from the clock face and from the tray icon.
///
/// Top to bottom: the "更改外观" submenu with the skin catalogue, then the five commands. The menu only
/// reports what was chosen; the clock window runs the commands and moves a chosen skin to the top.
class ClockMenu : public QMenu
{
    Q_OBJECT

public:
    /// The commands' tags, kept in each command's QAction::data().
    enum Command
    {
        OptionCommand = 1,
        EditSkinCommand = 2,
        TaskListCommand = 3,
        HideCommand = 4,
        ExitCommand = 5
    };

    /// The two captions of the hide command; the caption is the command's only state.
    static inline const QString HideCaption = QStringLiteral("隐藏时钟");
    static inline const QString ShowCaption = QStringLiteral("恢复显示");

    /// `catalogue` is not owned; the submenu follows its changes.
    explicit ClockMenu(SkinCatalogue *catalogue, QWidget *parent = nullptr);

    /// The "更改外观" submenu.
    QMenu *skinMenu() const { return m_skinMenu; }
    /// The action of a command tag, or nullptr for a tag that is not a command.
    QAction *commandAction(int tag) const;

signals:
    /// One of the five commands was chosen; dispatch on `action->data().toInt()`.
    void commandTriggered(QAction *action);
    /// A catalogue entry was chosen.
    void skinChosen(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildSkinMenu();
    QAction *addCommand(const QString &caption, const QString &objectName, int tag);

    QPointer<SkinCatalogue> m_catalogue;
    QMenu *m_skinMenu = nullptr;
    QList<QAction *> m_commands;
    QPixmap m_underlay;
};

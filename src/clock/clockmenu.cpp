#include "clock/clockmenu.h"

#include "appearance/skincatalogue.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

namespace {

// The menu's colours: a light grey face, grey lines, and a white selection bar with blue text.
const QColor FaceColor(231, 231, 231); // 0xE7E7E7
const QColor LineColor(128, 128, 128);
const QColor SeparatorColor(166, 166, 166);
const QColor SelectionColor(255, 255, 255);
const QColor HighlightTextColor(0, 0, 255);
const QColor DisabledTextColor(150, 150, 150);

// The drop shadow falls to the right and below, as a light from the upper left would cast it.
constexpr int ShadowSize = 4;
// Panel border plus the space between it and the items.
constexpr int PanelInset = 3;

/// The desktop's window-text colour, unless a dark theme makes it unreadable on the light face.
QColor textColor()
{
    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    return text.lightness() > 140 ? QColor(Qt::black) : text;
}

QString styleSheet()
{
    return QStringLiteral("QMenu { background: transparent; border: none; }"
                          "QMenu::item { color: %1; background: transparent; border: 1px solid transparent;"
                          " padding: 4px 32px 4px 22px; margin: 0px; }"
                          "QMenu::item:selected { color: %2; background: %3; border: 1px solid %4; }"
                          "QMenu::item:disabled { color: %5; }"
                          "QMenu::separator { height: 1px; background: %6; margin: 3px 6px; }")
        .arg(textColor().name(), HighlightTextColor.name(), SelectionColor.name(), LineColor.name(),
            DisabledTextColor.name(), SeparatorColor.name());
}

/// Gives a menu the clock's look; the panel itself is painted by paintPanel().
void dressMenu(QMenu *menu)
{
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // The shadow is drawn here, so the window system must not add one around the transparent margin.
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setContentsMargins(PanelInset, PanelInset, PanelInset + ShadowSize, PanelInset + ShadowSize);
    menu->setStyleSheet(styleSheet());
}

/// What lies on the screen under the menu, so the shadow can be blended over it even where the window
/// system cannot show translucent windows. Empty where the screen cannot be read (there the window
/// system composes translucent windows itself).
QPixmap grabUnderlay(const QWidget *menu)
{
    QScreen *screen = menu->screen();
    if (!screen)
        return QPixmap();
    const QRect area = menu->geometry();
    const QPoint origin = area.topLeft() - screen->geometry().topLeft();
    return screen->grabWindow(0, origin.x(), origin.y(), area.width(), area.height());
}

/// The panel: the picture under the menu, a soft shadow at right and bottom, and the framed face.
void paintPanel(QWidget *menu, const QPixmap &underlay)
{
    QPainter p(menu);
    const QRect all = menu->rect();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!underlay.isNull() && underlay.deviceIndependentSize().toSize() == all.size())
        p.drawPixmap(all, underlay);
    else
        p.fillRect(all, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QRect panel = all.adjusted(0, 0, -ShadowSize, -ShadowSize);
    // Nested, increasingly inset rectangles build up a shadow that is darkest next to the panel.
    const QRect shadow = panel.translated(ShadowSize, ShadowSize);
    for (int i = 0; i < ShadowSize; ++i)
        p.fillRect(shadow.adjusted(i, i, -i, -i), QColor(0, 0, 0, 22));

    p.fillRect(panel, FaceColor);
    p.setPen(LineColor);
    p.drawRect(panel.adjusted(0, 0, -1, -1));
}

/// The "更改外观" submenu, dressed like the menu it belongs to.
class SkinSubmenu : public QMenu
{
public:
    using QMenu::QMenu;

protected:
    void showEvent(QShowEvent *event) override
    {
        m_underlay = grabUnderlay(this);
        QMenu::showEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        paintPanel(this, m_underlay);
        QMenu::paintEvent(event);
    }

private:
    QPixmap m_underlay;
};

} // namespace

ClockMenu::ClockMenu(SkinCatalogue *catalogue, QWidget *parent)
    : QMenu(parent)
    , m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("ClockMenu"));
    dressMenu(this);

    m_skinMenu = new SkinSubmenu(QStringLiteral("更改外观"), this);
    m_skinMenu->setObjectName(QStringLiteral("ChangeSkin"));
    m_skinMenu->menuAction()->setObjectName(QStringLiteral("ChangeSkin"));
    dressMenu(m_skinMenu);
    addMenu(m_skinMenu);
    addSeparator();
    addCommand(QStringLiteral("系统设置"), QStringLiteral("ClockOption"), OptionCommand);
    addCommand(QStringLiteral("编辑外观"), QStringLiteral("EditSkin"), EditSkinCommand);
    addCommand(QStringLiteral("日历工具"), QStringLiteral("TaskList"), TaskListCommand);
    addSeparator();
    addCommand(HideCaption, QStringLiteral("ClockHideItem"), HideCommand);
    addCommand(QStringLiteral("退出时钟"), QStringLiteral("ExitClock"), ExitCommand);

    if (m_catalogue)
        connect(m_catalogue, &SkinCatalogue::changed, this, &ClockMenu::rebuildSkinMenu);
    rebuildSkinMenu();
}

QAction *ClockMenu::commandAction(int tag) const
{
    for (QAction *action : m_commands) {
        if (action->data().toInt() == tag)
            return action;
    }
    return nullptr;
}

QAction *ClockMenu::addCommand(const QString &caption, const QString &objectName, int tag)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setData(tag);
    connect(action, &QAction::triggered, this, [this, action] { emit commandTriggered(action); });
    addAction(action);
    m_commands.append(action);
    return action;
}

void ClockMenu::rebuildSkinMenu()
{
    const QStringList names = m_catalogue ? m_catalogue->names() : QStringList();
    const QStringList captions = m_catalogue ? m_catalogue->captions() : QStringList();

    // Entries are relabelled rather than recreated: the catalogue changes while an entry's triggered()
    // is still being delivered (choosing a skin moves it to the top), and that action must outlive it.
    QList<QAction *> entries = m_skinMenu->actions();
    while (entries.size() > names.size()) {
        QAction *surplus = entries.takeLast();
        m_skinMenu->removeAction(surplus);
        surplus->deleteLater();
    }
    while (entries.size() < names.size()) {
        auto *action = new QAction(m_skinMenu);
        connect(action, &QAction::triggered, this,
            [this, action] { emit skinChosen(action->data().toString()); });
        m_skinMenu->addAction(action);
        entries.append(action);
    }
    for (int i = 0; i < names.size(); ++i) {
        entries.at(i)->setText(captions.at(i));
        entries.at(i)->setData(names.at(i));
    }
}

void ClockMenu::showEvent(QShowEvent *event)
{
    m_underlay = grabUnderlay(this);
    QMenu::showEvent(event);
}

void ClockMenu::paintEvent(QPaintEvent *event)
{
    paintPanel(this, m_underlay);
    QMenu::paintEvent(event);
}

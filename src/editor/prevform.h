#pragma once

#include "appearance/clockface.h"

#include <QTimer>

/// The preview window "预览窗口": a second clock face on which every edit of the look page shows at once.
///
/// It always shows its title bar, so its window is TitleBarHeight pixels higher than the edited height.
/// Only the title bar moves it; its face neither moves the window nor opens a menu. A burst of changes
/// costs one redraw: every setter only marks the look dirty.
class PrevForm : public ClockFace
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("预览窗口");

    explicit PrevForm(QWidget *parent = nullptr);

    // The window
    void setFormWidth(int width);
    /// `height` is the face's height without the title bar.
    void setFormHeight(int height);
    /// Colour-key transparency on or off with a key colour.
    void setTransparency(bool on, qint32 keyColor);
    /// A new key colour; transparency stays on or off.
    void setKeyColor(qint32 color);
    void setFrameColor(qint32 color);

    // The panel
    void setOuterStyle(FrameStyle style);
    void setInnerStyle(FrameStyle style);
    void setFrameLineColor(qint32 color);
    void setBandWidth(int width);
    /// Panel colour, texture margins and frame line take the key colour, so that they vanish with it.
    void setMarginsToKey(qint32 keyColor);
    void setMarginsToDefault();

    // The background layers
    void showGradient(qint32 startColor, qint32 stopColor);
    void showTexture();
    void showTexture(qint32 darkColor, qint32 lightColor);
    void setGradientStart(qint32 color);
    void setGradientStop(qint32 color);
    void setGradientDirection(GradientDirection direction);
    void setDarkColor(qint32 color);
    void setLightColor(qint32 color);
    /// A name the texture layer does not know leaves the fill type as it was.
    void setFillType(const QString &name);
    /// Loads the texture layer's picture; throws AppearanceError when it cannot. Returns its size.
    QSize loadPicture(const QString &path);

    // The time label
    void setLabelText(const QString &text);
    void setTextStyle(TextStyle style);
    void setFontFace(const QString &face);
    void setFontSize(int points);
    void setBold(bool on);
    void setItalic(bool on);
    void setTextColor(qint32 color);
    /// Placed explicitly at `bounds` (relative to the panel), or filling the panel's inside.
    void setExplicitPlacement(bool on, const QRect &bounds);
    void setLabelWidth(int width);
    void setLabelHeight(int height);
    void setLabelLeft(int left);
    void setLabelTop(int top);
    /// The one-pixel outline around the label's rectangle while its position is being edited.
    void setOutline(bool shown);
    bool outlineShown() const { return m_outline; }

    /// Looks redrawn since the window was made; a burst of setters counts once.
    int redrawCount() const { return m_redraws; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void lookChanged();
    void redraw();

    QTimer m_redrawTimer;
    int m_redraws = 0;
    bool m_outline = false;
};

#pragma once

#include "appearance/clockface.h"

/// The preview window "预览窗口": a second clock face on which every edit of the look page shows at once.
///
/// The editor's handlers change one property at a time; the preview keeps the look they build and shows it
/// through ClockFace::setLook, which draws once for a burst of changes. Two things the handlers decide apart
/// from the look: the margin colours (panel, picture margins, frame line), which each handler sets by a rule
/// of its own, and the picture kind before any picture is loaded, which shows the texture layer as it was.
///
/// The preview always shows its title bar, so its window is TitleBarHeight pixels higher than the edited
/// height. Only the title bar moves it; its face neither moves the window nor opens a menu.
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
    /// 255 turns alpha blending off; anything lower turns it on with that opacity.
    void setOpacity(int alpha);
    void setFrameColor(qint32 color);

    // The panel; the band width follows the two styles.
    void setOuterStyle(FrameStyle style);
    void setInnerStyle(FrameStyle style);
    void setFrameLineColor(qint32 color);
    /// Panel colour, picture margins and frame line take the key colour, so that they vanish with it.
    void setMarginsToKey(qint32 keyColor);
    void setMarginsToDefault();

    // The background layers
    void showGradient(qint32 startColor, qint32 stopColor);
    void showTexture(qint32 darkColor, qint32 lightColor);
    /// The picture kind: the texture layer with its fill type and picture as they are.
    void showPicture();
    /// The first of the two colours (gradient start or texture dark colour) and the second.
    void setFirstColor(qint32 color);
    void setSecondColor(qint32 color);
    void setGradientDirection(int directionIndex);
    /// A name the texture layer does not know leaves the fill type as it was.
    void setFillType(const QString &name);
    /// Centred at its own size (true) or stretched over the panel's inside.
    void setPictureFit(bool centred);
    /// Loads the picture; throws AppearanceError when it cannot, changing nothing. Returns its size.
    QSize loadPicture(const QString &path);
    /// The path of the last picture loaded; a path that failed is never kept.
    QString pictureFile() const { return m_look.BGPicFile; }

    // The time label
    void setLabelText(const QString &text);
    void setTimeFormat(const QString &pattern);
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
    /// The one-pixel outline around the label's rectangle while its position is being edited, in two tones
    /// with a light edge on either side, so that it shows on any background.
    void setOutline(bool shown);
    bool outlineShown() const { return m_outline; }

    /// Paint events since the window was made; a burst of changes paints once.
    int paintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    /// The editor's boxes already bound the preview (1024 x 768 at most), and the preview shows the size
    /// the boxes hold, which Apply gives the clock.
    QSize largestScreenSize() const override { return {}; }

private:
    void showLook(const ClockAppearance &look);
    void changed();

    ClockAppearance m_look;
    // A picture kind chosen before a picture was loaded.
    bool m_pictureWithoutFile = false;
    // The picture's fit was chosen since, so the texture layer shows that picture mode.
    bool m_fitChosen = false;
    qint32 m_panelColor = DefaultPanelColor;
    qint32 m_frameColor = DefaultFrameColor;
    bool m_outline = false;
    int m_paints = 0;
};

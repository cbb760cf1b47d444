#pragma once

#include "appearance/clockappearance.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <memory>
#include <tuple>
#include <utility>

/// The skinned frame around a face: a 1-pixel frame line and an optional title bar.
struct SkinnedFrame
{
    bool titleBar = false;
    qint32 frameColor = DefaultFrameColor;
};

/// The panel inside the frame: outer and inner frame line styles with a band between them.
struct PanelBorder
{
    FrameStyle outer = FrameStyle::Raised;
    FrameStyle inner = FrameStyle::Lowered;
    qint32 lineColor = DefaultPanelColor;
    qint32 color = DefaultPanelColor;
    int bandWidth = 2;
};

/// The two-colour gradient background.
struct GradientLayer
{
    bool visible = true;
    GradientDirection direction = GradientDirection::VerticalCenter;
    qint32 startColor = 12632256;
    qint32 stopColor = 16777215;
};

/// The texture or picture background.
struct TextureLayer
{
    bool visible = false;
    QString fillType = FillType::None;
    qint32 darkColor = 12632256;
    qint32 lightColor = 16777215;
    qint32 normalColor = DefaultPanelColor;
    QImage picture;
};

/// The time text.
struct TimeLabel
{
    QString text;
    TextStyle style = TextStyle::Raised;
    QFont font;
    qint32 color = 0;
    /// Placed at `bounds` (relative to the panel) rather than filling the panel's inside.
    bool explicitPlacement = false;
    QRect bounds;
};

class FaceText;

/// A clock face: a window showing the time over a skinned background. The clock window and the editor's
/// preview are both clock faces. The face takes and gives its look as one value; its parts can be read but
/// only a look changes them.
class ClockFace : public QWidget
{
    Q_OBJECT
public:
    explicit ClockFace(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ClockFace() override;

    /// Shows `look`, the window's size pinned to it. The parts take it at once; the face is redrawn once for
    /// a burst of calls, when control returns to the event loop or when it is painted or rendered. A
    /// picture that cannot be loaded throws AppearanceError and leaves the steps after the picture undone
    /// (transparency, opacity and text keep their previous state).
    void setLook(const ClockAppearance &look);
    /// Shows `look`, going on past a picture that cannot be loaded: the background stays plain, the
    /// picture's path is kept (so the look is saved with it), and colour key, opacity and text still apply.
    /// Returns the picture's error text, empty when the look applied whole.
    QString setLookPastPicture(const ClockAppearance &look);
    /// The built-in look at start-up; the texture layer is reset as well.
    void setBuiltInLook();
    /// The look the face shows: what was applied, with the fields a look could not change (an unknown
    /// texture name, a background kind outside the known ones) as the face kept them, the text rectangle
    /// as it is laid out and the picture path made a full path.
    ClockAppearance look() const;

    const SkinnedFrame &frame() const { return m_frame; }
    const PanelBorder &panel() const { return m_panel; }
    const GradientLayer &gradient() const { return m_gradient; }
    const TextureLayer &texture() const { return m_texture; }
    const TimeLabel &label() const { return m_label; }
    bool keyTransparency() const { return m_keyOn; }
    qint32 keyColor() const { return m_keyColor; }
    bool alphaBlend() const { return m_alphaBlend; }
    int alphaValue() const { return m_alphaValue; }
    /// The pattern of the time text.
    QString timeFormat() const { return m_timeFormat; }
    /// The picture path of a picture look as it was given; empty for the other kinds.
    QString bgPicFile() const { return m_bgPicFile; }

    /// Shows a new time text; repaints only the text when it changed. Returns the area to be repainted.
    QRect setTimeText(const QString &text);

    /// The frame's inside, where the panel sits (window coordinates).
    QRect panelRect() const;
    /// The panel's inside, where the background layers paint (window coordinates).
    QRect panelInside() const;
    /// The time label's rectangle (window coordinates).
    QRect labelRect() const;

    /// The face as it shows now, at its size and at the window's device pixel ratio.
    QImage renderFace() const;
    /// Device pixels per logical pixel the face paints with: the window's device pixel ratio.
    qreal paintRatio() const;
    /// The see-through shape in device pixels while the key colour is on, else empty.
    const QRegion &deviceShape() const { return m_deviceShape; }

signals:
    /// The user asked for the face's context menu (a right click), at a global position.
    void contextMenuRequested(const QPoint &globalPos);

protected:
    /// The colours around the background (the panel, the margins of a centred picture) and the frame line,
    /// for a face whose editor chooses them apart from its look; the next look sets them by its rule again.
    void setMarginColors(qint32 panelColor, qint32 frameColor);

    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// Cuts the window to a shape given in device pixels (empty: nothing shows); false when the window
    /// system cannot take one, and the face then sets the nearest logical mask itself.
    virtual bool applyDeviceShape(const QRegion &deviceShape);
    /// Shows the whole window again after applyDeviceShape().
    virtual bool removeDeviceShape();
    /// The largest available width and height over the screens, which bound the face's size; empty while
    /// there is no screen.
    virtual QSize largestScreenSize() const;

private:
    void applyLook(const ClockAppearance &look, QString *pictureError = nullptr);
    void setKeyTransparency(bool on, qint32 color);
    void setAlpha(bool blend, int value);
    void showOpacity();
    void scheduleRefresh();
    void refreshNow();
    /// Brings the drawn state up to date with the parts; returns the area that shows differently.
    QRegion redraw();
    QImage renderBackground() const;
    /// The skinned frame over the background being rendered into `image`.
    void drawFrame(QPainter &painter, const QImage &image) const;
    void renderText();
    void renderText(const QRect &area);
    /// Draws `area` of the text image anew from the current layout, leaving the rest as it is.
    void renderTextPart(const QRect &area);
    void hardenTextOverKey();
    /// Draws the text image, in device pixels, onto a painter whose origin is at `deviceOffset`.
    void paintText(QPainter &painter, const QPoint &deviceOffset) const;
    QRect toDevice(const QRect &logical) const;
    void setDeviceShape(const QRegion &shape);
    QRegion visiblePart(const QImage &image) const;
    void updateMask();
    /// Cuts the shape anew where `area` shows, starting from the shape as it is.
    void updateTextMask(const QRect &area);
    /// Cuts the shape anew where `area` shows, starting from `shape`.
    void updateTextMask(const QRect &area, QRegion shape);
    QRect textClip() const;

    SkinnedFrame m_frame;
    PanelBorder m_panel;
    GradientLayer m_gradient;
    TextureLayer m_texture;
    TimeLabel m_label;
    bool m_keyOn = false;
    qint32 m_keyColor = 16711935;
    bool m_alphaBlend = false;
    int m_alphaValue = 255;

    QString m_timeFormat;
    QString m_bgPicFile;
    // The picture file as it was when loaded, so a burst of looks does not read it again.
    QDateTime m_pictureModified;
    qint64 m_pictureSize = -1;

    // Drawn state, brought up to date by refreshNow() after the parts changed: the background and the
    // text in device pixels; the text image sits at m_textOrigin and shows the logical m_textArea.
    bool m_refreshPending = false;
    // What the drawn state was drawn from: the background's sizes and colours (resolved, so a new palette
    // counts), the text's, and the key colour of the shape.
    using BackgroundKey = std::tuple<QSize, qreal, bool, QColor, int, int, QColor, QColor, int, bool, int,
        QColor, QColor, bool, QString, QColor, QColor, QColor, qint64, bool, QString, bool>;
    using TextKey = std::tuple<QString, QFont, QColor, int, QRect, QRect, qreal>;
    using ShapeKey = std::pair<bool, QColor>;
    BackgroundKey backgroundKey() const;
    TextKey textKey() const;
    BackgroundKey m_drawnBackground;
    TextKey m_drawnText;
    ShapeKey m_drawnShape;
    // The title bar's rows as last drawn, for the width, frame colour, caption and button state they show.
    using TitleBarKey = std::tuple<int, QColor, QString, bool>;
    mutable TitleBarKey m_titleBarKey;
    mutable QImage m_titleBarRows;
    QImage m_background;
    qreal m_backgroundRatio = 0;
    QSize m_backgroundSize;
    QImage m_textImage;
    QPoint m_textOrigin;
    QRect m_textArea;
    // The layout the text image shows; the next text is compared with it.
    std::unique_ptr<FaceText> m_laidOutText;
    // The see-through shape of the background alone, while the key colour is on, and of the whole face.
    QRegion m_backgroundShape;
    QRegion m_deviceShape;
    bool m_shapeApplied = false;
    bool m_closeHovered = false;
    bool m_closePressed = false;
};

/// The two colours of a picture look as the face gives it back: silver and white, whatever was applied.
constexpr qint32 PictureColorBegin = 12632256;
constexpr qint32 PictureColorEnd = 16777215;

/// Largest side of a clock window in pixels: a skin asking for more (or for less than 1) gets the nearest
/// size within 1 to MaxWindowSide, so a hostile skin cannot map a window the system cannot paint. No side
/// is larger than the largest screen's available width or height either.
constexpr int MaxWindowSide = 16384;

/// Makes a clock face show a look (ClockFace::setLook, pinned size).
void ApplyAppearance(ClockFace &face, const ClockAppearance &appearance);
/// ClockFace::setLookPastPicture.
QString applyAppearancePastPicture(ClockFace &face, const ClockAppearance &appearance);
/// Applies the built-in look at start-up (ClockFace::setBuiltInLook); the texture layer is reset as well.
void applyBuiltInAppearance(ClockFace &face);
/// The face's current look (ClockFace::look).
ClockAppearance CaptureAppearance(const ClockFace &face);

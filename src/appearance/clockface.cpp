#include "appearance/clockface.h"

#include "appearance/appearanceerror.h"
#include "appearance/bitmaploader.h"
#include "appearance/facepainting.h"

#include <QBitmap>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QWindow>

namespace {

FrameStyle frameStyleFromValue(qint32 value)
{
    if (value < 0 || value >= FrameStyleCount)
        return FrameStyle::None;
    return FrameStyle(value);
}

TextStyle textStyleFromValue(qint32 value)
{
    if (value < 0 || value >= TextStyleCount)
        return TextStyle::Normal;
    return TextStyle(value);
}

} // namespace

ClockFace::ClockFace(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_label.font = QFont(BuiltInAppearance().TextFont, BuiltInAppearance().TextFontSize);
}

ClockFace::~ClockFace() = default;

void ClockFace::setKeyTransparency(bool on, qint32 color)
{
    m_keyOn = on;
    m_keyColor = color;
}

void ClockFace::setAlpha(bool blend, int value)
{
    m_alphaBlend = blend;
    m_alphaValue = qBound(0, value, 255);
    setWindowOpacity(m_alphaBlend ? m_alphaValue / 255.0 : 1.0);
}

QRect ClockFace::panelRect() const
{
    const int top = m_frame.titleBar ? 1 + TitleBarHeight : 1;
    return QRect(1, top, width() - 2, height() - top - 1);
}

QRect ClockFace::panelInside() const
{
    const int inset = FacePainting::frameStyleWidth(m_panel.outer) + m_panel.bandWidth
        + FacePainting::frameStyleWidth(m_panel.inner);
    return panelRect().adjusted(inset, inset, -inset, -inset);
}

QRect ClockFace::labelRect() const
{
    if (m_label.explicitPlacement)
        return m_label.bounds.translated(panelRect().topLeft());
    return panelInside();
}

QRect ClockFace::setTimeText(const QString &text)
{
    if (text == m_label.text)
        return QRect();
    // Both the old text and the new one may cover pixels the other does not.
    const QRect changed
        = (textArea() | FacePainting::textBounds(labelRect(), text, m_label.font)).intersected(textClip());
    m_label.text = text;
    renderText();
    if (m_keyOn)
        updateTextMask(changed);
    update(changed);
    return changed;
}

void ClockFace::refreshLook()
{
    m_background = renderBackground();
    renderText();
    updateMask();
    update();
}

QImage ClockFace::renderBackground() const
{
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const QColor panelColor = colorFromValue(m_panel.color, palette());
    image.fill(panelColor);
    QPainter painter(&image);

    QRect rect = panelRect();
    const QColor lineColor = colorFromValue(m_panel.lineColor, palette());
    FacePainting::drawFrameLine(painter, rect, m_panel.outer, lineColor, panelColor);
    const int outer = FacePainting::frameStyleWidth(m_panel.outer) + m_panel.bandWidth;
    rect.adjust(outer, outer, -outer, -outer);
    FacePainting::drawFrameLine(painter, rect, m_panel.inner, lineColor, panelColor);

    const QRect inside = panelInside();
    if (inside.isValid()) {
        painter.setClipRect(inside);
        if (m_gradient.visible) {
            FacePainting::drawGradient(painter, inside, m_gradient.direction,
                colorFromValue(m_gradient.startColor, palette()),
                colorFromValue(m_gradient.stopColor, palette()));
        } else if (m_texture.visible) {
            const QColor normal = colorFromValue(m_texture.normalColor, palette());
            if (m_texture.fillType == FillType::BitmapCenter
                || m_texture.fillType == FillType::BitmapStretch) {
                painter.fillRect(inside, normal);
                if (!m_texture.picture.isNull()) {
                    QRect target = inside;
                    if (m_texture.fillType == FillType::BitmapCenter) {
                        target = QRect(QPoint(0, 0), m_texture.picture.size());
                        target.moveCenter(inside.center());
                    }
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    painter.drawImage(target, m_texture.picture);
                }
            } else if (m_texture.fillType != FillType::None) {
                FacePainting::drawTexture(painter, inside, m_texture.fillType,
                    colorFromValue(m_texture.darkColor, palette()),
                    colorFromValue(m_texture.lightColor, palette()), normal);
            }
        }
        painter.setClipping(false);
    }

    FacePainting::drawSkinnedFrame(painter, this->rect(), colorFromValue(m_frame.frameColor, palette()),
        m_frame.titleBar, windowTitle(), m_closeHovered);
    return image;
}

void ClockFace::renderText()
{
    // Drawn once for each new text and then only copied: large text is filled as outlines, which costs
    // far more than copying its pixels for the screen and for the see-through shape.
    const QRect area = textArea();
    m_textOrigin = area.topLeft();
    if (area.isEmpty()) {
        m_textImage = QImage();
        return;
    }
    m_textImage = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    m_textImage.fill(Qt::transparent);
    QPainter painter(&m_textImage);
    painter.translate(-area.topLeft());
    FacePainting::drawText(painter, labelRect(), m_label.text, m_label.font,
        colorFromValue(m_label.color, palette()), m_label.style);
}

void ClockFace::paintText(QPainter &painter) const
{
    if (!m_textImage.isNull())
        painter.drawImage(m_textOrigin, m_textImage);
}

QImage ClockFace::renderFace() const
{
    QImage image = m_background.size() == size() ? m_background.copy() : renderBackground();
    QPainter painter(&image);
    paintText(painter);
    return image;
}

QRegion ClockFace::visiblePart(const QImage &image) const
{
    const QColor key = colorFromValue(m_keyColor, palette());
    return QRegion(QBitmap::fromImage(image.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
}

void ClockFace::updateMask()
{
    if (!m_keyOn) {
        m_backgroundShape = QRegion();
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    m_backgroundShape = visiblePart(m_background);
    updateTextMask(textClip());
}

QRect ClockFace::textClip() const
{
    return labelRect().intersected(panelInside()).intersected(rect());
}

QRect ClockFace::textArea() const
{
    return FacePainting::textBounds(labelRect(), m_label.text, m_label.font).intersected(textClip());
}

void ClockFace::updateTextMask(const QRect &area)
{
    // Only the text changes from tick to tick: the shape of the background is kept, and just the area
    // the text touches is rendered and cut anew.
    QRegion shape = m_backgroundShape;
    if (area.isValid()) {
        QImage part = m_background.copy(area);
        QPainter painter(&part);
        painter.translate(-area.topLeft());
        paintText(painter);
        painter.end();
        shape = shape.subtracted(area).united(visiblePart(part).translated(area.topLeft()));
    }
    if (shape != mask())
        setMask(shape);
}

void ClockFace::paintEvent(QPaintEvent *event)
{
    if (m_background.size() != size())
        m_background = renderBackground();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_background, event->rect());
    paintText(painter);
}

void ClockFace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshLook();
}

void ClockFace::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(event->globalPos());
}

void ClockFace::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_frame.titleBar && FacePainting::closeButtonRect(rect()).contains(event->position().toPoint())) {
        m_closePressed = true;
        return;
    }
    // The whole face is the drag surface: let the window system move the window.
    if (QWindow *handle = window()->windowHandle())
        handle->startSystemMove();
}

void ClockFace::mouseReleaseEvent(QMouseEvent *event)
{
    const bool onClose
        = m_frame.titleBar && FacePainting::closeButtonRect(rect()).contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_closePressed && onClose)
        window()->close();
    m_closePressed = false;
}

void ClockFace::mouseMoveEvent(QMouseEvent *event)
{
    const bool hovered
        = m_frame.titleBar && FacePainting::closeButtonRect(rect()).contains(event->position().toPoint());
    if (hovered != m_closeHovered) {
        m_closeHovered = hovered;
        refreshLook();
    }
}

void ClockFace::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_closeHovered) {
        m_closeHovered = false;
        refreshLook();
    }
}

namespace {

void applyLook(ClockFace &face, const ClockAppearance &a, bool pinSize)
{
    // Whatever happens below, the face shows the state its parts reached.
    const auto refresh = qScopeGuard([&face] { face.refreshLook(); });

    face.setAlpha(false, 255);
    face.frame().titleBar = a.ShowTitlebar;
    const int height = a.FormHeight + (a.ShowTitlebar ? TitleBarHeight : 0);
    if (pinSize)
        face.setFixedSize(a.FormWidth, height);
    else
        face.resize(a.FormWidth, height);

    PanelBorder &panel = face.panel();
    panel.outer = frameStyleFromValue(a.BorderOuter);
    panel.inner = frameStyleFromValue(a.BorderInner);
    panel.lineColor = a.BorderColor;
    panel.bandWidth = (panel.outer != FrameStyle::None || panel.inner != FrameStyle::None) ? 2 : 0;

    GradientLayer &gradient = face.gradient();
    TextureLayer &texture = face.texture();
    switch (a.BGStyle) {
    case GradientBackground:
        gradient.visible = true;
        texture.visible = false;
        gradient.direction = directionFromIndex(a.BGColorDirection);
        gradient.startColor = a.ColorBegin;
        gradient.stopColor = a.ColorEnd;
        face.BGPicFile.clear();
        break;
    case TextureBackground: {
        gradient.visible = false;
        texture.visible = true;
        const QString fill = FillType::canonicalName(a.BGDesign);
        if (!fill.isEmpty())
            texture.fillType = fill;
        texture.darkColor = a.ColorBegin;
        texture.lightColor = a.ColorEnd;
        face.BGPicFile.clear();
        break;
    }
    case PictureBackground:
        gradient.visible = false;
        texture.visible = true;
        face.BGPicFile = a.BGPicFile;
        texture.picture = BitmapLoader::load(a.BGPicFile);
        texture.fillType = a.SizeFitToPic ? FillType::BitmapCenter : FillType::BitmapStretch;
        break;
    default:
        break;
    }

    face.setKeyTransparency(a.TransPic, a.TransColor);
    if (panel.bandWidth == 0 && a.TransPic) {
        panel.color = a.TransColor;
        texture.normalColor = a.TransColor;
        face.frame().frameColor = a.TransColor;
    } else {
        panel.color = DefaultPanelColor;
        texture.normalColor = DefaultPanelColor;
        face.frame().frameColor = DefaultFrameColor;
    }

    face.setAlpha(a.AlphaTrans != 255, a.AlphaTrans);

    face.TimeFormat = a.TimeFormat;
    TimeLabel &label = face.label();
    label.style = textStyleFromValue(a.TextStyle);
    label.font = QFont(a.TextFont);
    label.color = a.TextFontColor;
    label.font.setPointSize(qMax(1, a.TextFontSize));
    label.font.setBold(a.TextFontBold);
    label.font.setItalic(a.TextFontItalic);
    label.font.setUnderline(false);
    label.font.setStrikeOut(false);

    label.explicitPlacement = a.EnModifyTextPosition;
    label.bounds = QRect(a.TextLeft, a.TextTop, a.TextWidth, a.TextHeight);
}

} // namespace

void ApplyAppearance(ClockFace &face, const ClockAppearance &appearance)
{
    applyLook(face, appearance, true);
}

void ApplyBuiltInAppearance(ClockFace &face)
{
    const ClockAppearance builtIn = BuiltInAppearance();
    // The texture layer is reset too, though the built-in look does not show it.
    TextureLayer &texture = face.texture();
    texture.fillType = FillType::None;
    texture.darkColor = builtIn.ColorBegin;
    texture.lightColor = builtIn.ColorEnd;
    texture.picture = QImage();
    // Raised and lowered frame lines give the 2-pixel band.
    applyLook(face, builtIn, false);
}

ClockAppearance CaptureAppearance(const ClockFace &face)
{
    ClockAppearance a;
    a.ShowTitlebar = face.frame().titleBar;
    a.FormWidth = face.width();
    a.FormHeight = face.height() - (a.ShowTitlebar ? TitleBarHeight : 0);

    a.BorderOuter = int(face.panel().outer);
    a.BorderInner = int(face.panel().inner);
    a.BorderColor = face.panel().lineColor;

    const GradientLayer &gradient = face.gradient();
    const TextureLayer &texture = face.texture();
    if (gradient.visible) {
        a.BGStyle = GradientBackground;
        a.ColorBegin = gradient.startColor;
        a.ColorEnd = gradient.stopColor;
    } else if (!face.BGPicFile.isEmpty()) {
        a.BGStyle = PictureBackground;
        a.ColorBegin = 12632256;
        a.ColorEnd = 16777215;
    } else {
        a.BGStyle = TextureBackground;
        a.ColorBegin = texture.darkColor;
        a.ColorEnd = texture.lightColor;
    }
    a.BGDesign = texture.fillType;
    a.BGColorDirection = directionIndex(gradient.direction);
    a.BGPicFile = face.BGPicFile.isEmpty() ? QString() : QFileInfo(face.BGPicFile).absoluteFilePath();
    a.SizeFitToPic = texture.fillType == FillType::BitmapCenter;

    a.TransPic = face.keyTransparency();
    a.TransColor = face.keyColor();
    a.AlphaTrans = face.alphaBlend() ? face.alphaValue() : 255;

    const TimeLabel &label = face.label();
    a.TimeFormat = face.TimeFormat;
    a.TextStyle = int(label.style);
    a.TextFont = label.font.family();
    a.TextFontColor = label.color;
    a.TextFontSize = label.font.pointSize();
    a.TextFontBold = label.font.bold();
    a.TextFontItalic = label.font.italic();

    a.EnModifyTextPosition = label.explicitPlacement;
    const QRect bounds = face.labelRect().translated(-face.panelRect().topLeft());
    a.TextLeft = bounds.left();
    a.TextTop = bounds.top();
    a.TextWidth = bounds.width();
    a.TextHeight = bounds.height();
    return a;
}

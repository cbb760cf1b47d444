#include "appearance/clockface.h"

#include "appearance/appearanceerror.h"
#include "appearance/bitmaploader.h"
#include "appearance/facepainting.h"
#include "appearance/facetext.h"

#include <QBitmap>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtMath>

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
}

void ClockFace::showOpacity()
{
    // Once a look, with the state it reached: each change of the window's opacity is a request to the
    // window system, and the window manager answers every one.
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
    refreshNow();
    m_label.text = text;
    auto laidOut = std::make_unique<FaceText>(labelRect(), text, m_label.font);
    const QRect area = laidOut->bounds().intersected(textClip());
    QRect changed;
    if (m_laidOutText && area == m_textArea && !m_textImage.isNull()) {
        // Mostly only a time's last digits change, and the rest stays where it was: only their part of
        // the text is drawn anew, copied to the screen and cut from the shape.
        changed = laidOut->changedFrom(*m_laidOutText).intersected(area);
        m_laidOutText = std::move(laidOut);
        renderTextPart(changed);
    } else {
        // Both the old text and the new one may cover pixels the other does not.
        const QRect before = m_textArea;
        m_laidOutText = std::move(laidOut);
        renderText(area);
        changed = before | area;
    }
    m_drawnText = textKey();
    if (m_keyOn)
        updateTextMask(changed);
    update(changed);
    return changed;
}

void ClockFace::setMarginColors(qint32 panelColor, qint32 frameColor)
{
    m_panel.color = panelColor;
    m_texture.normalColor = panelColor;
    m_frame.frameColor = frameColor;
    scheduleRefresh();
}

void ClockFace::scheduleRefresh()
{
    // Many changes in a row (an editor reloading its controls into the preview) draw once, and only
    // what they changed.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, &ClockFace::refreshNow);
}

void ClockFace::refreshNow()
{
    if (!m_refreshPending)
        return;
    m_refreshPending = false;
    const QRegion changed = redraw();
    if (!changed.isEmpty())
        update(changed);
}

ClockFace::BackgroundKey ClockFace::backgroundKey() const
{
    const QPalette &p = palette();
    return { size(), paintRatio(), m_frame.titleBar, colorFromValue(m_frame.frameColor, p),
        int(m_panel.outer), int(m_panel.inner), colorFromValue(m_panel.lineColor, p),
        colorFromValue(m_panel.color, p), m_panel.bandWidth, m_gradient.visible, int(m_gradient.direction),
        colorFromValue(m_gradient.startColor, p), colorFromValue(m_gradient.stopColor, p), m_texture.visible,
        m_texture.fillType, colorFromValue(m_texture.darkColor, p), colorFromValue(m_texture.lightColor, p),
        colorFromValue(m_texture.normalColor, p), m_texture.picture.cacheKey(),
        m_keyOn && m_texture.normalColor == m_keyColor, windowTitle(), m_closeHovered };
}

ClockFace::TextKey ClockFace::textKey() const
{
    return { m_label.text, m_label.font, colorFromValue(m_label.color, palette()), int(m_label.style),
        labelRect(), textClip(), paintRatio() };
}

QRegion ClockFace::redraw()
{
    // Each part is drawn again only when what it is drawn from changed: a drag of the opacity slider draws
    // nothing, a new text colour only the text.
    const BackgroundKey background = backgroundKey();
    const bool newBackground = m_background.isNull() || background != m_drawnBackground;
    if (newBackground) {
        m_background = renderBackground();
        m_backgroundRatio = paintRatio();
        m_backgroundSize = size();
        m_drawnBackground = background;
    }
    const ShapeKey shape { m_keyOn, colorFromValue(m_keyColor, palette()) };
    const TextKey text = textKey();
    const QRect before = m_textArea;
    // Over the key colour the text's edges depend on the background beneath them.
    const bool newText = newBackground || text != m_drawnText || (m_keyOn && shape != m_drawnShape);
    if (newText) {
        renderText();
        m_drawnText = text;
    }
    if (newBackground || shape != m_drawnShape) {
        m_drawnShape = shape;
        updateMask();
        return newBackground || newText ? QRegion(rect()) : QRegion();
    }
    if (!newText)
        return QRegion();
    const QRect changed = before | m_textArea;
    if (m_keyOn)
        updateTextMask(changed);
    return changed;
}

qreal ClockFace::paintRatio() const
{
    return devicePixelRatioF();
}

QRect ClockFace::toDevice(const QRect &logical) const
{
    // The device pixels a logical rectangle touches, whole ones.
    const qreal r = paintRatio();
    return QRect(QPoint(qFloor(logical.left() * r), qFloor(logical.top() * r)),
        QPoint(qCeil((logical.left() + logical.width()) * r) - 1,
            qCeil((logical.top() + logical.height()) * r) - 1));
}

QImage ClockFace::renderBackground() const
{
    // Painted at device resolution; afterwards the image is handled in device pixels (ratio 1).
    const qreal r = paintRatio();
    QImage image(toDevice(QRect(QPoint(0, 0), size().expandedTo(QSize(1, 1)))).size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(r);
    const QColor panelColor = colorFromValue(m_panel.color, palette());
    image.fill(panelColor);
    QPainter painter(&image);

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
                    colorFromValue(m_texture.lightColor, palette()), normal,
                    m_keyOn && m_texture.normalColor == m_keyColor);
            }
        }
        painter.setClipping(false);
    }

    // The frame lines come after the layers: on whole device pixels they may be a little wider than their
    // logical pixel, and then they cover the layer's edge rather than being cut by it.
    QRect rect = panelRect();
    const QColor lineColor = colorFromValue(m_panel.lineColor, palette());
    FacePainting::drawFrameLine(painter, rect, m_panel.outer, lineColor, panelColor);
    const int outer = FacePainting::frameStyleWidth(m_panel.outer) + m_panel.bandWidth;
    rect.adjust(outer, outer, -outer, -outer);
    FacePainting::drawFrameLine(painter, rect, m_panel.inner, lineColor, panelColor);

    drawFrame(painter, image);
    painter.end();
    image.setDevicePixelRatio(1.0);
    return image;
}

void ClockFace::drawFrame(QPainter &painter, const QImage &image) const
{
    const QColor frameColor = colorFromValue(m_frame.frameColor, palette());
    // At one device pixel per pixel the title bar's rows hold nothing but the frame, and they stay as they
    // are while only the height changes: its caption and button are laid out once for a drag of the height.
    const int barRows = 1 + TitleBarHeight;
    if (!m_frame.titleBar || !qFuzzyCompare(paintRatio(), 1.0) || height() <= barRows) {
        FacePainting::drawSkinnedFrame(
            painter, rect(), frameColor, m_frame.titleBar, windowTitle(), m_closeHovered);
        return;
    }
    const TitleBarKey key { width(), frameColor, windowTitle(), m_closeHovered };
    if (key == m_titleBarKey && !m_titleBarRows.isNull()) {
        FacePainting::drawSkinnedFrame(painter, rect(), frameColor, false, QString(), false);
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_titleBarRows);
        painter.restore();
        return;
    }
    FacePainting::drawSkinnedFrame(painter, rect(), frameColor, true, windowTitle(), m_closeHovered);
    m_titleBarRows = image.copy(0, 0, width(), barRows);
    m_titleBarRows.setDevicePixelRatio(1.0);
    m_titleBarKey = key;
}

void ClockFace::renderText()
{
    m_laidOutText = std::make_unique<FaceText>(labelRect(), m_label.text, m_label.font);
    renderText(m_laidOutText->bounds().intersected(textClip()));
}

void ClockFace::renderText(const QRect &logicalArea)
{
    // Drawn once for each new text and then only copied: large text is filled as outlines, which costs
    // far more than copying its pixels for the screen and for the see-through shape. It is drawn at
    // device resolution on whole device pixels, so copying it needs no scaling.
    m_textArea = logicalArea;
    const QRect area = toDevice(logicalArea);
    m_textOrigin = area.topLeft();
    if (area.isEmpty()) {
        m_textImage = QImage();
        return;
    }
    // Texts of one pattern mostly take the same area: the picture is reused then.
    if (m_textImage.size() != area.size())
        m_textImage = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    renderTextPart(logicalArea);
}

void ClockFace::renderTextPart(const QRect &logicalArea)
{
    const QRect part = toDevice(logicalArea).intersected(QRect(m_textOrigin, m_textImage.size()));
    if (part.isEmpty())
        return;
    const qreal r = paintRatio();
    m_textImage.setDevicePixelRatio(r);
    QPainter painter(&m_textImage);
    // Device pixels from here on: the part is cleared and the whole text drawn again inside it, which
    // gives the pixels a drawing of the whole image gives there.
    const QRectF inImage = QRectF(part.translated(-m_textOrigin));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(inImage.topLeft() / r, inImage.size() / r), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(QRectF(inImage.topLeft() / r, inImage.size() / r));
    painter.translate(-QPointF(m_textOrigin) / r);
    m_laidOutText->draw(painter, colorFromValue(m_label.color, palette()), m_label.style);
    painter.end();
    m_textImage.setDevicePixelRatio(1.0);
    if (m_keyOn)
        hardenTextOverKey();
}

void ClockFace::hardenTextOverKey()
{
    // A text edge blended into the key colour keeps a tint of it that survives the cut as a halo: over
    // the key, each text pixel is either the text's own colour or cut away with the key.
    if (m_background.isNull() || m_background.format() != QImage::Format_RGB32)
        return;
    const QRgb key = colorFromValue(m_keyColor, palette()).rgb() & RGB_MASK;
    const QRect area = QRect(m_textOrigin, m_textImage.size()).intersected(m_background.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *under = reinterpret_cast<const QRgb *>(m_background.constScanLine(y));
        auto *text = reinterpret_cast<QRgb *>(m_textImage.scanLine(y - m_textOrigin.y()));
        for (int x = area.left(); x <= area.right(); ++x) {
            QRgb &pixel = text[x - m_textOrigin.x()];
            const int alpha = qAlpha(pixel);
            if (alpha == 0 || alpha == 255 || (under[x] & RGB_MASK) != key)
                continue;
            pixel = alpha >= 128 ? (qUnpremultiply(pixel) | 0xFF000000u) : 0u;
        }
    }
}

void ClockFace::paintText(QPainter &painter, const QPoint &deviceOffset) const
{
    if (!m_textImage.isNull())
        painter.drawImage(m_textOrigin - deviceOffset, m_textImage);
}

QImage ClockFace::renderFace() const
{
    const_cast<ClockFace *>(this)->refreshNow();
    QImage image = m_backgroundRatio == paintRatio() && m_backgroundSize == size() ? m_background.copy()
                                                                                   : renderBackground();
    QPainter painter(&image);
    paintText(painter, QPoint());
    painter.end();
    image.setDevicePixelRatio(paintRatio());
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
        m_deviceShape = QRegion();
        m_shapeApplied = false;
        if (!mask().isEmpty())
            clearMask();
        removeDeviceShape();
        return;
    }
    m_backgroundShape = visiblePart(m_background);
    updateTextMask(textClip(), m_backgroundShape);
}

void ClockFace::setDeviceShape(const QRegion &shape)
{
    if (shape == m_deviceShape && m_shapeApplied)
        return;
    m_deviceShape = shape;
    m_shapeApplied = true;
    if (applyDeviceShape(shape)) {
        // A logical mask set before the native window existed: clearing it clears the window's shape as
        // well, so the device shape is set once more after it.
        if (!mask().isEmpty()) {
            clearMask();
            applyDeviceShape(shape);
        }
        return;
    }
    // Where the window system cannot take device pixels, every logical pixel that shows any part of the
    // face is kept: the text keeps no holes.
    const qreal r = paintRatio();
    QRegion logical;
    if (qFuzzyCompare(r, 1.0)) {
        logical = shape;
    } else {
        for (const QRect &rect : shape) {
            logical += QRect(QPoint(qFloor(rect.left() / r), qFloor(rect.top() / r)),
                QPoint(qCeil((rect.right() + 1) / r) - 1, qCeil((rect.bottom() + 1) / r) - 1));
        }
    }
    if (logical.isEmpty()) {
        if (!mask().isEmpty())
            clearMask();
    } else if (logical != mask()) {
        setMask(logical);
    }
}

bool ClockFace::applyDeviceShape(const QRegion &)
{
    return false;
}

bool ClockFace::removeDeviceShape()
{
    return false;
}

void ClockFace::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A new native window starts without a shape of its own.
    if (m_keyOn) {
        m_shapeApplied = false;
        setDeviceShape(m_deviceShape);
    }
}

QRect ClockFace::textClip() const
{
    return labelRect().intersected(panelInside()).intersected(rect());
}

void ClockFace::updateTextMask(const QRect &area)
{
    updateTextMask(area, m_deviceShape);
}

void ClockFace::updateTextMask(const QRect &area, QRegion shape)
{
    // Only the text changes from tick to tick: the shape outside `area` is kept, and just the area the
    // text touches is rendered and cut anew, in device pixels.
    const QRect device = toDevice(area).intersected(m_background.rect());
    if (device.isValid()) {
        QImage part = m_background.copy(device);
        QPainter painter(&part);
        paintText(painter, device.topLeft());
        painter.end();
        shape = shape.subtracted(device).united(visiblePart(part).translated(device.topLeft()));
    }
    setDeviceShape(shape);
}

void ClockFace::paintEvent(QPaintEvent *event)
{
    // A new look not drawn yet, or a move to a screen of another scale: everything is drawn anew for its
    // pixels. The whole face is already due for painting then.
    if (m_refreshPending || m_backgroundRatio != paintRatio() || m_backgroundSize != size()) {
        m_refreshPending = false;
        const QRegion rest = redraw() - event->region();
        if (!rest.isEmpty())
            update(rest);
    }
    QPainter painter(this);
    const qreal r = paintRatio();
    painter.setWorldTransform(QTransform::fromScale(1 / r, 1 / r));
    const QRect dirty = toDevice(event->rect()).intersected(m_background.rect());
    painter.drawImage(dirty.topLeft(), m_background, dirty);
    paintText(painter, QPoint());
}

void ClockFace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleRefresh();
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
        scheduleRefresh();
    }
}

void ClockFace::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_closeHovered) {
        m_closeHovered = false;
        scheduleRefresh();
    }
}

namespace {

// A side of the window as a skin asks for it, within what a window can be.
int windowSide(qint64 wanted)
{
    return int(qBound(qint64(1), wanted, qint64(MaxWindowSide)));
}

} // namespace

QSize ClockFace::largestScreenSize() const
{
    QSize largest;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->availableSize());
    return largest;
}

namespace {

// The largest width and height a face can show: a face larger than every screen shows nothing more, and
// painting and shaping the part no screen shows would cost the whole machine for a large skin.
QSize shownSizeLimit(QSize largestScreen)
{
    const QSize maximum(MaxWindowSide, MaxWindowSide);
    return largestScreen.isEmpty() ? maximum : largestScreen.boundedTo(maximum);
}

} // namespace

void ClockFace::setLook(const ClockAppearance &look)
{
    // Whatever happens below, the face shows the state its parts reached. Without the key colour the
    // shape goes at once; with it, the shape follows the drawing.
    const auto refresh = qScopeGuard([this] {
        showOpacity();
        if (!m_keyOn)
            updateMask();
        scheduleRefresh();
    });
    applyLook(look);
}

QString ClockFace::setLookPastPicture(const ClockAppearance &look)
{
    const auto refresh = qScopeGuard([this] {
        showOpacity();
        if (!m_keyOn)
            updateMask();
        scheduleRefresh();
    });
    QString pictureError;
    applyLook(look, &pictureError);
    return pictureError;
}

void ClockFace::setBuiltInLook()
{
    const ClockAppearance builtIn = BuiltInAppearance();
    // The texture layer is reset too, though the built-in look does not show it.
    m_texture.fillType = FillType::None;
    m_texture.darkColor = builtIn.ColorBegin;
    m_texture.lightColor = builtIn.ColorEnd;
    m_texture.picture = QImage();
    m_pictureSize = -1;
    // Raised and lowered frame lines give the 2-pixel band.
    setLook(builtIn);
}

void ClockFace::applyLook(const ClockAppearance &a, QString *pictureError)
{
    setAlpha(false, 255);
    m_frame.titleBar = a.ShowTitlebar;
    const QSize limit = shownSizeLimit(largestScreenSize());
    const int width = qMin(windowSide(a.FormWidth), limit.width());
    const int height
        = qMin(windowSide(qint64(a.FormHeight) + (a.ShowTitlebar ? TitleBarHeight : 0)), limit.height());
    // Always pinned, the built-in look too: nothing but a look sizes a face, and a window without a
    // maximum size lets X11 window managers size it from the scaled base size Qt publishes at a scale
    // factor other than 1 (-1 times the factor, read as unsigned: a window of 65534 pixels).
    setFixedSize(width, height);

    m_panel.outer = frameStyleFromValue(a.BorderOuter);
    m_panel.inner = frameStyleFromValue(a.BorderInner);
    m_panel.lineColor = a.BorderColor;
    m_panel.bandWidth = (m_panel.outer != FrameStyle::None || m_panel.inner != FrameStyle::None) ? 2 : 0;

    switch (a.BGStyle) {
    case GradientBackground:
        m_gradient.visible = true;
        m_texture.visible = false;
        m_gradient.direction = directionFromIndex(a.BGColorDirection);
        m_gradient.startColor = a.ColorBegin;
        m_gradient.stopColor = a.ColorEnd;
        m_bgPicFile.clear();
        break;
    case TextureBackground: {
        m_gradient.visible = false;
        m_texture.visible = true;
        const QString fill = FillType::canonicalName(a.BGDesign);
        if (!fill.isEmpty())
            m_texture.fillType = fill;
        m_texture.darkColor = a.ColorBegin;
        m_texture.lightColor = a.ColorEnd;
        m_bgPicFile.clear();
        break;
    }
    case PictureBackground: {
        m_gradient.visible = false;
        m_texture.visible = true;
        const QFileInfo file(a.BGPicFile);
        const bool unchanged = a.BGPicFile == m_bgPicFile && !m_texture.picture.isNull() && file.isFile()
            && file.size() == m_pictureSize && file.lastModified() == m_pictureModified;
        m_bgPicFile = a.BGPicFile;
        if (!unchanged) {
            m_pictureSize = -1;
            try {
                m_texture.picture = BitmapLoader::load(a.BGPicFile);
                m_pictureSize = file.size();
                m_pictureModified = file.lastModified();
            } catch (const AppearanceError &error) {
                if (!pictureError)
                    throw;
                m_texture.picture = QImage();
                *pictureError = error.message();
            }
        }
        m_texture.fillType = a.SizeFitToPic ? FillType::BitmapCenter : FillType::BitmapStretch;
        break;
    }
    default:
        break;
    }

    setKeyTransparency(a.TransPic, a.TransColor);
    if (m_panel.bandWidth == 0 && a.TransPic) {
        m_panel.color = a.TransColor;
        m_texture.normalColor = a.TransColor;
        m_frame.frameColor = a.TransColor;
    } else {
        m_panel.color = DefaultPanelColor;
        m_texture.normalColor = DefaultPanelColor;
        m_frame.frameColor = DefaultFrameColor;
    }

    setAlpha(a.AlphaTrans != 255, a.AlphaTrans);

    m_timeFormat = a.TimeFormat;
    m_label.style = textStyleFromValue(a.TextStyle);
    m_label.font = QFont(a.TextFont);
    m_label.color = a.TextFontColor;
    m_label.font.setPointSize(qMax(1, a.TextFontSize));
    m_label.font.setBold(a.TextFontBold);
    m_label.font.setItalic(a.TextFontItalic);
    m_label.font.setUnderline(false);
    m_label.font.setStrikeOut(false);

    m_label.explicitPlacement = a.EnModifyTextPosition;
    m_label.bounds = QRect(a.TextLeft, a.TextTop, a.TextWidth, a.TextHeight);
}

ClockAppearance ClockFace::look() const
{
    ClockAppearance a;
    a.ShowTitlebar = m_frame.titleBar;
    a.FormWidth = width();
    a.FormHeight = height() - (a.ShowTitlebar ? TitleBarHeight : 0);

    a.BorderOuter = int(m_panel.outer);
    a.BorderInner = int(m_panel.inner);
    a.BorderColor = m_panel.lineColor;

    if (m_gradient.visible) {
        a.BGStyle = GradientBackground;
        a.ColorBegin = m_gradient.startColor;
        a.ColorEnd = m_gradient.stopColor;
    } else if (!m_bgPicFile.isEmpty()) {
        a.BGStyle = PictureBackground;
        // A picture uses no colours; a picture look is stored with the fixed pair other readers expect.
        a.ColorBegin = PictureColorBegin;
        a.ColorEnd = PictureColorEnd;
    } else {
        a.BGStyle = TextureBackground;
        a.ColorBegin = m_texture.darkColor;
        a.ColorEnd = m_texture.lightColor;
    }
    a.BGDesign = m_texture.fillType;
    a.BGColorDirection = directionIndex(m_gradient.direction);
    a.BGPicFile = m_bgPicFile.isEmpty() ? QString() : QFileInfo(m_bgPicFile).absoluteFilePath();
    a.SizeFitToPic = m_texture.fillType == FillType::BitmapCenter;

    a.TransPic = m_keyOn;
    a.TransColor = m_keyColor;
    a.AlphaTrans = m_alphaBlend ? m_alphaValue : 255;

    a.TimeFormat = m_timeFormat;
    a.TextStyle = int(m_label.style);
    a.TextFont = m_label.font.family();
    a.TextFontColor = m_label.color;
    a.TextFontSize = m_label.font.pointSize();
    a.TextFontBold = m_label.font.bold();
    a.TextFontItalic = m_label.font.italic();

    a.EnModifyTextPosition = m_label.explicitPlacement;
    const QRect bounds = labelRect().translated(-panelRect().topLeft());
    a.TextLeft = bounds.left();
    a.TextTop = bounds.top();
    a.TextWidth = bounds.width();
    a.TextHeight = bounds.height();
    return a;
}

void ApplyAppearance(ClockFace &face, const ClockAppearance &appearance)
{
    face.setLook(appearance);
}

QString applyAppearancePastPicture(ClockFace &face, const ClockAppearance &appearance)
{
    return face.setLookPastPicture(appearance);
}

void applyBuiltInAppearance(ClockFace &face)
{
    face.setBuiltInLook();
}

ClockAppearance CaptureAppearance(const ClockFace &face)
{
    return face.look();
}

/*
 * Implements the preview window: each setter writes one field into m_look, the look the editor
 * builds, and calls changed(), which passes it to ClockFace::setLook and then puts back the margin
 * colours the handlers chose. While the picture kind is chosen with no file, changed() shows a
 * copy of the look switched to the texture layer instead, so m_look itself keeps the picture kind.
 * The margin colours live outside the look, in m_panelColor and m_frameColor. paintEvent draws the
 * optional label outline over the face, and the mouse handlers let only the title bar move the
 * window.
 */
#include "editor/prevform.h"

#include "appearance/bitmaploader.h"
#include "platform/screenfit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The preview's design values, shown until the editor first loads a look into it.
constexpr int DesignWidth = 227;
// Counts the title bar: the constructor subtracts TitleBarHeight, because FormHeight holds only
// the face's height.
constexpr int DesignHeight = 98;
constexpr int MinimumWidth = 130;
// Shown in the label until setLabelText gives formatted time.
const QString DesignText = QStringLiteral("12:34:56");

// Draws a translucent white ring a pixel outside the rectangle, another a pixel inside when it is
// wider and higher than 2, then the white line with 3-on, 3-off black dashes over it on the
// rectangle's own edge. The half-pixel inset puts each one-pixel line on pixel centres, so without
// antialiasing it covers whole pixels: a 10 x 10 rectangle at 0,0 paints pixels 0 to 9.
void drawOutline(QPainter &painter, const QRect &rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // A line of one colour vanishes on a background of that colour, and a texture or picture holds every
    // colour, often in a pattern as fine as the line: black dashes on a white line, between two pixels
    // lightened on either side, stay readable on all of them.
    const auto ring
        = [&painter](const QRect &r) { painter.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5)); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    ring(rect.adjusted(-1, -1, 1, 1));
    if (rect.width() > 2 && rect.height() > 2)
        ring(rect.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    ring(rect);
    QPen dashes(Qt::black, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setDashPattern({ 3, 3 });
    painter.setPen(dashes);
    ring(rect);
    painter.restore();
}

} // namespace

// A frameless tool window kept on top and on screen, starting from the built-in look with the
// title bar forced on and the design size.
PrevForm::PrevForm(QWidget *parent)
    : ClockFace(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(Caption);
    setObjectName(QStringLiteral("PrevForm"));
    ScreenFit::keepOnScreen(this);
    m_look = BuiltInAppearance();
    m_look.ShowTitlebar = true;
    m_look.FormWidth = DesignWidth;
    m_look.FormHeight = DesignHeight - TitleBarHeight;
    setLook(m_look);
    setMinimumWidth(MinimumWidth);
    setTimeText(DesignText);
}

void PrevForm::showLook(const ClockAppearance &look)
{
    // The margin colours are set again after every look, so the colours the handlers chose are the
    // ones that show.
    setLook(look);
    setMarginColors(m_panelColor, m_frameColor);
}

void PrevForm::changed()
{
    if (!m_pictureWithoutFile) {
        showLook(m_look);
        return;
    }
    // Until a picture is loaded the picture kind shows the texture layer with the fill it has.
    ClockAppearance shown = m_look;
    shown.BGStyle = TextureBackground;
    // A fit chosen since the picture kind was picked shows as BitmapCenter for fit-to-picture and
    // as BitmapStretch otherwise; before any choice the texture keeps its own fill.
    if (m_fitChosen)
        shown.BGDesign = m_look.SizeFitToPic ? FillType::BitmapCenter : FillType::BitmapStretch;
    else
        shown.BGDesign = texture().fillType;
    shown.ColorBegin = texture().darkColor;
    shown.ColorEnd = texture().lightColor;
    showLook(shown);
}

void PrevForm::setFormWidth(int width)
{
    m_look.FormWidth = width;
    changed();
}

void PrevForm::setFormHeight(int height)
{
    m_look.FormHeight = height;
    changed();
}

void PrevForm::setTransparency(bool on, qint32 keyColor)
{
    m_look.TransPic = on;
    m_look.TransColor = keyColor;
    changed();
}

void PrevForm::setKeyColor(qint32 color)
{
    m_look.TransColor = color;
    changed();
}

void PrevForm::setOpacity(int alpha)
{
    // Bounded, so 300 stores 255 and -5 stores 0.
    m_look.AlphaTrans = qBound(0, alpha, 255);
    changed();
}

// Does not go through changed(): only the margin colours are redrawn, and showLook keeps this
// colour for later looks.
void PrevForm::setFrameColor(qint32 color)
{
    m_frameColor = color;
    setMarginColors(m_panelColor, m_frameColor);
}

void PrevForm::setOuterStyle(FrameStyle style)
{
    m_look.BorderOuter = int(style);
    changed();
}

void PrevForm::setInnerStyle(FrameStyle style)
{
    m_look.BorderInner = int(style);
    changed();
}

void PrevForm::setFrameLineColor(qint32 color)
{
    m_look.BorderColor = color;
    changed();
}

// Both the panel and frame colours are kept, so later looks go on showing the key colour until
// setMarginsToDefault.
void PrevForm::setMarginsToKey(qint32 keyColor)
{
    m_panelColor = keyColor;
    m_frameColor = keyColor;
    setMarginColors(m_panelColor, m_frameColor);
}

void PrevForm::setMarginsToDefault()
{
    m_panelColor = DefaultPanelColor;
    m_frameColor = DefaultFrameColor;
    setMarginColors(m_panelColor, m_frameColor);
}

void PrevForm::showGradient(qint32 startColor, qint32 stopColor)
{
    m_pictureWithoutFile = false;
    m_look.BGStyle = GradientBackground;
    m_look.ColorBegin = startColor;
    m_look.ColorEnd = stopColor;
    changed();
}

void PrevForm::showTexture(qint32 darkColor, qint32 lightColor)
{
    m_pictureWithoutFile = false;
    m_look.BGStyle = TextureBackground;
    m_look.ColorBegin = darkColor;
    m_look.ColorEnd = lightColor;
    changed();
}

void PrevForm::showPicture()
{
    m_pictureWithoutFile = m_look.BGPicFile.isEmpty();
    m_fitChosen = false;
    m_look.BGStyle = PictureBackground;
    changed();
}

void PrevForm::setFirstColor(qint32 color)
{
    m_look.ColorBegin = color;
    changed();
}

void PrevForm::setSecondColor(qint32 color)
{
    m_look.ColorEnd = color;
    changed();
}

void PrevForm::setGradientDirection(int directionIndex)
{
    m_look.BGColorDirection = directionIndex;
    changed();
}

void PrevForm::setFillType(const QString &name)
{
    // An unknown name canonicalises to empty and is ignored; the two picture fill names change the
    // picture fit (centre means fit to the picture) instead of the texture's fill.
    const QString fill = FillType::canonicalName(name);
    if (fill.isEmpty())
        return;
    if (fill == FillType::BitmapCenter || fill == FillType::BitmapStretch) {
        setPictureFit(fill == FillType::BitmapCenter);
        return;
    }
    m_look.BGDesign = fill;
    changed();
}

void PrevForm::setPictureFit(bool centred)
{
    m_look.SizeFitToPic = centred;
    m_fitChosen = true;
    changed();
}

QSize PrevForm::loadPicture(const QString &path)
{
    // Loaded here first, so that a picture that fails changes nothing.
    const QSize size = BitmapLoader::load(path).size();
    m_look.BGPicFile = path;
    if (m_look.BGStyle == PictureBackground)
        m_pictureWithoutFile = false;
    changed();
    return size;
}

void PrevForm::setLabelText(const QString &text)
{
    setTimeText(text);
}

void PrevForm::setTimeFormat(const QString &pattern)
{
    m_look.TimeFormat = pattern;
    changed();
}

void PrevForm::setTextStyle(TextStyle style)
{
    m_look.TextStyle = int(style);
    changed();
}

void PrevForm::setFontFace(const QString &face)
{
    m_look.TextFont = face;
    changed();
}

void PrevForm::setFontSize(int points)
{
    m_look.TextFontSize = points;
    changed();
}

void PrevForm::setBold(bool on)
{
    m_look.TextFontBold = on;
    changed();
}

void PrevForm::setItalic(bool on)
{
    m_look.TextFontItalic = on;
    changed();
}

void PrevForm::setTextColor(qint32 color)
{
    m_look.TextFontColor = color;
    changed();
}

void PrevForm::setExplicitPlacement(bool on, const QRect &bounds)
{
    // All five fields change together and the look is shown once, not once per field.
    m_look.EnModifyTextPosition = on;
    m_look.TextLeft = bounds.left();
    m_look.TextTop = bounds.top();
    m_look.TextWidth = bounds.width();
    m_look.TextHeight = bounds.height();
    changed();
}

void PrevForm::setLabelWidth(int width)
{
    m_look.TextWidth = width;
    changed();
}

void PrevForm::setLabelHeight(int height)
{
    m_look.TextHeight = height;
    changed();
}

void PrevForm::setLabelLeft(int left)
{
    m_look.TextLeft = left;
    changed();
}

void PrevForm::setLabelTop(int top)
{
    m_look.TextTop = top;
    changed();
}

void PrevForm::setOutline(bool shown)
{
    // Repaints only when the state changes.
    if (m_outline == shown)
        return;
    m_outline = shown;
    update();
}

void PrevForm::paintEvent(QPaintEvent *event)
{
    // Counts every paint, with or without the outline; the outline is clipped to the panel's
    // inside, so it stays off the frame and the title bar.
    ++m_paints;
    ClockFace::paintEvent(event);
    if (!m_outline)
        return;
    QPainter painter(this);
    painter.setClipRect(panelInside());
    drawOutline(painter, labelRect());
}

void PrevForm::mousePressEvent(QMouseEvent *event)
{
    // Only the title bar moves the preview; its face is no drag surface.
    if (event->button() != Qt::LeftButton || event->position().y() >= 1 + TitleBarHeight)
        return;
    // The window handle exists only once the window has been shown; without one the press does
    // nothing.
    if (QWindow *handle = windowHandle())
        handle->startSystemMove();
}

void PrevForm::mouseReleaseEvent(QMouseEvent *event)
{
    // The title bar's button has no action.
    event->accept();
}

void PrevForm::mouseMoveEvent(QMouseEvent *event)
{
    // Moves are accepted and dropped, so dragging over the face neither moves the window nor
    // reaches ClockFace's handler.
    event->accept();
}

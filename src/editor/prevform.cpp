#include "editor/prevform.h"

#include "appearance/bitmaploader.h"
#include "appearance/facepainting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The preview's design values, shown until the editor first loads a look into it.
constexpr int DesignWidth = 227;
constexpr int DesignHeight = 98;
constexpr int MinimumWidth = 130;
const QString DesignText = QStringLiteral("12:34:56");

} // namespace

PrevForm::PrevForm(QWidget *parent)
    : ClockFace(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(Caption);
    setObjectName(QStringLiteral("PrevForm"));
    m_redrawTimer.setSingleShot(true);
    m_redrawTimer.setInterval(0);
    connect(&m_redrawTimer, &QTimer::timeout, this, &PrevForm::redraw);

    frame().titleBar = true;
    frame().frameColor = DefaultFrameColor;
    panel().inner = FrameStyle::Lowered;
    panel().bandWidth = 2;
    panel().color = DefaultPanelColor;
    texture().normalColor = DefaultPanelColor;
    label().style = TextStyle::Raised;
    label().text = DesignText;
    setMinimumWidth(MinimumWidth);
    resize(DesignWidth, DesignHeight);
    redraw();
}

void PrevForm::lookChanged()
{
    m_redrawTimer.start();
}

void PrevForm::redraw()
{
    m_redrawTimer.stop();
    ++m_redraws;
    refreshLook();
}

void PrevForm::setFormWidth(int width)
{
    setMinimumWidth(width);
    setMaximumWidth(width);
    resize(width, height());
}

void PrevForm::setFormHeight(int height)
{
    const int total = height + TitleBarHeight;
    setMinimumHeight(total);
    setMaximumHeight(total);
    resize(width(), total);
}

void PrevForm::setTransparency(bool on, qint32 keyColor)
{
    setKeyTransparency(on, keyColor);
    lookChanged();
}

void PrevForm::setKeyColor(qint32 color)
{
    setKeyTransparency(keyTransparency(), color);
    lookChanged();
}

void PrevForm::setFrameColor(qint32 color)
{
    frame().frameColor = color;
    lookChanged();
}

void PrevForm::setOuterStyle(FrameStyle style)
{
    panel().outer = style;
    lookChanged();
}

void PrevForm::setInnerStyle(FrameStyle style)
{
    panel().inner = style;
    lookChanged();
}

void PrevForm::setFrameLineColor(qint32 color)
{
    panel().lineColor = color;
    lookChanged();
}

void PrevForm::setBandWidth(int width)
{
    panel().bandWidth = width;
    lookChanged();
}

void PrevForm::setMarginsToKey(qint32 keyColor)
{
    panel().color = keyColor;
    texture().normalColor = keyColor;
    frame().frameColor = keyColor;
    lookChanged();
}

void PrevForm::setMarginsToDefault()
{
    panel().color = DefaultPanelColor;
    texture().normalColor = DefaultPanelColor;
    frame().frameColor = DefaultFrameColor;
    lookChanged();
}

void PrevForm::showGradient(qint32 startColor, qint32 stopColor)
{
    gradient().visible = true;
    gradient().startColor = startColor;
    gradient().stopColor = stopColor;
    texture().visible = false;
    lookChanged();
}

void PrevForm::showTexture()
{
    gradient().visible = false;
    texture().visible = true;
    lookChanged();
}

void PrevForm::showTexture(qint32 darkColor, qint32 lightColor)
{
    texture().darkColor = darkColor;
    texture().lightColor = lightColor;
    showTexture();
}

void PrevForm::setGradientStart(qint32 color)
{
    gradient().startColor = color;
    lookChanged();
}

void PrevForm::setGradientStop(qint32 color)
{
    gradient().stopColor = color;
    lookChanged();
}

void PrevForm::setGradientDirection(GradientDirection direction)
{
    gradient().direction = direction;
    lookChanged();
}

void PrevForm::setDarkColor(qint32 color)
{
    texture().darkColor = color;
    lookChanged();
}

void PrevForm::setLightColor(qint32 color)
{
    texture().lightColor = color;
    lookChanged();
}

void PrevForm::setFillType(const QString &name)
{
    const QString fill = FillType::canonicalName(name);
    if (fill.isEmpty())
        return;
    texture().fillType = fill;
    lookChanged();
}

QSize PrevForm::loadPicture(const QString &path)
{
    texture().picture = BitmapLoader::load(path);
    lookChanged();
    return texture().picture.size();
}

void PrevForm::setLabelText(const QString &text)
{
    setTimeText(text);
}

void PrevForm::setTextStyle(TextStyle style)
{
    label().style = style;
    lookChanged();
}

void PrevForm::setFontFace(const QString &face)
{
    label().font.setFamily(face);
    lookChanged();
}

void PrevForm::setFontSize(int points)
{
    label().font.setPointSize(qMax(1, points));
    lookChanged();
}

void PrevForm::setBold(bool on)
{
    label().font.setBold(on);
    lookChanged();
}

void PrevForm::setItalic(bool on)
{
    label().font.setItalic(on);
    lookChanged();
}

void PrevForm::setTextColor(qint32 color)
{
    label().color = color;
    lookChanged();
}

void PrevForm::setExplicitPlacement(bool on, const QRect &bounds)
{
    label().explicitPlacement = on;
    label().bounds = bounds;
    lookChanged();
}

void PrevForm::setLabelWidth(int width)
{
    label().bounds.setWidth(width);
    lookChanged();
}

void PrevForm::setLabelHeight(int height)
{
    label().bounds.setHeight(height);
    lookChanged();
}

void PrevForm::setLabelLeft(int left)
{
    label().bounds.moveLeft(left);
    lookChanged();
}

void PrevForm::setLabelTop(int top)
{
    label().bounds.moveTop(top);
    lookChanged();
}

void PrevForm::setOutline(bool shown)
{
    if (m_outline == shown)
        return;
    m_outline = shown;
    update();
}

void PrevForm::paintEvent(QPaintEvent *event)
{
    ClockFace::paintEvent(event);
    if (!m_outline)
        return;
    QPainter painter(this);
    painter.setClipRect(panelInside());
    FacePainting::drawFrameLine(painter, labelRect(), FrameStyle::Flat, colorFromValue(DefaultFrameColor),
        colorFromValue(panel().color));
}

void PrevForm::resizeEvent(QResizeEvent *event)
{
    // Width and height arrive one after the other; the face is redrawn once for both.
    QWidget::resizeEvent(event);
    lookChanged();
}

void PrevForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || event->position().y() >= 1 + TitleBarHeight)
        return;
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
    event->accept();
}

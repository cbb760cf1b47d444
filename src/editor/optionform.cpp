/*
 * Builds a frameless options window on a tab widget with a hidden tab bar and two pages: general
 * settings, and a look page whose six tabs edit the clock's appearance fields. Each look control
 * is registered by its field together with a handler, and user changes run through runHandler,
 * which turns an AppearanceError into a message. Apply buttons apply the visible page, and the
 * other buttons that connectHandlers wires close the window. The window paints its own title bar,
 * keeps its placement and tabs through saveState and restoreState, reloads from the clock whenever
 * the program shows it, and emits closed on every close. While one of the text-position boxes has
 * focus, the preview's text area is outlined.
 */
#include "editor/optionform.h"

#include "appearance/appearanceerror.h"
#include "clock/clockcontrol.h"
#include "editor/colorbox.h"
#include "editor/fontbox.h"
#include "editor/numberbox.h"
#include "editor/pathfield.h"
#include "editor/prevform.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/screenfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDataStream>
#include <QGridLayout>
#include <QGroupBox>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>

namespace {

// This is the client area only; the fixed window size adds a one-pixel frame on each side and the
// title bar's height.
constexpr int ClientWidth = 330;
constexpr int ClientHeight = 225;

QLabel *caption(const QString &text, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(text);
    // Makes the caption the buddy of its control when one is given; a null buddy leaves the
    // caption unlinked.
    label->setBuddy(buddy);
    return label;
}

// A grid of two label-and-control pairs a row; the controls' columns share the width.
QGridLayout *grid(QWidget *owner)
{
    auto *layout = new QGridLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(6);
    return layout;
}

// A caption at (row, column) and its control right of it, over `span` columns.
void addLabelled(
    QGridLayout *layout, int row, int column, const QString &text, QWidget *control, int span = 1)
{
    // The caption goes in the given column and the control in the next one, so the pairs use
    // columns 0-1 and 2-3, and a span of 3 from column 1 reaches column 3.
    layout->addWidget(caption(text, control), row, column);
    layout->addWidget(control, row, column + 1, 1, span);
}

// The tag numbers the design gives the controls, unique within a kind of control. Each control has a
// handler of its own, so nothing tells controls apart by them; they stay on the controls, as the design
// lists them, for automation that finds a control by its tag.
struct DesignTag
{
    const char *control;
    int tag;
};
constexpr DesignTag DesignTags[] = {
    { "ShowTitlebar", 0 },
    { "SizeFitToPic", 1 },
    { "TransPic", 2 },
    { "TextFontBold", 3 },
    { "TextFontItalic", 4 },
    { "EnModifyTextPosition", 5 },
    { "FormWidth", 0 },
    { "FormHeight", 1 },
    { "TextFontSize", 2 },
    { "TextWidth", 3 },
    { "TextHeight", 4 },
    { "TextLeft", 5 },
    { "TextTop", 6 },
    { "BorderStyle", 0 },
    { "BorderOuter", 1 },
    { "BorderInner", 2 },
    { "BorderColor", 3 },
    { "BGStyle", 4 },
    { "BGDesign", 5 },
    { "ColorBegin", 6 },
    { "ColorEnd", 7 },
    { "BGColorDirection", 8 },
    { "TransColor", 9 },
    { "TimeFormat", 10 },
    { "TextStyle", 11 },
    { "TextFont", 12 },
    { "TextFontColor", 13 },
    { "BGPicFile", 1 },
    { "AutoRun", 100 },
    { "StayOnTop", 101 },
    { "AutoHide", 102 },
    { "AutoHideTime", 103 },
    { "AlarmFile", 104 },
    { "DisAlarmWav", 105 },
    { "DisOCHint", 106 },
};

void setDesignTag(QWidget *control)
{
    // The lookup is by object name, so a control must be named before this runs. A name missing
    // from the table gets no tag property, and names are compared exactly.
    for (const DesignTag &each : DesignTags) {
        if (control->objectName() == QLatin1String(each.control))
            control->setProperty("tag", each.tag);
    }
}

} // namespace

OptionForm::OptionForm(ClockControl &clock, PrevForm &preview, Dialogs &dialogs, const ProgramFolder &folder,
    TimeSource &time, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_clock(clock)
    , m_preview(preview)
    , m_dialogs(dialogs)
    , m_programFolder(folder.path())
    , m_folder(folder)
    , m_time(time)
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(Caption);
    QPalette background = palette();
    // The fill is a fixed light grey. With autoFillBackground, Qt paints it itself, so the early
    // return in paintEvent still leaves the client area filled.
    background.setColor(QPalette::Window, QColor(0xE7, 0xE7, 0xE7));
    setPalette(background);
    setAutoFillBackground(true);

    m_clockOptionControl = named(new QTabWidget(this), QStringLiteral("ClockOptionControl"));
    // The tabs must be added in the order of OptionPage's values, because setPage uses the enum as
    // the tab index. Since the tab bar is hidden, pages change only through setPage or
    // restoreState.
    m_clockOptionControl->addTab(buildGeneralPage(), QStringLiteral("系统"));
    m_clockOptionControl->addTab(buildLookPage(), QStringLiteral("外观"));
    m_clockOptionControl->tabBar()->hide();
    m_clockOptionControl->setDocumentMode(true);

    // The window draws its own frame: a one-pixel line and a title bar with only a close button.
    auto *layout = new QVBoxLayout(this);
    // The top margin reserves room for the title bar that paintEvent draws.
    layout->setContentsMargins(1, 1 + TitleBarHeight, 1, 1);
    layout->addWidget(m_clockOptionControl);
    // Example: the width is 332 and the height is 227 plus TitleBarHeight. setPage later adds the
    // height of the general groups while the general page is shown.
    setFixedSize(ClientWidth + 2, ClientHeight + TitleBarHeight + 2);
    ScreenFit::keepOnScreen(this);
    // Mouse tracking lets the title bar receive moves even when no button is pressed.
    setMouseTracking(true);

    // One picker is shared by every ColorBox. It converts the colour value to a QColor for the
    // dialog and converts the result back. A cancel returns empty, and the box then restores its
    // last entry.
    const auto colourPicker = [this](qint32 current) -> std::optional<qint32> {
        const std::optional<QColor> chosen = m_dialogs.colour(colorFromValue(current), this);
        if (!chosen)
            return std::nullopt;
        return valueFromColor(*chosen);
    };
    // This runs after every page is built, so it reaches each ColorBox created by the build
    // functions.
    for (ColorBox *box : findChildren<ColorBox *>())
        box->setPicker(colourPicker);
    // This debug check requires every look field to have both a control and a handler, that is, to
    // have been registered by some page builder.
    for (const LookProperty &property : lookProperties())
        Q_ASSERT_X(
            controlOf(property) && m_lookHandlers[std::size_t(property.field)], "OptionForm", property.name);
    // This must come last, because it connects every push button found among the finished
    // children.
    connectHandlers();
}

OptionForm::~OptionForm() = default;

template <typename Control> Control *OptionForm::named(Control *control, const QString &name)
{
    // The name is set first because setDesignTag looks the tag up by object name.
    control->setObjectName(name);
    setDesignTag(control);
    return control;
}

template <typename Control>
Control *OptionForm::lookControl(Control *control, LookField field, LookHandler handler)
{
    // Stores the control and its handler in the slot for the field, then the matching
    // connectChange overload wires the change signal for the control's kind.
    m_lookControls[std::size_t(field)] = control;
    m_lookHandlers[std::size_t(field)] = handler;
    connectChange(control, field);
    // The object name is the field's property name, and that name also selects the control's
    // design tag.
    return named(control, QLatin1String(lookProperty(field).name));
}

NumberBox *OptionForm::lookNumber(LookField field, LookHandler handler)
{
    const LookProperty &property = lookProperty(field);
    // The range and the starting value come from the field's LookProperty.
    return lookControl(
        new NumberBox(property.minimum, property.maximum, property.defaultNumber), field, handler);
}

std::function<void()> OptionForm::userChange(LookField field)
{
    // The lambda is wrapped twice: the outer lambda is the slot, and runHandler catches an
    // AppearanceError from lookChanged and shows it.
    return [this, field] { runHandler([this, field] { lookChanged(field); }); };
}

void OptionForm::connectChange(QCheckBox *box, LookField field)
{
    // The box listens to clicked rather than toggled, so a setChecked call while a look is loaded
    // does not report a change.
    connect(box, &QCheckBox::clicked, this, userChange(field));
}

void OptionForm::connectChange(NumberBox *box, LookField field)
{
    // Unlike clicked on the check boxes, valueChanged is emitted for values the program sets too,
    // not only for typing.
    connect(box, &QSpinBox::valueChanged, this, userChange(field));
}

void OptionForm::connectChange(QSlider *track, LookField field)
{
    // valueChanged is emitted for programmatic setValue and for dragging alike.
    connect(track, &QSlider::valueChanged, this, userChange(field));
}

void OptionForm::connectChange(ColorBox *box, LookField field)
{
    connect(box, &ColorBox::colorPicked, this, userChange(field));
}

void OptionForm::connectChange(QComboBox *list, LookField field)
{
    // An editable list runs on every keystroke, and on choosing an entry, which sets the text.
    const std::function<void()> run = userChange(field);
    if (list->isEditable())
        connect(list, &QComboBox::editTextChanged, this, run);
    else
        connect(list, &QComboBox::activated, this, run);
}

void OptionForm::connectChange(PathField *path, LookField field)
{
    // A path field reports nothing until a file is asked for. The pick and the field's lookChanged
    // are handed together to OptionSelFileActionExecute inside runHandler.
    connect(path, &PathField::pickRequested, this, [this, path, field] {
        runHandler(
            [this, path, field] { OptionSelFileActionExecute(path, [this, field] { lookChanged(field); }); });
    });
}

QComboBox *OptionForm::makeList(const QStringList &entries)
{
    auto *list = new QComboBox;
    list->addItems(entries);
    // No entry is chosen until a look is loaded into the list.
    list->setCurrentIndex(-1);
    list->setMaxVisibleItems(16);
    return list;
}

QPushButton *OptionForm::makeButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QWidget *OptionForm::withButtons(
    const QString &name, const QString &buttons, QWidget *content, QPushButton *&apply, QPushButton *&close)
{
    // The names are the prefix followed by Apply or Exit, so "Sys" gives SysApply and SysExit.
    // isApplyButton compares pointers, not names.
    apply = makeButton(buttons + QStringLiteral("Apply"), QStringLiteral("应用"));
    close = makeButton(buttons + QStringLiteral("Exit"), QStringLiteral("关闭"));
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(content);
    // The stretch pushes the button row to the bottom of the page.
    layout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *button : { apply, close }) {
        button->setFixedWidth(72);
        row->addWidget(button);
    }
    layout->addLayout(row);
    return page;
}

QWidget *OptionForm::buildGeneralPage()
{
    m_autoRun = named(new QCheckBox(QStringLiteral("开机自动运行")), QStringLiteral("AutoRun"));
    m_stayOnTop = named(new QCheckBox(QStringLiteral("总在最前")), QStringLiteral("StayOnTop"));
    m_autoHide = named(new QCheckBox(QStringLiteral("鼠标停止活动后自动隐藏")), QStringLiteral("AutoHide"));
    m_autoHideTime = named(new NumberBox(1, 600, 5), QStringLiteral("AutoHideTime"));
    m_alarmFile = named(new PathField(QStringLiteral("声音文件(*.wav)")), QStringLiteral("AlarmFile"));
    m_disAlarmWav = named(new QCheckBox(QStringLiteral("禁止响闹")), QStringLiteral("DisAlarmWav"));
    m_disOCHint = named(new QCheckBox(QStringLiteral("禁止报时")), QStringLiteral("DisOCHint"));
    // These are only starting states; whenever the window is shown while the general page is
    // current, it reloads from the clock.
    for (QCheckBox *box : { m_autoRun, m_stayOnTop, m_autoHide })
        box->setChecked(true);
    m_autoHideTime->setFixedWidth(64);

    auto *content = new QWidget;
    QGridLayout *layout = grid(content);
    layout->setVerticalSpacing(10);
    layout->addWidget(m_autoRun, 0, 0);
    layout->addWidget(m_stayOnTop, 0, 1);
    layout->addWidget(m_autoHide, 1, 0, 1, 2);
    auto *idle = new QHBoxLayout;
    idle->setSpacing(6);
    idle->addSpacing(22);
    idle->addWidget(caption(QStringLiteral("停止活动"), m_autoHideTime));
    idle->addWidget(m_autoHideTime);
    idle->addWidget(caption(QStringLiteral("分钟后隐藏")));
    idle->addStretch(1);
    layout->addLayout(idle, 2, 0, 1, 2);
    auto *alarm = new QHBoxLayout;
    alarm->setSpacing(4);
    alarm->addWidget(caption(QStringLiteral("响闹音乐: "), m_alarmFile));
    alarm->addWidget(m_alarmFile, 1);
    layout->addLayout(alarm, 3, 0, 1, 2);
    layout->addWidget(m_disAlarmWav, 4, 0);
    layout->addWidget(m_disOCHint, 4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    QWidget *page
        = withButtons(QStringLiteral("GeneralOption"), QStringLiteral("Sys"), content, m_sysApply, m_sysExit);
    // The general page gets wider margins than the look tabs.
    page->layout()->setContentsMargins(14, 14, 14, 10);
    return page;
}

void OptionForm::addGeneralGroup(QWidget *group)
{
    // Page 0 is the general page, and its layout is the box that withButtons made: content at 0,
    // stretch at 1 and buttons at 2. Inserting at 1 places the group below the content and above
    // the stretch.
    auto *page = static_cast<QBoxLayout *>(m_clockOptionControl->widget(0)->layout());
    page->insertWidget(1, group);
    // Each group adds its height hint plus one spacing. Example: a 60-pixel group with the page's
    // spacing of 6 adds 66.
    m_generalGroupHeight += group->sizeHint().height() + page->spacing();
    // Re-applying the current page lets the window grow at once if the general page is the one
    // showing.
    setPage(this->page());
}

QWidget *OptionForm::buildLookPage()
{
    m_skinOpen = makeButton(QStringLiteral("SkinOpen"), QStringLiteral("打开外观文件"));
    m_skinSave = makeButton(QStringLiteral("SkinSave"), QStringLiteral("保存当前外观"));
    // The skin buttons take their tags from SkinButtonTag rather than from the DesignTags table.
    m_skinOpen->setProperty("tag", int(SkinButtonTag::SkinOpen));
    m_skinSave->setProperty("tag", int(SkinButtonTag::SkinSave));

    m_lookStyleOptionControl = named(new QTabWidget, QStringLiteral("LookStyleOptionControl"));
    // Turning off scroll buttons keeps all six tabs in the bar rather than letting it scroll.
    m_lookStyleOptionControl->setUsesScrollButtons(false);
    m_lookStyleOptionControl->addTab(buildSizePage(), QStringLiteral("尺寸"));
    m_lookStyleOptionControl->addTab(buildBorderPage(), QStringLiteral("边框"));
    m_lookStyleOptionControl->addTab(buildBackgroundPage(), QStringLiteral("背景"));
    m_lookStyleOptionControl->addTab(buildTransparencyPage(), QStringLiteral("透明"));
    m_lookStyleOptionControl->addTab(buildTextPage(), QStringLiteral("文字"));
    m_lookStyleOptionControl->addTab(buildTextPositionPage(), QStringLiteral("文字位置"));
    m_lookStyleOptionControl->setCurrentIndex(0);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("LookStyleOption"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto *skinButtons = new QHBoxLayout;
    skinButtons->addWidget(m_skinOpen);
    skinButtons->addWidget(m_skinSave);
    skinButtons->addStretch(1);
    layout->addLayout(skinButtons);
    layout->addWidget(m_lookStyleOptionControl, 1);
    return page;
}

QWidget *OptionForm::buildSizePage()
{
    m_showTitlebar = lookControl(new QCheckBox(QStringLiteral("显示标题栏")), LookField::ShowTitlebar,
        &OptionForm::showTitlebarChange);
    m_formWidth = lookNumber(LookField::FormWidth, &OptionForm::formWidthChange);
    m_formHeight = lookNumber(LookField::FormHeight, &OptionForm::formHeightChange);

    auto *group = new QGroupBox(QStringLiteral("时钟尺寸"));
    QGridLayout *sizes = grid(group);
    sizes->setContentsMargins(10, 6, 10, 8);
    addLabelled(sizes, 0, 0, QStringLiteral("时钟宽度: "), m_formWidth);
    addLabelled(sizes, 0, 2, QStringLiteral("时钟高度: "), m_formHeight);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_showTitlebar);
    layout->addWidget(group);

    QWidget *page = withButtons(
        QStringLiteral("SizeAndBorderOption"), QStringLiteral("Size"), content, m_sizeApply, m_sizeExit);
    return page;
}

QWidget *OptionForm::buildBorderPage()
{
    m_borderStyle
        = named(makeList({ QStringLiteral("无边框"), QStringLiteral("样式一"), QStringLiteral("样式二"),
                    QStringLiteral("样式三"), QStringLiteral("样式四"), QStringLiteral("自定义") }),
            QStringLiteral("BorderStyle"));
    // Border style is not a look field: it has its own handler and no slot in the field tables, so
    // it is connected here by hand.
    m_borderStyle->setCurrentIndex(1);
    connect(
        m_borderStyle, &QComboBox::activated, this, [this] { runHandler([this] { borderStyleChange(); }); });
    m_borderOuter
        = lookControl(makeList(frameStyleNames()), LookField::BorderOuter, &OptionForm::borderOuterChange);
    // The FrameStyle values index the frame-style name list directly.
    m_borderOuter->setCurrentIndex(int(FrameStyle::Raised));
    m_borderInner
        = lookControl(makeList(frameStyleNames()), LookField::BorderInner, &OptionForm::borderInnerChange);
    m_borderInner->setCurrentIndex(int(FrameStyle::Lowered));
    m_borderColor = lookControl(new ColorBox, LookField::BorderColor, &OptionForm::borderColorChange);
    // setColor does not emit colorPicked, so setting this default does not count as a user change.
    m_borderColor->setColor(lookProperty(LookField::BorderColor).defaultNumber);

    auto *group = new QGroupBox(QStringLiteral("边框设置"));
    QGridLayout *layout = grid(group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setHorizontalSpacing(4);
    addLabelled(layout, 0, 0, QStringLiteral("边框样式: "), m_borderStyle);
    addLabelled(layout, 0, 2, QStringLiteral("边框颜色: "), m_borderColor);
    addLabelled(layout, 1, 0, QStringLiteral("边框外部: "), m_borderOuter, 3);
    addLabelled(layout, 2, 0, QStringLiteral("边框内部: "), m_borderInner, 3);

    QWidget *page = withButtons(
        QStringLiteral("BorderOption"), QStringLiteral("Border"), group, m_borderApply, m_borderExit);
    return page;
}

QWidget *OptionForm::buildBackgroundPage()
{
    m_bgStyle
        = lookControl(makeList({ QStringLiteral("过渡色"), QStringLiteral("水印"), QStringLiteral("图片") }),
            LookField::BGStyle, &OptionForm::BGStyleChange);
    m_bgStyle->setCurrentIndex(GradientBackground);
    m_bgColorLabel = new QLabel(QStringLiteral("过渡颜色: "));
    // This caption is a member and has no buddy, since it labels both the begin and the end colour
    // boxes.
    m_bgColorLabel->setObjectName(QStringLiteral("BGColorLabel"));
    m_colorBegin = lookControl(new ColorBox, LookField::ColorBegin, &OptionForm::colorBeginChange);
    m_colorEnd = lookControl(new ColorBox, LookField::ColorEnd, &OptionForm::colorEndChange);
    m_bgDesign
        = lookControl(makeList(FillType::textureNames()), LookField::BGDesign, &OptionForm::BGDesignChange);
    m_bgColorDirection = lookControl(makeList({ QStringLiteral("左中右"), QStringLiteral("上中下") }),
        LookField::BGColorDirection, &OptionForm::BGColorDirectionChange);
    m_bgPicFile = lookControl(
        new PathField(QStringLiteral("图片文件(*.bmp)")), LookField::BGPicFile, &OptionForm::BGPicFileChange);
    m_sizeFitToPic = lookControl(new QCheckBox(QStringLiteral("窗口大小适应图片")), LookField::SizeFitToPic,
        &OptionForm::sizeFitToPicChange);
    m_sizeFitToPic->setChecked(true);

    auto *content = new QWidget;
    QGridLayout *layout = grid(content);
    addLabelled(layout, 0, 0, QStringLiteral("背景样式: "), m_bgStyle);
    addLabelled(layout, 0, 2, QStringLiteral("过渡方向: "), m_bgColorDirection);
    layout->addWidget(m_bgColorLabel, 1, 0);
    layout->addWidget(m_colorBegin, 1, 1);
    layout->addWidget(m_colorEnd, 1, 3);
    addLabelled(layout, 2, 0, QStringLiteral("水印样式: "), m_bgDesign);
    layout->addWidget(m_sizeFitToPic, 2, 2, 1, 2);
    addLabelled(layout, 3, 0, QStringLiteral("背景图片: "), m_bgPicFile, 3);

    QWidget *page
        = withButtons(QStringLiteral("BGOption"), QStringLiteral("Back"), content, m_backApply, m_backExit);
    return page;
}

QWidget *OptionForm::buildTransparencyPage()
{
    m_transPic = lookControl(
        new QCheckBox(QStringLiteral("背景透明")), LookField::TransPic, &OptionForm::transPicChange);
    m_transPic->setChecked(true);
    m_transColor = lookControl(new ColorBox, LookField::TransColor, &OptionForm::transColorChange);
    m_transColor->setColor(lookProperty(LookField::TransColor).defaultNumber);
    auto *alphaTrans = new QSlider(Qt::Horizontal);
    alphaTrans->setRange(
        lookProperty(LookField::AlphaTrans).minimum, lookProperty(LookField::AlphaTrans).maximum);
    // The slider starts at the design's 0, not at a look's default; the clock's look replaces it.
    alphaTrans->setValue(0);
    // A page step moves the slider by 16.
    alphaTrans->setPageStep(16);
    m_alphaTrans = lookControl(alphaTrans, LookField::AlphaTrans, &OptionForm::alphaTransChange);
    m_alphaValue = new QLabel;
    m_alphaValue->setObjectName(QStringLiteral("AlphaTransValue"));
    // The label is wide enough for three digits, so the slider does not shift as the number grows.
    m_alphaValue->setMinimumWidth(
        QFontMetrics(m_alphaValue->font()).horizontalAdvance(QStringLiteral("255")));
    m_alphaValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This matches the slider's starting value of 0.
    m_alphaValue->setNum(0);

    auto *content = new QWidget;
    QGridLayout *layout = grid(content);
    layout->setVerticalSpacing(10);
    layout->addWidget(m_transPic, 0, 0, 1, 3);
    addLabelled(layout, 1, 0, QStringLiteral("透明色: "), m_transColor);
    addLabelled(layout, 2, 0, QStringLiteral("时钟透明度: "), m_alphaTrans, 2);
    layout->addWidget(m_alphaValue, 2, 3);
    layout->setColumnStretch(1, 0);
    // Only the slider's column stretches; the caption column and the number column keep their
    // natural width.
    layout->setColumnStretch(2, 1);
    layout->setColumnStretch(3, 0);

    QWidget *page = withButtons(
        QStringLiteral("BGTransOption"), QStringLiteral("Trans"), content, m_transApply, m_transExit);
    return page;
}

QWidget *OptionForm::buildTextPage()
{
    // Set up before it is connected: choosing its first entry changes its text.
    auto *timeFormat = makeList({ QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm") });
    timeFormat->setEditable(true);
    // NoInsert keeps typed patterns out of the list, so it only ever holds the two presets.
    timeFormat->setInsertPolicy(QComboBox::NoInsert);
    // Any pattern may be typed: completing "hh:mm" to the longer entry would put seconds back.
    timeFormat->setCompleter(nullptr);
    timeFormat->setCurrentIndex(0);
    m_timeFormat = lookControl(timeFormat, LookField::TimeFormat, &OptionForm::timeFormatChange);
    m_textStyle = lookControl(makeList({ QStringLiteral("普通"), QStringLiteral("凸出"),
                                  QStringLiteral("凹入"), QStringLiteral("阴影") }),
        LookField::TextStyle, &OptionForm::textStyleChange);
    m_textFontColor = lookControl(new ColorBox, LookField::TextFontColor, &OptionForm::textFontColorChange);
    m_textFont = lookControl(new FontBox, LookField::TextFont, &OptionForm::textFontChange);
    m_textFontSize = lookNumber(LookField::TextFontSize, &OptionForm::textFontSizeChange);
    m_textFontBold = lookControl(
        new QCheckBox(QStringLiteral("粗体")), LookField::TextFontBold, &OptionForm::textFontBoldChange);
    m_textFontItalic = lookControl(
        new QCheckBox(QStringLiteral("斜体")), LookField::TextFontItalic, &OptionForm::textFontItalicChange);
    // This is only the starting state; a loaded look replaces it.
    m_textFontItalic->setChecked(true);

    auto *content = new QWidget;
    QGridLayout *layout = grid(content);
    addLabelled(layout, 0, 0, QStringLiteral("时间格式: "), m_timeFormat);
    addLabelled(layout, 0, 2, QStringLiteral("字体大小: "), m_textFontSize);
    addLabelled(layout, 1, 0, QStringLiteral("文字字体: "), m_textFont, 3);
    addLabelled(layout, 2, 0, QStringLiteral("文字样式: "), m_textStyle);
    addLabelled(layout, 2, 2, QStringLiteral("文字颜色: "), m_textFontColor);
    auto *styles = new QHBoxLayout;
    styles->setSpacing(16);
    styles->addWidget(m_textFontBold);
    styles->addWidget(m_textFontItalic);
    styles->addStretch(1);
    layout->addLayout(styles, 3, 1, 1, 3);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 2);

    QWidget *page
        = withButtons(QStringLiteral("TextOption"), QStringLiteral("Text"), content, m_textApply, m_textExit);
    return page;
}

QWidget *OptionForm::buildTextPositionPage()
{
    m_enModifyTextPosition = lookControl(new QCheckBox(QStringLiteral("允许修改文字位置")),
        LookField::EnModifyTextPosition, &OptionForm::enModifyTextPositionChange);
    m_textWidth = lookNumber(LookField::TextWidth, &OptionForm::textWidthChange);
    m_textHeight = lookNumber(LookField::TextHeight, &OptionForm::textHeightChange);
    m_textLeft = lookNumber(LookField::TextLeft, &OptionForm::textLeftChange);
    m_textTop = lookNumber(LookField::TextTop, &OptionForm::textTopChange);

    auto *content = new QWidget;
    QGridLayout *layout = grid(content);
    layout->addWidget(m_enModifyTextPosition, 0, 0, 1, 4);
    addLabelled(layout, 1, 0, QStringLiteral("文字宽度: "), m_textWidth);
    addLabelled(layout, 1, 2, QStringLiteral("文字位置(左) : "), m_textLeft);
    addLabelled(layout, 2, 0, QStringLiteral("文字高度: "), m_textHeight);
    addLabelled(layout, 2, 2, QStringLiteral("文字位置(上) : "), m_textTop);
    // The four boxes start disabled. The event filter watches their focus so that the preview
    // outlines the text area while one of them is being edited.
    for (NumberBox *box : { m_textWidth, m_textHeight, m_textLeft, m_textTop }) {
        box->setEnabled(false);
        box->installEventFilter(this);
    }

    QWidget *page = withButtons(
        QStringLiteral("TextPosiOption"), QStringLiteral("TextPos"), content, m_textPosApply, m_textPosExit);
    return page;
}

void OptionForm::runHandler(const std::function<void()> &handler)
{
    // Only AppearanceError is caught; any other exception leaves the handler unhandled here.
    try {
        handler();
    } catch (const AppearanceError &error) {
        report(error.message());
    }
}

void OptionForm::report(const QString &text)
{
    m_dialogs.message(text, this);
}

QString OptionForm::chooseFile(const QString &caption, const QString &filter, const QString &folder)
{
    FileRequest request;
    request.caption = caption;
    request.start = folder;
    request.filter = filter;
    // The dialog is parented to this window and starts in the given folder with the given filter;
    // the result is whatever Dialogs returns.
    return m_dialogs.openFile(request, this);
}

void OptionForm::connectHandlers()
{
    // Every general control goes through one handler, whichever of them changed.
    for (QCheckBox *box : { m_autoRun, m_stayOnTop, m_autoHide, m_disAlarmWav, m_disOCHint })
        connect(box, &QCheckBox::clicked, this, &OptionForm::generalOptionChange);
    connect(m_autoHideTime, &QSpinBox::valueChanged, this, &OptionForm::generalOptionChange);
    // The alarm file follows the same pattern as the look path fields, but ends in alarmFileChange
    // instead of lookChanged.
    connect(m_alarmFile, &PathField::pickRequested, this, [this] {
        runHandler([this] { OptionSelFileActionExecute(m_alarmFile, [this] { alarmFileChange(); }); });
    });
    // Covers every push button built so far: the skin buttons load or save, and the rest apply or
    // close, told apart by pointer.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        if (button == m_skinOpen || button == m_skinSave)
            connect(button, &QPushButton::clicked, this, [this, button] { SkinFileLSActionExecute(button); });
        else
            connect(
                button, &QPushButton::clicked, this, [this, button] { SetClockInfoActionExecute(button); });
    }
}

void OptionForm::setPage(OptionPage page)
{
    // The tabs are in the order of the pages.
    m_clockOptionControl->setCurrentIndex(int(page));
    // Only the general page holds the added groups; the look page keeps its size.
    setFixedHeight(
        ClientHeight + TitleBarHeight + 2 + (page == OptionPage::General ? m_generalGroupHeight : 0));
}

OptionPage OptionForm::page() const
{
    // Any index other than the look tab, including -1, counts as General.
    return m_clockOptionControl->currentIndex() == int(OptionPage::Look) ? OptionPage::Look
                                                                         : OptionPage::General;
}

bool OptionForm::isPending() const
{
    // Every box goes through Dialogs and is modal; while one is open, a handler of this window may be
    // waiting for it.
    return QApplication::activeModalWidget() != nullptr;
}

QByteArray OptionForm::saveState() const
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    // Written in this order: placed flag, position, page index, look-tab index. restoreState reads
    // back the same order.
    out << m_placed << pos() << qint32(m_clockOptionControl->currentIndex())
        << qint32(m_lookStyleOptionControl->currentIndex());
    return state;
}

void OptionForm::restoreState(const QByteArray &state)
{
    QDataStream in(state);
    bool placed = false;
    QPoint position;
    qint32 page = 0;
    qint32 lookTab = 0;
    in >> placed >> position >> page >> lookTab;
    // A blob that is short, empty or unreadable leaves the window exactly as it was.
    if (in.status() != QDataStream::Ok)
        return;
    // The position is used only if the window had been placed, so otherwise showEvent still
    // centres it on first show.
    if (placed) {
        m_placed = true;
        move(position);
    }
    m_clockOptionControl->setCurrentIndex(page);
    m_lookStyleOptionControl->setCurrentIndex(lookTab);
}

QString OptionForm::timeFormat() const
{
    // The text is read live, including a pattern the user is still typing.
    return m_timeFormat->currentText();
}

void OptionForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program asks for centre the window and reload it.
    if (event->spontaneous())
        return;
    if (!m_placed) {
        m_placed = true;
        if (QScreen *desktop = screen()) {
            // The window is centred on its screen only on the first show. Example: a 332x300 frame
            // on a 1920x1080 screen gets top-left (794, 390).
            QRect centred(QPoint(), frameGeometry().size());
            centred.moveCenter(desktop->geometry().center());
            move(centred.topLeft());
        }
    }
    // Every show the program asks for reloads the current page from the clock.
    GetClockInfoActionExecute();
}

void OptionForm::closeEvent(QCloseEvent *event)
{
    // A close always goes ahead; FormCloseQuery only announces it.
    FormCloseQuery();
    event->accept();
}

void OptionForm::paintEvent(QPaintEvent *event)
{
    // A control that changes repaints the window beneath it; the skinned frame lies only along the edges
    // and across the title bar, and its caption is costly to lay out each time.
    const QRect inside = rect().adjusted(1, 1 + TitleBarHeight, -1, -1);
    // A repaint that lies wholly inside the client area returns before any frame drawing.
    if (inside.contains(event->region().boundingRect()))
        return;
    QPainter painter(this);
    // The frame uses the default frame colour rather than the clock's look.
    m_titleBar.paint(painter, colorFromValue(DefaultFrameColor), windowTitle());
}

void OptionForm::mousePressEvent(QMouseEvent *event)
{
    // Presses that no child control takes reach the window, and they go to the title bar.
    m_titleBar.mousePress(event);
}

void OptionForm::mouseReleaseEvent(QMouseEvent *event)
{
    m_titleBar.mouseRelease(event);
}

void OptionForm::mouseMoveEvent(QMouseEvent *event)
{
    m_titleBar.mouseMove(event);
}

void OptionForm::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The base handler runs first, then the title bar is told the pointer has left.
    m_titleBar.leave();
}

void OptionForm::FormCloseQuery()
{
    emit closed();
}

bool OptionForm::eventFilter(QObject *watched, QEvent *event)
{
    // Moving focus between two of the boxes sends FocusOut to the old box before FocusIn to the
    // new one, so the outline ends up shown.
    if (event->type() == QEvent::FocusIn)
        BeginSetTextPosActionExecute();
    else if (event->type() == QEvent::FocusOut)
        EndSetTextPosActionExecute();
    // The filter never consumes the event, so each box still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void OptionForm::BeginSetTextPosActionExecute()
{
    m_preview.setOutline(true);
}

void OptionForm::EndSetTextPosActionExecute()
{
    m_preview.setOutline(false);
}

bool OptionForm::isApplyButton(const QAbstractButton *button) const
{
    // Only the seven Apply buttons count, compared by pointer. Every other button passed to
    // SetClockInfoActionExecute closes the window.
    return button == m_sysApply || lookApplyButtons().contains(button);
}

QList<QPushButton *> OptionForm::lookApplyButtons() const
{
    return { m_borderApply, m_sizeApply, m_backApply, m_transApply, m_textApply, m_textPosApply };
}

void OptionForm::SetClockInfoActionExecute(QAbstractButton *button)
{
    if (!button)
        return;
    if (!isApplyButton(button)) {
        close();
        return;
    }
    // The visible page decides which apply runs, not which Apply button was pressed; the button is
    // passed on.
    if (page() == OptionPage::General)
        applyGeneralPage(button);
    else
        applyLookPage(button);
}

void OptionForm::GetClockInfoActionExecute()
{
    if (page() == OptionPage::General) {
        // The general reload is not wrapped, so it must not throw AppearanceError.
        reloadGeneralPage();
        return;
    }
    // Loading the look can fail when its picture cannot be loaded. The message is shown and the
    // window stays open.
    try {
        reloadLookPage();
    } catch (const AppearanceError &error) {
        report(error.message());
    }
}

#pragma once

#include "appearance/lookproperty.h"
#include "appearance/skinnedtitlebar.h"
#include "appearance/timeformatter.h"
#include "clock/companionwindow.h"
#include "platform/programfolder.h"

#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>

struct ClockAppearance;
class ClockControl;
class ColorBox;
class Dialogs;
class TimeSource;
class FontBox;
class NumberBox;
class PathField;
class PrevForm;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;

/// The options window "时钟设置": the general page edits the clock's settings, the look page edits its
/// look on the preview window, and the Apply buttons copy either to the clock.
///
/// Controls carry the names of the design as object names. Each control of the look page is connected to
/// its own change handler, kept by its look field; the Apply button a change enables is that of the
/// field's group. A value the program puts into a control never runs its handler by itself; the program
/// runs the handler explicitly where it should, so program and user go through the same code.
class OptionForm : public QWidget
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("时钟设置");

    OptionForm(ClockControl &clock, PrevForm &preview, Dialogs &dialogs, const ProgramFolder &folder,
        TimeSource &time, QWidget *parent = nullptr);
    ~OptionForm() override;

    /// Adds a group of another area's options (the calendar sync's) under the general page's own; the
    /// window grows by its height.
    void addGeneralGroup(QWidget *group);

    void setPage(OptionPage page);
    OptionPage page() const;
    /// A box the window opened is waiting for an answer; letting the window go would pull it from under it.
    bool isPending() const;
    /// Where the window stands and which page and look tab it shows, for a window made anew.
    QByteArray saveState() const;
    void restoreState(const QByteArray &state);
    /// The text of the time-format box, which the preview's time text follows.
    QString timeFormat() const;

    /// Reloads the controls of the active main page from the clock.
    void GetClockInfoActionExecute();
    /// All Apply and Close buttons: Close closes the window; Apply applies the active main page.
    void SetClockInfoActionExecute(QAbstractButton *button);
    /// The skin buttons: open or save a skin file.
    void SkinFileLSActionExecute(QAbstractButton *button);

    /// The picker button of a path field: the field takes the chosen file, and `changed` runs when it is a
    /// new one.
    void OptionSelFileActionExecute(PathField *field, const std::function<void()> &changed);

    /// The text-position outline on the preview, while one of the four position boxes has the focus.
    void BeginSetTextPosActionExecute();
    void EndSetTextPosActionExecute();

signals:
    /// The window closed, whichever way; the clock forgets it is shown and closes the preview.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The skin buttons' tags, by which their shared handler tells them apart.
    enum class SkinButtonTag
    {
        SkinOpen = 107,
        SkinSave = 108
    };
    /// A look control's change handler: changes the preview and answers whether it took the change, which
    /// enables the Apply button of the control's group.
    using LookHandler = bool (OptionForm::*)();

    // Building the window
    QWidget *buildGeneralPage();
    QWidget *buildLookPage();
    QWidget *buildSizePage();
    QWidget *buildBorderPage();
    QWidget *buildBackgroundPage();
    QWidget *buildTransparencyPage();
    QWidget *buildTextPage();
    QWidget *buildTextPositionPage();
    /// A page named `name` with `content` above its Apply and Close buttons, named `buttons` + "Apply" and
    /// `buttons` + "Exit".
    QWidget *withButtons(const QString &name, const QString &buttons, QWidget *content, QPushButton *&apply,
        QPushButton *&close);
    QPushButton *makeButton(const QString &name, const QString &caption);
    /// Names a control and gives it the tag number the design lists for it, if any.
    template <typename Control> Control *named(Control *control, const QString &name);
    /// A look page control: named after its field, kept by it for the bindings and connected to `handler`.
    template <typename Control> Control *lookControl(Control *control, LookField field, LookHandler handler);
    /// A look page number box with the range and default of its field.
    NumberBox *lookNumber(LookField field, LookHandler handler);
    static QComboBox *makeList(const QStringList &entries);
    /// What a user's change of a look control runs: its field's handler, an error reported.
    std::function<void()> userChange(LookField field);
    // Connects each kind of look control's change to userChange().
    void connectChange(QCheckBox *box, LookField field);
    void connectChange(NumberBox *box, LookField field);
    void connectChange(QSlider *track, LookField field);
    void connectChange(ColorBox *box, LookField field);
    void connectChange(QComboBox *list, LookField field);
    void connectChange(PathField *path, LookField field);
    /// The general page, the skin buttons and the Apply and Close buttons.
    void connectHandlers();

    // The look page's bindings
    enum class ValueOrigin
    {
        Clock,
        SkinFile
    };
    QWidget *controlOf(const LookProperty &property) const;
    QWidget *controlOf(LookField field) const;
    /// Puts a value into a control without running its handler. An index outside a list leaves the list
    /// without a choice when it comes from a skin file and as it was when it comes from the clock.
    void putIntoControl(QWidget *control, const QVariant &value, ValueOrigin origin);
    QVariant valueOfControl(const QWidget *control) const;
    /// Runs the field's handler, as a change of its control does.
    void lookChanged(LookField field);
    /// Sets every look control in the order of the look's properties and runs its handler.
    void loadLook(const std::function<QVariant(const LookProperty &)> &valueOf, ValueOrigin origin);
    ClockAppearance controlsLook() const;
    void openSkin();
    void saveSkin();

    // The look page's change handlers, one for each control, and the general page's
    bool showTitlebarChange();
    bool formWidthChange();
    bool formHeightChange();
    /// The border presets; not a property of the look, it sets the two styles.
    void borderStyleChange();
    bool borderOuterChange();
    bool borderInnerChange();
    bool borderColorChange();
    bool BGStyleChange();
    bool colorBeginChange();
    bool colorEndChange();
    bool BGDesignChange();
    bool BGColorDirectionChange();
    bool BGPicFileChange();
    bool sizeFitToPicChange();
    bool transPicChange();
    bool transColorChange();
    bool alphaTransChange();
    bool timeFormatChange();
    bool textStyleChange();
    bool textFontChange();
    bool textFontColorChange();
    bool textFontSizeChange();
    bool textFontBoldChange();
    bool textFontItalicChange();
    bool enModifyTextPositionChange();
    bool textWidthChange();
    bool textHeightChange();
    bool textLeftChange();
    bool textTopChange();
    /// Any control of the general page but the alarm file.
    void generalOptionChange();
    void alarmFileChange();

    // The handlers' shared steps
    /// Runs a handler of a control the user changed; an error it meets is reported.
    void runHandler(const std::function<void()> &handler);
    void setMarginsToKey();
    void setMarginsToDefault();
    void setFormWidthFromPicture(const QSize &picture);
    void reloadGeneralPage();
    void reloadLookPage();
    void applyGeneralPage(QAbstractButton *button);
    void applyLookPage(QAbstractButton *button);
    bool isApplyButton(const QAbstractButton *button) const;
    QPushButton *applyButton(LookGroup group) const;
    QList<QPushButton *> lookApplyButtons() const;
    void FormCloseQuery();
    void report(const QString &text);
    QString chooseFile(const QString &caption, const QString &filter, const QString &folder);

    ClockControl &m_clock;
    PrevForm &m_preview;
    Dialogs &m_dialogs;
    QString m_programFolder;
    ProgramFolder m_folder;
    TimeSource &m_time;
    TimeFormatter m_formatter;
    bool m_placed = false;
    SkinnedTitleBar m_titleBar { *this };

    /// The look page's controls and their change handlers by field.
    std::array<QWidget *, LookPropertyCount> m_lookControls {};
    std::array<LookHandler, LookPropertyCount> m_lookHandlers {};

    QTabWidget *m_clockOptionControl = nullptr;
    QTabWidget *m_lookStyleOptionControl = nullptr;

    // General page
    /// The height of the groups other areas added to it (addGeneralGroup).
    int m_generalGroupHeight = 0;
    QCheckBox *m_autoRun = nullptr;
    QCheckBox *m_stayOnTop = nullptr;
    QCheckBox *m_autoHide = nullptr;
    NumberBox *m_autoHideTime = nullptr;
    PathField *m_alarmFile = nullptr;
    QCheckBox *m_disAlarmWav = nullptr;
    QCheckBox *m_disOCHint = nullptr;

    // Look page
    QPushButton *m_skinOpen = nullptr;
    QPushButton *m_skinSave = nullptr;
    QCheckBox *m_showTitlebar = nullptr;
    NumberBox *m_formWidth = nullptr;
    NumberBox *m_formHeight = nullptr;
    QComboBox *m_borderStyle = nullptr;
    QComboBox *m_borderOuter = nullptr;
    QComboBox *m_borderInner = nullptr;
    ColorBox *m_borderColor = nullptr;
    QComboBox *m_bgStyle = nullptr;
    QLabel *m_bgColorLabel = nullptr;
    ColorBox *m_colorBegin = nullptr;
    ColorBox *m_colorEnd = nullptr;
    QComboBox *m_bgDesign = nullptr;
    QComboBox *m_bgColorDirection = nullptr;
    PathField *m_bgPicFile = nullptr;
    QCheckBox *m_sizeFitToPic = nullptr;
    QCheckBox *m_transPic = nullptr;
    ColorBox *m_transColor = nullptr;
    QSlider *m_alphaTrans = nullptr;
    QLabel *m_alphaValue = nullptr;
    QComboBox *m_timeFormat = nullptr;
    QComboBox *m_textStyle = nullptr;
    ColorBox *m_textFontColor = nullptr;
    FontBox *m_textFont = nullptr;
    NumberBox *m_textFontSize = nullptr;
    QCheckBox *m_textFontBold = nullptr;
    QCheckBox *m_textFontItalic = nullptr;
    QCheckBox *m_enModifyTextPosition = nullptr;
    NumberBox *m_textWidth = nullptr;
    NumberBox *m_textHeight = nullptr;
    NumberBox *m_textLeft = nullptr;
    NumberBox *m_textTop = nullptr;

    // Apply and Close, one pair per page
    QPushButton *m_sysApply = nullptr;
    QPushButton *m_sysExit = nullptr;
    QPushButton *m_sizeApply = nullptr;
    QPushButton *m_sizeExit = nullptr;
    QPushButton *m_borderApply = nullptr;
    QPushButton *m_borderExit = nullptr;
    QPushButton *m_backApply = nullptr;
    QPushButton *m_backExit = nullptr;
    QPushButton *m_transApply = nullptr;
    QPushButton *m_transExit = nullptr;
    QPushButton *m_textApply = nullptr;
    QPushButton *m_textExit = nullptr;
    QPushButton *m_textPosApply = nullptr;
    QPushButton *m_textPosExit = nullptr;
};

#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

/// What a file dialog asks for.
struct FileRequest
{
    QString caption;
    /// The folder it opens in, or a file name to start from.
    QString start;
    /// Name filters as Qt writes them, such as "外观文件 (*.csk)"; empty for all files.
    QString filter;
    /// Added to a saved name that has no suffix ("csk"); only for saving.
    QString defaultSuffix;
};

/// The program's modal dialogs: messages, questions, file, colour and font choosers. Windows ask through
/// this service rather than opening dialogs themselves, so tests answer them ahead (see FakeDialogs) and
/// nothing waits for a person. Every call returns when the dialog has closed.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    /// A message with one button. An empty caption shows the program's title.
    virtual void message(const QString &text, QWidget *parent = nullptr, const QString &caption = QString())
        = 0;
    /// A yes-or-no question; true for yes, false for no or when the box was closed.
    virtual bool question(const QString &text, QWidget *parent = nullptr, const QString &caption = QString())
        = 0;
    /// An existing file to open; empty when cancelled.
    virtual QString openFile(const FileRequest &request, QWidget *parent = nullptr) = 0;
    /// A file name to save to; empty when cancelled. No question is asked about overwriting.
    virtual QString saveFile(const FileRequest &request, QWidget *parent = nullptr) = 0;
    /// A colour, starting from `initial`; nothing when cancelled.
    virtual std::optional<QColor> colour(const QColor &initial, QWidget *parent = nullptr) = 0;
    /// A font, starting from `initial`; nothing when cancelled.
    virtual std::optional<QFont> font(const QFont &initial, QWidget *parent = nullptr) = 0;
};

/// The dialogs of the desktop, shown with Qt's widgets. Message boxes and questions carry the program's
/// caption unless given one, and their buttons speak the program's language whatever translations are
/// installed.
class QtDialogs : public Dialogs
{
public:
    /// The one button of a message box, and the two of a question.
    static inline const QString OkText = QStringLiteral("确定");
    static inline const QString YesText = QStringLiteral("是");
    static inline const QString NoText = QStringLiteral("否");

    /// `caption` is the title of boxes that are given none.
    explicit QtDialogs(QString caption);

    /// The window a box asked for by `parent` belongs to. Window managers keep a box in the layer of the
    /// window it belongs to (fluxbox) or just above that window (compositing managers), so a box of an
    /// ordinary window would open underneath a window of ours that stays on top, such as the editor's
    /// preview: while one is shown, the box belongs to it (the largest, if several are).
    static QWidget *ownerFor(QWidget *parent);

    void message(const QString &text, QWidget *parent = nullptr, const QString &caption = QString()) override;
    bool question(
        const QString &text, QWidget *parent = nullptr, const QString &caption = QString()) override;
    QString openFile(const FileRequest &request, QWidget *parent = nullptr) override;
    QString saveFile(const FileRequest &request, QWidget *parent = nullptr) override;
    std::optional<QColor> colour(const QColor &initial, QWidget *parent = nullptr) override;
    std::optional<QFont> font(const QFont &initial, QWidget *parent = nullptr) override;

private:
    QString captionOr(const QString &caption) const;

    QString m_caption;
};

#pragma once

#include "platform/autostart.h"
#include "platform/desktop.h"
#include "platform/desktopnotifier.h"
#include "platform/dialogs.h"
#include "platform/fileopener.h"
#include "platform/poweroff.h"
#include "platform/settingsstore.h"
#include "platform/soundplayer.h"
#include "platform/taskbarpresence.h"
#include "platform/timesource.h"

#include <QMap>
#include <QStringList>
#include <deque>

/// Settings held in memory; `failWrites` makes sync() report a failed write.
class FakeSettingsStore : public SettingsStore
{
public:
    bool contains(const QString &name) const override { return m_values.contains(name); }
    QVariant value(const QString &name) const override { return m_values.value(name); }
    void setValue(const QString &name, const QVariant &value) override { m_values.insert(name, value); }
    void remove(const QString &name) override { m_values.remove(name); }
    bool sync() override { return !failWrites; }
    bool reloadIfChanged() override
    {
        if (m_writtenElsewhere.isEmpty())
            return false;
        m_values.insert(m_writtenElsewhere);
        m_writtenElsewhere.clear();
        return true;
    }

    QMap<QString, QVariant> m_values;
    /// Values another process wrote into the file, which the next reloadIfChanged() takes in.
    QMap<QString, QVariant> m_writtenElsewhere;
    bool failWrites = false;
};

class FakeAutostart : public Autostart
{
public:
    bool exists() const override { return !m_path.isEmpty(); }
    bool write(const QString &executablePath) override
    {
        m_path = executablePath;
        ++m_writes;
        return true;
    }
    bool remove() override
    {
        m_path.clear();
        return true;
    }

    QString m_path;
    int m_writes = 0;
};

/// Records what would have been played.
class FakeSoundPlayer : public SoundPlayer
{
public:
    void play(const QString &wavFile) override { m_played.append(wavFile); }
    QStringList m_played;
};

/// A clock the test sets and advances.
class FakeTimeSource : public TimeSource
{
public:
    explicit FakeTimeSource(const QDateTime &start = QDateTime(QDate(2026, 12, 13), QTime(10, 0)))
        : m_now(start)
    { }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &time) { m_now = time; }
    void advance(qint64 msecs) { m_now = m_now.addMSecs(msecs); }

    QDateTime m_now;
};

class FakeDesktop : public Desktop
{
public:
    QPoint pointerPosition() const override { return m_pointer; }
    QRect primaryScreenGeometry() const override { return m_screen; }
    QSize largestScreenSize() const override { return m_screen.size(); }

    QPoint m_pointer { 500, 500 };
    QRect m_screen { 0, 0, 1024, 768 };
};

/// Records the windows it was asked to keep off the taskbar.
class FakeTaskbarPresence : public TaskbarPresence
{
public:
    void keepOffTaskbar(QWindow *window) override { m_windows.append(window); }
    QList<QWindow *> m_windows;
};

/// Dialogs answered ahead by the test. Messages and questions are recorded; each question, file, colour
/// or font dialog takes the next answer queued for its kind, and one with no answer queued is cancelled
/// (a question answers no) and recorded in m_unanswered.
class FakeDialogs : public Dialogs
{
public:
    void message(const QString &text, QWidget *parent = nullptr, const QString &caption = QString()) override;
    bool question(
        const QString &text, QWidget *parent = nullptr, const QString &caption = QString()) override;
    QString openFile(const FileRequest &request, QWidget *parent = nullptr) override;
    QString saveFile(const FileRequest &request, QWidget *parent = nullptr) override;
    std::optional<QColor> colour(const QColor &initial, QWidget *parent = nullptr) override;
    std::optional<QFont> font(const QFont &initial, QWidget *parent = nullptr) override;

    /// The next question is answered yes (true) or no.
    void answerQuestion(bool yes) { m_questionAnswers.push_back(yes); }
    /// The next open or save dialog chooses `path`; an empty path cancels it.
    void chooseOpenFile(const QString &path) { m_openFiles.push_back(path); }
    void chooseSaveFile(const QString &path) { m_saveFiles.push_back(path); }
    /// The next colour or font dialog chooses this; nothing cancels it.
    void chooseColour(std::optional<QColor> colour) { m_colours.push_back(colour); }
    void chooseFont(std::optional<QFont> font) { m_fonts.push_back(font); }

    /// The texts of the messages shown, in order.
    QStringList m_messages;
    /// Their captions, empty where the program's name was meant.
    QStringList m_messageCaptions;
    /// The texts of the questions asked.
    QStringList m_questions;
    /// The captions of the file dialogs shown, open and save alike.
    QStringList m_fileDialogs;
    /// What each file dialog was asked for, in order.
    QList<FileRequest> m_fileRequests;
    /// The dialogs that found no answer queued: "question: <text>", "open: <caption>", "save: <caption>",
    /// "colour", "font".
    QStringList m_unanswered;

private:
    QString chosenFile(std::deque<QString> &answers, const QString &kind, const FileRequest &request);
    template <typename T> static std::optional<T> next(std::deque<T> &answers)
    {
        if (answers.empty())
            return std::nullopt;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<bool> m_questionAnswers;
    std::deque<QString> m_openFiles;
    std::deque<QString> m_saveFiles;
    std::deque<std::optional<QColor>> m_colours;
    std::deque<std::optional<QFont>> m_fonts;
};

/// Counts the power-offs asked for.
class FakePowerOff : public PowerOff
{
public:
    void powerOff() override { ++m_calls; }
    int m_calls = 0;
};

/// Records the notifications it was asked to show, as "summary|body".
class FakeNotifier : public DesktopNotifier
{
public:
    void notify(const QString &summary, const QString &body) override
    {
        m_shown.append(summary + QLatin1Char('|') + body);
    }
    QStringList m_shown;
};

/// Records the names it was asked to open.
class FakeFileOpener : public FileOpener
{
public:
    bool open(const QString &name) override
    {
        m_opened.append(name);
        return true;
    }
    QStringList m_opened;
};

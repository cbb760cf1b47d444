/*
 * Fake dialogs that record each request and answer from queues the test fills beforehand. When a
 * queue has no answer, the request is logged in m_unanswered and the cancel value comes back:
 * false, an empty path or nullopt. A test can then check that every dialog it caused was expected.
 */
#include "testsupport/fakeservices.h"

void FakeDialogs::message(const QString &text, QWidget *, const QString &caption)
{
    m_messages.append(text);
    m_messageCaptions.append(caption);
}

bool FakeDialogs::question(const QString &text, QWidget *, const QString &)
{
    m_questions.append(text);
    if (const std::optional<bool> answer = next(m_questionAnswers))
        return *answer;
    m_unanswered.append(QStringLiteral("question: ") + text);
    return false;
}

// Open and save share this method, differing only in their queue and in the kind written before
// the caption in m_unanswered, such as "open: " followed by the caption.
QString FakeDialogs::chosenFile(std::deque<QString> &answers, const QString &kind, const FileRequest &request)
{
    m_fileDialogs.append(request.caption);
    m_fileRequests.append(request);
    if (const std::optional<QString> path = next(answers))
        return *path;
    m_unanswered.append(kind + QStringLiteral(": ") + request.caption);
    return {};
}

QString FakeDialogs::openFile(const FileRequest &request, QWidget *)
{
    return chosenFile(m_openFiles, QStringLiteral("open"), request);
}

QString FakeDialogs::saveFile(const FileRequest &request, QWidget *)
{
    return chosenFile(m_saveFiles, QStringLiteral("save"), request);
}

// The starting colour and the parent are ignored; only the queued answer counts.
std::optional<QColor> FakeDialogs::colour(const QColor &, QWidget *)
{
    if (const auto answer = next(m_colours))
        return *answer;
    m_unanswered.append(QStringLiteral("colour"));
    return std::nullopt;
}

std::optional<QFont> FakeDialogs::font(const QFont &, QWidget *)
{
    if (const auto answer = next(m_fonts))
        return *answer;
    m_unanswered.append(QStringLiteral("font"));
    return std::nullopt;
}

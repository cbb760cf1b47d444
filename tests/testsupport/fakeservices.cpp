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

QString FakeDialogs::openFile(const FileRequest &request, QWidget *)
{
    m_fileDialogs.append(request.caption);
    m_fileRequests.append(request);
    if (const std::optional<QString> path = next(m_openFiles))
        return *path;
    m_unanswered.append(QStringLiteral("open: ") + request.caption);
    return {};
}

QString FakeDialogs::saveFile(const FileRequest &request, QWidget *)
{
    m_fileDialogs.append(request.caption);
    m_fileRequests.append(request);
    if (const std::optional<QString> path = next(m_saveFiles))
        return *path;
    m_unanswered.append(QStringLiteral("save: ") + request.caption);
    return {};
}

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

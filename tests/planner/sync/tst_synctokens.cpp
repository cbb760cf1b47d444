/*
 * Checks SyncTokens::next, which chooses what follows a sync-collection report from the
 * CalDavClient answer and whether a token was sent. The choices are to apply the report, start
 * over without the token, fall back to listing etags, or fail. The rows cover success, a forgotten
 * token, a report the server does not offer, and plain failures.
 */
#include "planner/sync/synctokens.h"

#include <QTest>

namespace {

// The valid-sync-token condition in the DAV namespace. The other two bodies are a different DAV
// condition, and the same element name in a foreign namespace.
const QByteArray InvalidToken
    = "<?xml version='1.0' encoding='utf-8'?>\n<error xmlns=\"DAV:\"><valid-sync-token /></error>";
const QByteArray OtherCondition = "<D:error xmlns:D=\"DAV:\"><D:supported-report/></D:error>";
const QByteArray ForeignCondition
    = "<D:error xmlns:D=\"DAV:\"><x:valid-sync-token xmlns:x=\"urn:x\"/></D:error>";

// The rows show that a non-empty error turns even a 207 into Fail, as for an unreadable or
// oversized answer.
CalDavClient::Answer answer(int status, const QByteArray &body = QByteArray(), const char *error = "")
{
    CalDavClient::Answer answer;
    answer.status = status;
    answer.body = body;
    answer.error = QString::fromUtf8(error);
    return answer;
}

} // namespace

// Registered so the answer can be a column of the data table.
Q_DECLARE_METATYPE(CalDavClient::Answer)

class SyncTokensTest : public QObject
{
    Q_OBJECT

private slots:
    void next_data()
    {
        using Next = SyncTokens::Next;
        QTest::addColumn<CalDavClient::Answer>("answer");
        QTest::addColumn<bool>("hadToken");
        QTest::addColumn<Next>("next");
        QTest::newRow("a report") << answer(207) << true << Next::Apply;
        QTest::newRow("the first report") << answer(207) << false << Next::Apply;
        QTest::newRow("a report the client could not read")
            << answer(207, "<x", "服务器的回答不是可以读取的 XML") << true << Next::Fail;
        QTest::newRow("a token the server forgot (403, Radicale)")
            << answer(403, InvalidToken) << true << Next::StartOver;
        QTest::newRow("a token the server forgot (409)")
            << answer(409, InvalidToken) << true << Next::StartOver;
        // With no token sent, dropping the token cannot help, so a refused-token error fails
        // instead of asking again.
        QTest::newRow("an empty token refused is no reason to ask again")
            << answer(403, InvalidToken) << false << Next::Fail;
        QTest::newRow("a condition of another namespace is not the token's")
            << answer(409, ForeignCondition) << true << Next::Fail;
        // 403 with another condition, 501, 405 and 400 all lead to listing etags instead of
        // failing.
        QTest::newRow("the report not offered (403)")
            << answer(403, OtherCondition) << true << Next::ListEtags;
        QTest::newRow("the report not offered (501)") << answer(501) << false << Next::ListEtags;
        QTest::newRow("the report not offered (405)") << answer(405) << false << Next::ListEtags;
        QTest::newRow("the report not understood (400)")
            << answer(400, "<html/>") << false << Next::ListEtags;
        QTest::newRow("the login refused") << answer(401) << true << Next::Fail;
        QTest::newRow("the calendar gone") << answer(404) << true << Next::Fail;
        QTest::newRow("a server failing") << answer(500) << true << Next::Fail;
        QTest::newRow("a redirect") << answer(301) << true << Next::Fail;
        QTest::newRow("no answer") << answer(0, QByteArray(), "服务器太久没有回答") << true << Next::Fail;
        QTest::newRow("an answer too large")
            << answer(207, QByteArray(), "服务器的回答太大") << true << Next::Fail;
    }

    void next()
    {
        QFETCH(CalDavClient::Answer, answer);
        QFETCH(bool, hadToken);
        QTEST(SyncTokens::next(answer, hadToken), "next");
    }
};

QTEST_GUILESS_MAIN(SyncTokensTest)
#include "tst_synctokens.moc"

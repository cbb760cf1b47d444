/*
 * Keeps passwords in a map and answers every call from a zero-delay timer. The Done callback
 * therefore runs only after control returns to the event loop, never inside store, read or remove.
 * Tests must let events run before checking an answer, and setting noService makes every later
 * answer report a missing service.
 */
#pragma once

#include "platform/secretstore.h"

#include <QMap>
#include <QTimer>

/// Passwords held in memory, answered on the event loop as the desktop's store answers; `noService`
/// acts as a desktop without one.
class FakeSecretStore : public SecretStore
{
public:
    void store(const QString &account, const QString &password, Done done) override
    {
        answerLater(done, [=] {
            passwords.insert(account, password);
            return QString();
        });
    }
    void read(const QString &account, Done done) override
    {
        // Whether the account is missing is decided when read is called, not when the answer runs.
        answerLater(
            done, [=] { return passwords.value(account); }, !passwords.contains(account));
    }
    void remove(const QString &account, Done done) override
    {
        answerLater(done, [=] {
            passwords.remove(account);
            return QString();
        });
    }

    QMap<QString, QString> passwords;
    bool noService = false;

private:
    // noService is checked when the answer runs and takes priority over both missing and work.
    // Work runs only for an Ok answer, so with noService set, store and remove leave the map
    // alone. The timer captures this, so the store must outlive its pending answers.
    template <typename Work> void answerLater(Done done, Work work, bool missing = false)
    {
        QTimer::singleShot(0, [this, done, work, missing] {
            Answer answer;
            if (noService) {
                answer.status = Answer::Status::NoService;
                answer.error = noServiceMessage();
            } else if (missing) {
                answer.status = Answer::Status::NotFound;
            } else {
                answer.status = Answer::Status::Ok;
                answer.password = work();
            }
            done(answer);
        });
    }
};

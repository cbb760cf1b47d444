#include "platform/keychainsecretstore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <qt6keychain/keychain.h>

namespace {

SecretStore::Answer answerOf(const QKeychain::Job &job)
{
    SecretStore::Answer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.status = SecretStore::Answer::Status::Ok;
        if (const auto *reading = qobject_cast<const QKeychain::ReadPasswordJob *>(&job))
            answer.password = reading->textData();
        return answer;
    case QKeychain::EntryNotFound:
        answer.status = SecretStore::Answer::Status::NotFound;
        answer.error = QStringLiteral("密码保管服务里没有这个账户的密码");
        return answer;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        answer.status = SecretStore::Answer::Status::NoService;
        answer.error = SecretStore::noServiceMessage();
        return answer;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        answer.error = QStringLiteral("密码保管服务拒绝了访问（可能没有解锁）");
        return answer;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    // The service's own text may be English; it is kept after the Chinese reason for whoever fixes it.
    answer.error = QStringLiteral("密码保管服务出错: %1").arg(job.errorString());
    return answer;
}

const QStringList SecretServices { QStringLiteral("org.freedesktop.secrets"),
    QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd6") };

// Asks the bus daemon for a list of names, without waiting: the answer, or an empty list, comes to `done`.
void listNames(
    const QDBusConnection &bus, const QString &method, std::function<void(const QStringList &)> done)
{
    const QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [done = std::move(done)](QDBusPendingCallWatcher *answered) {
            answered->deleteLater();
            const QDBusPendingReply<QStringList> reply = *answered;
            done(reply.isValid() ? reply.value() : QStringList());
        });
}

bool holdsSecretService(const QStringList &names)
{
    return std::any_of(SecretServices.cbegin(), SecretServices.cend(),
        [&names](const QString &service) { return names.contains(service); });
}

// Whether the session bus has a secret store, running or to be started on demand, told to `done` on the
// event loop. Without one, QtKeychain answers with the bus library's English; the user is told plainly
// instead. The bus is asked without waiting, so a stuck bus never holds up the clock.
void whenServiceKnown(std::function<void(bool)> done)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, [done = std::move(done)] { done(false); });
        return;
    }
    listNames(bus, QStringLiteral("ListNames"), [bus, done = std::move(done)](const QStringList &running) {
        if (holdsSecretService(running))
            return done(true);
        listNames(bus, QStringLiteral("ListActivatableNames"),
            [done](const QStringList &activatable) { done(holdsSecretService(activatable)); });
    });
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString &service)
    : m_service(service)
{ }

void KeychainSecretStore::store(const QString &account, const QString &password, Done done)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(password);
    start(job, account, std::move(done));
}

void KeychainSecretStore::read(const QString &account, Done done)
{
    start(new QKeychain::ReadPasswordJob(m_service), account, std::move(done));
}

void KeychainSecretStore::remove(const QString &account, Done done)
{
    start(new QKeychain::DeletePasswordJob(m_service), account, std::move(done));
}

void KeychainSecretStore::start(QKeychain::Job *job, const QString &account, Done done)
{
    // A password is never written to a plain file when the service is missing.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(account);
    QObject::connect(
        job, &QKeychain::Job::finished, job, [done](QKeychain::Job *finished) { done(answerOf(*finished)); });
    const QPointer<QKeychain::Job> pending(job);
    whenServiceKnown([pending, done](bool available) {
        if (!pending)
            return;
        if (available)
            return pending->start();
        pending->disconnect();
        pending->deleteLater();
        Answer answer;
        answer.status = Answer::Status::NoService;
        answer.error = noServiceMessage();
        done(answer);
    });
}

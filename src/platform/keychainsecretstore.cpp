#include "platform/keychainsecretstore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>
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

// Whether the session bus has a secret store, running or to be started on demand. Without one, QtKeychain
// answers with the bus library's English; the user is told plainly instead.
bool serviceAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    static const QStringList services { QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd6") };
    const QStringList activatable = bus.interface()->activatableServiceNames().value();
    for (const QString &service : services) {
        if (bus.interface()->isServiceRegistered(service).value() || activatable.contains(service))
            return true;
    }
    return false;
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
    if (!serviceAvailable()) {
        delete job;
        QTimer::singleShot(0, [done = std::move(done)] {
            Answer answer;
            answer.status = Answer::Status::NoService;
            answer.error = noServiceMessage();
            done(answer);
        });
        return;
    }
    // A password is never written to a plain file when the service is missing.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, job,
        [done = std::move(done)](QKeychain::Job *finished) { done(answerOf(*finished)); });
    job->start();
}

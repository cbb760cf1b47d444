#pragma once

#include "platform/secretstore.h"

namespace QKeychain {
class Job;
}

/// The secret store through QtKeychain: the Secret Service of the desktop (GNOME Keyring, KWallet). It
/// never falls back to a file of its own: with no service, the answer says so.
class KeychainSecretStore : public SecretStore
{
public:
    /// `service` names the program's entries in the store.
    explicit KeychainSecretStore(const QString &service);

    void store(const QString &account, const QString &password, Done done) override;
    void read(const QString &account, Done done) override;
    void remove(const QString &account, Done done) override;

private:
    static void start(QKeychain::Job *job, const QString &account, Done done);

    QString m_service;
};

#pragma once

#include "platform/secretstore.h"

#include <QUrl>

class SettingsStore;

/// The account the plans sync with: the address of a calendar collection and a user, kept in the
/// settings, and the user's password, kept in the desktop's secret store (never in the settings).
struct SyncAccount
{
    static inline const QString AddressSetting = QStringLiteral("SyncAddress");
    static inline const QString UserSetting = QStringLiteral("SyncUser");
    /// Set when the user asked for a plain-http address to another machine.
    static inline const QString PlainHttpSetting = QStringLiteral("SyncAllowPlainHttp");

    QUrl address;
    QString user;
    bool allowPlainHttp = false;

    static SyncAccount fromSettings(const SettingsStore &settings);
    bool isSet() const { return !address.isEmpty() || !user.isEmpty(); }
    /// Why the account cannot be used, in Chinese; empty when it can. A plain-http address is refused
    /// for any host but this machine unless `allowPlainHttp`: the password would cross the network in
    /// the clear.
    QString problem() const;
    /// The name of the password in the secret store.
    QString secretKey() const;

    /// Writes the address, the user and the plain-http choice into `settings`, with no password: for an
    /// account whose password is kept already. Why it failed, or an empty text.
    QString writeSettings(SettingsStore &settings) const;
    /// Keeps the password in `secrets`, then the address and user in `settings`; `done` gets why it
    /// failed, or an empty text. When the password cannot be kept, the settings stay as they were.
    void save(SettingsStore &settings, SecretStore &secrets, const QString &password,
        std::function<void(const QString &)> done) const;
};

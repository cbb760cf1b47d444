#pragma once

#include <QString>
#include <functional>

/// The desktop's store of secrets: a password per account, kept out of the settings file. Every call
/// returns at once; its answer comes to the callback on the event loop, because the store may ask the
/// user to unlock it.
class SecretStore
{
public:
    struct Answer
    {
        enum class Status
        {
            Ok,
            NotFound, ///< no password is kept for the account
            NoService, ///< the desktop has no secret store the program can use
            Failed,
        };
        Status status = Status::Failed;
        /// The password, for a read that succeeded.
        QString password;
        /// Why it failed, in Chinese.
        QString error;
        bool ok() const { return status == Status::Ok; }
    };
    using Done = std::function<void(const Answer &)>;

    virtual ~SecretStore() = default;
    virtual void store(const QString &account, const QString &password, Done done) = 0;
    virtual void read(const QString &account, Done done) = 0;
    virtual void remove(const QString &account, Done done) = 0;

    /// The message for a desktop without a secret store.
    static QString noServiceMessage()
    {
        return QStringLiteral("桌面没有可用的密码保管服务（Secret Service），不能保存同步密码，也不同步");
    }
};

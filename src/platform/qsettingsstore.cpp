#include "platform/qsettingsstore.h"

namespace {

std::unique_ptr<QSettings> openSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
        QStringLiteral("Brisquel"), QStringLiteral("Tarrowin"));
}

} // namespace

QSettingsStore::QSettingsStore()
    : m_settings(openSettings())
{ }

bool QSettingsStore::contains(const QString &name) const
{
    return m_settings->contains(name);
}

QVariant QSettingsStore::value(const QString &name) const
{
    return m_settings->value(name);
}

void QSettingsStore::setValue(const QString &name, const QVariant &value)
{
    m_settings->setValue(name, value);
}

void QSettingsStore::remove(const QString &name)
{
    m_settings->remove(name);
}

bool QSettingsStore::sync()
{
    // QSettings keeps reporting an error once it has had one, so after a failed write a later one that
    // succeeds would still look failed. A fresh object over the same file shares the values not yet written
    // and starts with a clean status; the old one lets go of the file only after that.
    if (m_settings->status() != QSettings::NoError) {
        std::unique_ptr<QSettings> fresh = openSettings();
        m_settings.swap(fresh);
    }
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString QSettingsStore::fileName() const
{
    return m_settings->fileName();
}

#pragma once

#include <QGroupBox>

class Dialogs;
class PlanSync;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SettingsStore;

/// The "日历同步" group of the options window's general page: the account's address, user and password,
/// whether a plain-http address to another machine is allowed, whether plans from files or other machines
/// may power off this machine or open files on it, "立即同步", and a line saying how the sync stands.
///
/// The password box never shows the kept password: left empty, the kept one stays; typed in, it goes to the
/// secret store when saved, never to the settings.
class SyncOptionsGroup : public QGroupBox
{
    Q_OBJECT
public:
    SyncOptionsGroup(PlanSync &sync, SettingsStore &settings, Dialogs &dialogs, QWidget *parent = nullptr);

    /// Fills the boxes from the settings again.
    void reload();
    /// "保存": keeps the account and the choice about imported actions.
    void syncSaveButtonClick();
    /// "立即同步".
    void syncNowButtonClick();

private:
    void allowHttpClicked(bool checked);
    void showStatus();

    PlanSync &m_sync;
    SettingsStore &m_settings;
    Dialogs &m_dialogs;
    QLineEdit *m_address;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_allowHttp;
    QCheckBox *m_allowActions;
    QPushButton *m_save;
    QPushButton *m_syncNow;
    QLabel *m_status;
    /// What the last save said went wrong; shown until the next save.
    QString m_saveError;
    bool m_saving = false;
};

/*
 * Fills its boxes from PlanSync's account and the settings store through reload(), which the
 * constructor calls last and a successful save calls again. Saving writes the imported-actions
 * choice to the settings at once, then hands the account and any newly typed password to
 * PlanSync::saveAccount, whose callback reports an error string, empty for success. While that
 * save runs, m_saving blocks a second save and keeps showStatus() from covering the "正在保存…" line.
 * The status line otherwise follows PlanSync::statusChanged, except that a held save error wins
 * until the next reload, save or sync.
 */
#include "planner/syncoptionsgroup.h"

#include "planner/exchange/planexchange.h"
#include "planner/plansync.h"
#include "platform/dialogs.h"
#include "platform/settingsstore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QLineEdit *lineEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

QCheckBox *checkBox(const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

QPushButton *button(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Not auto-default, so neither button becomes a surrounding dialog's default when it takes
    // focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

SyncOptionsGroup::SyncOptionsGroup(PlanSync &sync, SettingsStore &settings, Dialogs &dialogs, QWidget *parent)
    : QGroupBox(QStringLiteral("日历同步"), parent)
    , m_sync(sync)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_address(lineEdit(QStringLiteral("SyncAddressEdit")))
    , m_user(lineEdit(QStringLiteral("SyncUserEdit")))
    , m_password(lineEdit(QStringLiteral("SyncPasswordEdit")))
    , m_allowHttp(checkBox(QStringLiteral("SyncAllowHttpCheck"), QStringLiteral("允许不加密的 http 地址")))
    , m_allowActions(checkBox(QStringLiteral("AllowImportedActionsCheck"),
          QStringLiteral("允许来自文件或其他机器的计划关机或打开文件")))
    , m_save(button(QStringLiteral("SyncSaveButton"), QStringLiteral("保存")))
    , m_syncNow(button(QStringLiteral("SyncNowButton"), QStringLiteral("立即同步")))
    , m_status(new QLabel)
{
    setObjectName(QStringLiteral("SyncGroup"));
    m_address->setPlaceholderText(QStringLiteral("https://服务器/日历/"));
    m_password->setEchoMode(QLineEdit::Password);
    m_allowHttp->setToolTip(
        QStringLiteral("不加密时，密码和计划会明文经过网络；本机地址（localhost）不受此限"));
    m_status->setObjectName(QStringLiteral("SyncStatusLabel"));
    m_status->setWordWrap(true);
    // Plain text: an error or status string is shown as written, never read as markup.
    m_status->setTextFormat(Qt::PlainText);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(5);
    const QList<QPair<QString, QLineEdit *>> rows { { QStringLiteral("地址: "), m_address },
        { QStringLiteral("用户: "), m_user }, { QStringLiteral("密码: "), m_password } };
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(rows[row].first);
        label->setBuddy(rows[row].second);
        layout->addWidget(label, row, 0);
        layout->addWidget(rows[row].second, row, 1);
    }
    // Rows 0 to 2 hold the three labelled boxes; the later rows span both columns.
    layout->addWidget(m_allowHttp, 3, 0, 1, 2);
    layout->addWidget(m_allowActions, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_syncNow);
    layout->addLayout(buttons, 5, 0, 1, 2);
    layout->addWidget(m_status, 6, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // clicked fires only on the user's action, so setChecked() in reload() and allowHttpClicked()
    // never asks again.
    connect(m_allowHttp, &QCheckBox::clicked, this, &SyncOptionsGroup::allowHttpClicked);
    connect(m_save, &QPushButton::clicked, this, &SyncOptionsGroup::syncSaveButtonClick);
    connect(m_syncNow, &QPushButton::clicked, this, &SyncOptionsGroup::syncNowButtonClick);
    connect(&m_sync, &PlanSync::statusChanged, this, &SyncOptionsGroup::showStatus);
    reload();
}

void SyncOptionsGroup::reload()
{
    const SyncAccount account = m_sync.account();
    m_address->setText(account.address.toString());
    m_user->setText(account.user);
    // The kept password never comes back into the box; the placeholder only says whether an
    // account is set.
    m_password->clear();
    m_password->setPlaceholderText(
        account.isSet() ? QStringLiteral("已保存，不显示；要改才输入") : QString());
    m_allowHttp->setChecked(account.allowPlainHttp);
    m_allowActions->setChecked(m_settings.value(PlanExchange::AllowActionsSetting).toBool());
    m_saveError.clear();
    showStatus();
}

void SyncOptionsGroup::allowHttpClicked(bool checked)
{
    // Unticking lowers no guard and needs no question.
    if (!checked)
        return;
    // The box alone could be ticked by a slip; the password crossing the network in the clear is asked for.
    const bool confirmed = m_dialogs.question(
        QStringLiteral(
            "用不加密的 http 地址同步时，密码和计划会明文经过网络，别人可以看到或改动。确定允许吗？"),
        this);
    // Answering no unticks the box the user just ticked.
    m_allowHttp->setChecked(confirmed);
}

void SyncOptionsGroup::syncSaveButtonClick()
{
    // A press while a save is still running is ignored.
    if (m_saving)
        return;
    SyncAccount account;
    // Strict parsing leaves a malformed address uncorrected instead of quietly fixing it up.
    account.address = QUrl(m_address->text().trimmed(), QUrl::StrictMode);
    account.user = m_user->text().trimmed();
    account.allowPlainHttp = m_allowHttp->isChecked();
    std::optional<QString> password;
    if (!m_password->text().isEmpty())
        password = m_password->text();

    // The actions choice is kept whatever the account save later reports; unticked removes the key
    // rather than storing false.
    if (m_allowActions->isChecked())
        m_settings.setValue(PlanExchange::AllowActionsSetting, true);
    else
        m_settings.remove(PlanExchange::AllowActionsSetting);

    m_saving = true;
    m_save->setEnabled(false);
    m_saveError.clear();
    m_status->setText(QStringLiteral("正在保存…"));
    // The callback may come after this group is gone; the guarded pointer then turns it into a
    // no-op.
    const QPointer<SyncOptionsGroup> self(this);
    m_sync.saveAccount(account, password, [self](const QString &error) {
        if (!self)
            return;
        self->m_saving = false;
        self->m_save->setEnabled(true);
        if (error.isEmpty()) {
            // reload() clears the typed password and any old error, and shows the stored account.
            self->reload();
            return;
        }
        self->m_saveError = error;
        self->showStatus();
    });
}

void SyncOptionsGroup::syncNowButtonClick()
{
    // A stale save error would otherwise hide the sync's own status.
    m_saveError.clear();
    m_sync.syncNow();
    showStatus();
}

void SyncOptionsGroup::showStatus()
{
    // Keeps "正在保存…" in place until the save's callback clears m_saving.
    if (m_saving)
        return;
    const PlanSync::Status status = m_sync.status();
    m_status->setText(m_saveError.isEmpty() ? status.text() : m_saveError);
    // For example, with an account set and a sync running, the button stays disabled until
    // statusChanged reports it done.
    m_syncNow->setEnabled(status.accountSet && !status.running);
}

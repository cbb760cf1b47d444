// Reloading the controls from the clock, applying them to it, and skin files.
#include "editor/optionform.h"

#include "clock/clocksettings.h"
#include "editor/editorhost.h"
#include "editor/numberbox.h"
#include "editor/pathfield.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

void OptionForm::reloadGeneralPage()
{
    const ClockSettings settings = m_host.settings();
    m_autoRun->setChecked(settings.AutoRun);
    m_stayOnTop->setChecked(settings.StayOnTop);
    m_autoHide->setChecked(settings.AutoHide);
    {
        const QSignalBlocker quiet(m_autoHideTime);
        m_autoHideTime->setValue(settings.AutoHideTime);
    }
    m_alarmFile->setText(settings.AlarmWavFile);
    m_disAlarmWav->setChecked(settings.DisAlarmWav);
    m_disAlarmWav->setEnabled(!m_alarmFile->text().isEmpty());
    m_disOCHint->setChecked(settings.DisOCHint);
    m_sysApply->setEnabled(false);
}

void OptionForm::applyGeneralPage(QAbstractButton *button)
{
    ClockSettings settings = m_host.settings();
    settings.AutoRun = m_autoRun->isChecked();
    settings.StayOnTop = m_stayOnTop->isChecked();
    settings.AutoHide = m_autoHide->isChecked();
    settings.AutoHideTime = m_autoHideTime->value();
    settings.AlarmWavFile = m_alarmFile->text();
    settings.DisAlarmWav = m_disAlarmWav->isChecked();
    settings.DisOCHint = m_disOCHint->isChecked();
    const QString error = m_host.applySettings(settings);
    if (!error.isEmpty()) {
        m_host.showMessage(error);
        return;
    }
    button->setEnabled(false);
}

void OptionForm::reloadLookPage()
{
}

void OptionForm::applyLookPage(QAbstractButton *button)
{
    button->setEnabled(false);
}

void OptionForm::SkinFileLSActionExecute(QAbstractButton *)
{
}

// UpdatesRow.h: the Basics tab's "Automatic updates" row: "Check Now" and the automatic-check switch. In a
// build without an update framework the switch shows off and stays disabled, the subtitle says that nothing
// is checked, and "Check Now" explains why. Main thread only.
#pragma once

#include "theme/SettingRow.h"

class SecondaryButton;
class SwitchToggle;
class Updater;

class UpdatesRow : public SettingRow
{
    Q_OBJECT

public:
    explicit UpdatesRow(Updater &updater, QWidget *parent = nullptr);

    static QString subtitleText();

    SecondaryButton *checkNowButton() const { return m_checkNow; }
    SwitchToggle *toggle() const { return m_switch; }

private:
    Updater &m_updater;
    SecondaryButton *m_checkNow;
    SwitchToggle *m_switch;
};

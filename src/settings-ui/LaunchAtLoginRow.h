// LaunchAtLoginRow.h: the Basics tab's "Launch at login" row: its switch shows whether the autostart entry
// is there and a click writes or removes it (a failure shows the alert, and the switch then shows what is
// really there). Linux asks no one to approve the entry, so the row has one state. Main thread only.
#pragma once

#include "theme/SettingRow.h"

class LaunchAtLogin;
class SwitchToggle;

class LaunchAtLoginRow : public SettingRow
{
    Q_OBJECT

public:
    explicit LaunchAtLoginRow(LaunchAtLogin &login, QWidget *parent = nullptr);

    SwitchToggle *toggle() const { return m_switch; }

private:
    void refresh();

    LaunchAtLogin &m_login;
    SwitchToggle *m_switch;
};

// LaunchAtLoginRow.cpp: the switch over the autostart entry.
#include "settings-ui/LaunchAtLoginRow.h"

#include "model/LaunchAtLogin.h"
#include "theme/SwitchToggle.h"
#include "theme/Theme.h"

#include <QSignalBlocker>

LaunchAtLoginRow::LaunchAtLoginRow(LaunchAtLogin &login, QWidget *parent)
    : SettingRow(QStringLiteral("power"), Theme::system(Theme::SystemColor::Green), QStringLiteral("Launch at login"),
          QStringLiteral("Start Zinnet quietly when you log in"), nullptr, parent)
    , m_login(login)
    , m_switch(new SwitchToggle(SwitchToggle::Size::Small))
{
    m_switch->setAccessibleName(QStringLiteral("Launch at login"));
    setTrailing(m_switch);
    connect(m_switch, &SwitchToggle::clicked, this, [this](bool on) {
        m_login.setEnabled(on);
        refresh(); // a failed change leaves the status as it was, so no signal would put the switch back
    });
    connect(&m_login, &LaunchAtLogin::statusChanged, this, &LaunchAtLoginRow::refresh);
    refresh();
}

void LaunchAtLoginRow::refresh()
{
    const LaunchAtLogin::Status status = m_login.status();
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(status == LaunchAtLogin::Status::Enabled || status == LaunchAtLogin::Status::RequiresApproval);
}

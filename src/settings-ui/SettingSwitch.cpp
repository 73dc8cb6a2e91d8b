// SettingSwitch.cpp: writing on a click, following on a change.
#include "settings-ui/SettingSwitch.h"

#include <QSignalBlocker>

SettingSwitch::SettingSwitch(const BoolSetting &binding, const QString &accessibleName, QWidget *parent)
    : SwitchToggle(Size::Small, parent)
    , m_binding(binding)
{
    setAccessibleName(accessibleName);
    refresh();
    // Connected after the first refresh. clicked carries the new state, which is written once.
    connect(this, &SwitchToggle::clicked, this, [this](bool on) { m_binding.write(on); });
    connect(&m_binding.settings, &Settings::changed, this, &SettingSwitch::refresh);
}

void SettingSwitch::refresh()
{
    // The switch's signals are blocked while it follows the store, so this update cannot reach the
    // write in the clicked handler.
    const QSignalBlocker blocker(this);
    setChecked(m_binding.read());
}

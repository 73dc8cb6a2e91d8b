// SettingSwitch.h: the small switch of a settings row bound to one on/off setting: a click writes it once,
// and it follows changes made elsewhere without writing them back. Its accessible name is the row's words.
// Main thread only.
#pragma once

#include "settings-ui/SettingBinding.h"
#include "theme/SwitchToggle.h"

class SettingSwitch : public SwitchToggle
{
    Q_OBJECT

public:
    SettingSwitch(const BoolSetting &binding, const QString &accessibleName, QWidget *parent = nullptr);

private:
    void refresh();

    BoolSetting m_binding;
};

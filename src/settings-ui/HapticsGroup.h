// HapticsGroup.h: the touchpad haptics group at the end of the Moments section, shown only when the
// developer default "hapticsLab" unlocks haptics: how strongly presses tap back (a choice pulses once as a
// sample) and, while that is not Off, whether scroll ticks tap too. Hiding that row keeps its setting.
// Main thread only.
#pragma once

#include "theme/SettingsGroup.h"

class CompactRow;
class Haptics;
class PopUpPicker;
class RowDivider;
class Settings;
class SettingSwitch;

class HapticsGroup : public SettingsGroup
{
    Q_OBJECT

public:
    HapticsGroup(Settings &settings, Haptics &haptics, QWidget *parent = nullptr);

    PopUpPicker *strength() const { return m_strength; }
    CompactRow *scrollRow() const { return m_scrollRow; }
    SettingSwitch *scrollSwitch() const { return m_scrollSwitch; }

private:
    void refresh();

    Settings &m_settings;
    PopUpPicker *m_strength;
    RowDivider *m_divider;
    CompactRow *m_scrollRow;
    SettingSwitch *m_scrollSwitch;
};

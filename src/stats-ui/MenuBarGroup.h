// MenuBarGroup.h: the tray group of the Stats tab: the switch that shows today's clicks beside the tray icon
// ("menuBarCount"), with a live mock of how the icon looks. Main thread only.
#pragma once

#include "stats/StatsSummary.h"

#include "theme/SettingsGroup.h"

class MenuBarCounterPreview;
class Settings;
class SwitchToggle;

class MenuBarGroup : public SettingsGroup
{
    Q_OBJECT

public:
    MenuBarGroup(Settings &settings, QWidget *parent = nullptr);

    MenuBarCounterPreview *preview() const { return m_preview; }
    SwitchToggle *toggle() const { return m_toggle; }
    // Today's count as the tray would show it.
    void setSummary(const StatsSummary &summary);

    static QString title();

private:
    Settings &m_settings;
    MenuBarCounterPreview *m_preview;
    SwitchToggle *m_toggle;
};

// LaunchRow.h: the finish page's "Open Zinnet at login" row. Its switch changes only the tour's choice (the
// autostart entry is written when the tour finishes); its subtitle follows the switch at once. Main thread
// only.
#pragma once

#include "theme/SettingRow.h"

class LaunchAtLogin;
class OnboardingModel;
class SwitchToggle;

class LaunchRow : public SettingRow
{
    Q_OBJECT

public:
    LaunchRow(OnboardingModel &model, LaunchAtLogin &launchAtLogin, QWidget *parent = nullptr);

    SwitchToggle *toggle() const { return m_toggle; }
    // The subtitle for the tour's choice and the entry's state now.
    QString subtitleText() const;

private:
    void refresh();

    OnboardingModel &m_model;
    LaunchAtLogin &m_launchAtLogin;
    SwitchToggle *m_toggle;
};

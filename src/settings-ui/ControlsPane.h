// ControlsPane.h: the Basics tab: one scrolling column of the everyday settings: Sound (the call notice,
// the sound cards, volume, release sound, scroll ticks), Ripples (on or off, size), the pet's group, and
// General (launch at login, input access, updates, seasonal looks, where the tray icon went). Sections of
// other subsystems come from the context's slots. Built afresh each time the tab is chosen; it keeps
// nothing of its own. Main thread only.
#pragma once

#include "settings-ui/PaneScrollArea.h"

struct SettingsContext;
class Settings;
class CallQuietBanner;
class LaunchAtLoginRow;
class PermissionRow;
class DisabledFade;
class RippleSizeSlider;
class SectionTitle;
class SettingRow;
class SoundPicker;
class VolumeRow;

class ControlsPane : public PaneScrollArea
{
    Q_OBJECT

public:
    explicit ControlsPane(const SettingsContext &context, QWidget *parent = nullptr);

    SectionTitle *soundTitle() const { return m_soundTitle; }
    CallQuietBanner *callBanner() const { return m_banner; }
    SoundPicker *soundPicker() const { return m_picker; }
    VolumeRow *volumeRow() const { return m_volume; }
    SettingRow *rippleSizeRow() const { return m_rippleSizeRow; }
    RippleSizeSlider *rippleSize() const { return m_rippleSize; }
    LaunchAtLoginRow *launchAtLoginRow() const { return m_login; }
    PermissionRow *permissionRow() const { return m_permission; }
    // The Ripple size row's opacity now (0.5 while ripples are off).
    double rippleSizeOpacity() const;

private:
    void refresh(bool animated);

    Settings &m_settings;
    SectionTitle *m_soundTitle;
    CallQuietBanner *m_banner = nullptr;
    SoundPicker *m_picker;
    VolumeRow *m_volume;
    SettingRow *m_rippleSizeRow;
    RippleSizeSlider *m_rippleSize;
    DisabledFade *m_rippleSizeFade;
    LaunchAtLoginRow *m_login;
    PermissionRow *m_permission;
};

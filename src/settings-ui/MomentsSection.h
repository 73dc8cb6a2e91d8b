// MomentsSection.h: the Customize tab's Moments section: the extra sounds of a double-click, a long press and
// a drag, each with a way to hear it (the play buttons work whatever the switches say), and the touchpad
// haptics group when haptics are unlocked. Main thread only.
#pragma once

#include <QWidget>

struct SettingsContext;
class HapticsGroup;
class PlayButton;
class SegmentedControl;
class Settings;
class SettingSwitch;
class SettingsGroup;

class MomentsSection : public QWidget
{
    Q_OBJECT

public:
    explicit MomentsSection(const SettingsContext &context, QWidget *parent = nullptr);

    PlayButton *playDouble() const { return m_playDouble; }
    PlayButton *playHold() const { return m_playHold; }
    SettingSwitch *doubleSwitch() const { return m_doubleSwitch; }
    SettingSwitch *holdSwitch() const { return m_holdSwitch; }
    SegmentedControl *drag() const { return m_drag; }
    QWidget *dragRow() const { return m_dragRow; }
    SettingsGroup *group() const { return m_group; }
    // Null unless haptics are unlocked.
    HapticsGroup *haptics() const { return m_haptics; }

    // What the drag picker's tooltip says while a style is chosen.
    static QString dragHelp(int index);

    static constexpr int kSpacing = 10;

private:
    void refresh(bool animated);

    Settings &m_settings;
    PlayButton *m_playDouble;
    PlayButton *m_playHold;
    SettingSwitch *m_doubleSwitch;
    SettingSwitch *m_holdSwitch;
    SegmentedControl *m_drag;
    QWidget *m_dragRow;
    SettingsGroup *m_group;
    HapticsGroup *m_haptics = nullptr;
};

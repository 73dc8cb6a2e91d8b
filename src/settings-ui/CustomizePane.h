// CustomizePane.h: the Customize tab: one scrolling column of the sections that fine-tune the sounds,
// ripples and behaviour, headed by the preset strip. Built afresh each time the tab is chosen. Main thread only.
#pragma once

#include "settings-ui/PaneScrollArea.h"

struct SettingsContext;
class BehaviourSection;
class ClickShortcutsSection;
class MomentsSection;
class PresetStrip;
class PrivacySection;
class ResetRow;
class RippleSection;
class ScrollSection;
class SoundSection;

class CustomizePane : public PaneScrollArea
{
    Q_OBJECT

public:
    explicit CustomizePane(const SettingsContext &context, QWidget *parent = nullptr);

    PresetStrip *presetStrip() const { return m_presets; }
    SoundSection *soundSection() const { return m_sound; }
    ScrollSection *scrollSection() const { return m_scroll; }
    MomentsSection *momentsSection() const { return m_moments; }
    RippleSection *rippleSection() const { return m_ripple; }
    ClickShortcutsSection *clickShortcuts() const { return m_shortcuts; }
    BehaviourSection *behaviourSection() const { return m_behaviour; }
    PrivacySection *privacySection() const { return m_privacy; }
    ResetRow *resetRow() const { return m_reset; }

    // The column's spacing, and the extra room above the sections after the strip.
    static constexpr int kSpacing = 10;
    static constexpr int kSoundGap = 12;
    static constexpr int kSectionGap = 16;
    static constexpr int kResetGap = 14;

private:
    PresetStrip *m_presets;
    SoundSection *m_sound;
    ScrollSection *m_scroll;
    MomentsSection *m_moments;
    RippleSection *m_ripple;
    ClickShortcutsSection *m_shortcuts = nullptr;
    BehaviourSection *m_behaviour;
    PrivacySection *m_privacy;
    ResetRow *m_reset;
};

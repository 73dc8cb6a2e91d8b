// SoundSection.h: the Customize tab's finer sound settings: the right button's own sound, tone, variation,
// stereo and hover previews, then the levels of presses, releases and scroll ticks under the main volume.
// Each slider plays a short preview when let go; the release and scroll rows rest, dimmed, while release
// sounds or scroll ticks are switched off. The user's own sounds close the section. Main thread only.
#pragma once

#include <QWidget>

struct SettingsContext;
class AppModel;
class CompactRow;
class DisabledFade;
class LabeledSlider;
class PercentSlider;
class QVBoxLayout;
class RightSoundPicker;
class SegmentedControl;
class SettingSwitch;

class SoundSection : public QWidget
{
    Q_OBJECT

public:
    explicit SoundSection(const SettingsContext &context, QWidget *parent = nullptr);

    RightSoundPicker *rightPicker() const { return m_right; }
    LabeledSlider *tone() const { return m_tone; }
    PercentSlider *variation() const { return m_variation; }
    SegmentedControl *stereo() const { return m_stereo; }
    SettingSwitch *hoverPreview() const { return m_hover; }
    PercentSlider *pressLevel() const { return m_press; }
    PercentSlider *releaseLevel() const { return m_release; }
    PercentSlider *scrollLevel() const { return m_scroll; }
    CompactRow *releaseRow() const { return m_releaseRow; }
    CompactRow *scrollRow() const { return m_scrollRow; }
    // The opacity the release and scroll rows are drawn at now (0.5 while their sounds are off).
    double releaseRowOpacity() const;
    double scrollRowOpacity() const;

    // The section's stack, for the groups that close it.
    QVBoxLayout *column() const { return m_column; }

    static constexpr int kSpacing = 10;
    static constexpr int kStereoWidth = 190;

private:
    void refresh(bool animated);

    AppModel &m_model;
    QVBoxLayout *m_column;
    RightSoundPicker *m_right;
    LabeledSlider *m_tone;
    PercentSlider *m_variation;
    SegmentedControl *m_stereo;
    SettingSwitch *m_hover;
    PercentSlider *m_press;
    PercentSlider *m_release;
    PercentSlider *m_scroll;
    CompactRow *m_releaseRow;
    CompactRow *m_scrollRow;
    DisabledFade *m_releaseFade;
    DisabledFade *m_scrollFade;
};

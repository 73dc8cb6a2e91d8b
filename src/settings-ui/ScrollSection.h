// ScrollSection.h: the Customize tab's Scroll section: nine scroll sounds as chips (rest on one to hear it,
// press it to choose it and hear it), how many notches make a tick, how much touchpad scrolling makes a
// notch, and whether ticks rise with speed. While scroll ticks are switched off the group rests at half
// opacity and takes no input, and a note under it offers to switch them back on. Main thread only.
#pragma once

#include <QWidget>

#include <vector>

struct SettingsContext;
class AppModel;
class DisabledFade;
class OffNote;
class PlayButton;
class ScrollStyleChip;
class SectionTitle;
class SegmentedControl;
class SettingSwitch;
class SettingsGroup;
class ThemeSlider;

class ScrollSection : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollSection(const SettingsContext &context, QWidget *parent = nullptr);

    SectionTitle *title() const { return m_title; }
    const std::vector<ScrollStyleChip *> &chips() const { return m_chips; }
    SegmentedControl *density() const { return m_density; }
    ThemeSlider *touchpad() const { return m_touchpad; }
    PlayButton *playFeel() const { return m_playFeel; }
    SettingSwitch *speedPitch() const { return m_speedPitch; }
    SettingsGroup *group() const { return m_group; }
    OffNote *offNote() const { return m_note; }
    // The opacity the group is drawn at now (0.5 while scroll ticks are off).
    double groupOpacity() const;

    // The touchpad slider's spoken value: the points truncated to a whole number.
    static QString pointsWords(double points);
    // Where the touchpad slider stops: the nearest ten from 30 to 150.
    static double touchpadStop(double points);

    static constexpr int kSpacing = 10;
    static constexpr int kColumns = 3;
    static constexpr int kChipSpacing = 6;
    static constexpr int kGridPadding = 8;
    static constexpr int kTouchpadWidth = 96;

private:
    void refresh(bool animated);

    AppModel &m_model;
    SectionTitle *m_title;
    std::vector<ScrollStyleChip *> m_chips;
    SegmentedControl *m_density;
    ThemeSlider *m_touchpad;
    PlayButton *m_playFeel;
    SettingSwitch *m_speedPitch;
    SettingsGroup *m_group;
    DisabledFade *m_fade;
    OffNote *m_note;
};

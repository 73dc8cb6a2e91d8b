// RippleSection.h: the Customize tab's Ripple section: the ripple's style, size, line weight, opacity,
// speed and release echo, then the colours of the left, right and other buttons. While ripples are switched
// off both groups rest at half opacity and take no input, and a note under them offers to switch ripples
// back on. Every control writes its setting at once; the try-it pad shows the result. Main thread only.
#pragma once

#include <QWidget>

class ColorRow;
class DisabledFade;
class OffNote;
class PercentSlider;
class RippleSizeSlider;
class SegmentedControl;
class Settings;
class SettingSwitch;
class SettingsGroup;

class RippleSection : public QWidget
{
    Q_OBJECT

public:
    explicit RippleSection(Settings &settings, QWidget *parent = nullptr);

    SegmentedControl *style() const { return m_style; }
    RippleSizeSlider *size() const { return m_size; }
    SegmentedControl *thickness() const { return m_thickness; }
    PercentSlider *opacity() const { return m_opacity; }
    SegmentedControl *speed() const { return m_speed; }
    SettingSwitch *echo() const { return m_echo; }
    ColorRow *leftColor() const { return m_left; }
    ColorRow *rightColor() const { return m_right; }
    ColorRow *otherColor() const { return m_other; }
    SettingsGroup *lookGroup() const { return m_lookGroup; }
    SettingsGroup *colourGroup() const { return m_colourGroup; }
    OffNote *offNote() const { return m_note; }
    // The opacity both groups are drawn at now (0.5 while ripples are off).
    double groupOpacity() const;

    static constexpr int kSpacing = 10;
    static constexpr int kPickerWidth = 236;
    static constexpr double kLowestOpacity = 0.3;

private:
    void refresh(bool animated);

    Settings &m_settings;
    SegmentedControl *m_style;
    RippleSizeSlider *m_size;
    SegmentedControl *m_thickness;
    PercentSlider *m_opacity;
    SegmentedControl *m_speed;
    SettingSwitch *m_echo;
    ColorRow *m_left;
    ColorRow *m_right;
    ColorRow *m_other;
    SettingsGroup *m_lookGroup;
    SettingsGroup *m_colourGroup;
    DisabledFade *m_lookFade;
    DisabledFade *m_colourFade;
    OffNote *m_note;
};

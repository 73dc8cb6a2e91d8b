// VolumeRow.h: the Basics tab's master volume: a speaker tile, a 140-point slider between a quiet and a
// loud speaker, and the percentage (32 wide). Each move writes "volume"; letting go plays one preview click
// at the new level, unless Zinnet is listening with release sounds on, when the user's own release at the
// end of the drag already sounds at it. Main thread only.
#pragma once

#include "theme/SettingRow.h"

class AppModel;
class TextLabel;
class ThemeSlider;

class VolumeRow : public SettingRow
{
    Q_OBJECT

public:
    explicit VolumeRow(AppModel &model, QWidget *parent = nullptr);

    ThemeSlider *slider() const { return m_slider; }
    TextLabel *percentage() const { return m_percentage; }

    // Whether letting go should play a preview in this state.
    static bool previewsOnRelease(const AppModel &model);

    static constexpr int kTrackWidth = 140;
    static constexpr int kValueWidth = 32;

private:
    void refresh();

    AppModel &m_model;
    ThemeSlider *m_slider;
    TextLabel *m_percentage;
};

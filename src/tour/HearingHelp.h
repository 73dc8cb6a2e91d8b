// HearingHelp.h: the small help block the try-it page opens under "Can't hear anything?": the master switch,
// the program's own volume, and which output the computer plays through with advice on its volume or mute,
// plus a way to the desktop's sound settings. The output row shows a snapshot taken when the block is built
// and again each time it is shown, never followed afterwards. 300 wide. Main thread only.
#pragma once

#include "platform/AudioOutput.h"

#include <QWidget>

#include <functional>
#include <optional>

class IconTile;
class Settings;
class SecondaryButton;
class SwitchToggle;
class TextLabel;
class ThemeSlider;

class HearingHelp : public QWidget
{
    Q_OBJECT

public:
    using OutputSource = std::function<std::optional<AudioOutput::Info>()>;

    // `output` is the snapshot the creator took; `source` is asked again each time the block is shown
    // (AudioOutput::current when none is given).
    HearingHelp(Settings &settings, std::optional<AudioOutput::Info> output, OutputSource source = {},
        QWidget *parent = nullptr);

    static constexpr int kWidth = 300;

    // The output row's two lines for a snapshot, and whether the detail warns (muted).
    static QString outputTitle(const std::optional<AudioOutput::Info> &output);
    static QString outputDetail(const std::optional<AudioOutput::Info> &output);
    // A volume as the block shows it: the single-precision value × 100, halves away from zero.
    static int wholePercent(float volume);

    SwitchToggle *enabledSwitch() const { return m_switch; }
    TextLabel *enabledText() const { return m_enabledText; }
    ThemeSlider *volumeSlider() const { return m_slider; }
    TextLabel *volumeText() const { return m_volumeText; }
    IconTile *outputTile() const { return m_outputTile; }
    TextLabel *outputTitleText() const { return m_outputTitle; }
    TextLabel *outputDetailText() const { return m_outputDetail; }
    SecondaryButton *soundSettingsButton() const { return m_soundSettings; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshSettings();
    void showOutput(const std::optional<AudioOutput::Info> &output);

    Settings &m_settings;
    OutputSource m_source;
    SwitchToggle *m_switch;
    TextLabel *m_enabledText;
    ThemeSlider *m_slider;
    TextLabel *m_volumeText;
    IconTile *m_outputTile;
    TextLabel *m_outputTitle;
    TextLabel *m_outputDetail;
    SecondaryButton *m_soundSettings = nullptr;
};

// HearingHelp.cpp: the help block's rows and the advice for an output.
#include "tour/HearingHelp.h"

#include "model/Settings.h"
#include "platform/Permissions.h"
#include "settings-ui/PercentSlider.h"
#include "theme/IconTile.h"
#include "theme/SecondaryButton.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// kPadding is applied on all four sides of the block.
constexpr int kPadding = 16;
constexpr int kSpacing = 12;
constexpr int kRowSpacing = 10;
// The percent label has a fixed width so the slider keeps its length whatever the label shows.
constexpr int kPercentWidth = 34;

// A tile keeps its size whatever room its row has.
IconTile *fixed(IconTile *tile)
{
    // The size is taken once, from the tile's first hint; a later symbol or colour change
    // (showOutput does both on the output tile) leaves it as it is.
    tile->setFixedSize(tile->sizeHint());
    return tile;
}

} // namespace

// An empty source falls back to AudioOutput::current; the constructor shows `output` and does not
// call the source.
HearingHelp::HearingHelp(Settings &settings, std::optional<AudioOutput::Info> output, OutputSource source,
    QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_source(source ? std::move(source) : OutputSource(&AudioOutput::current))
    , m_switch(new SwitchToggle(SwitchToggle::Size::Small, this))
    , m_enabledText(new TextLabel(QString(), Theme::font(12), Theme::primary(), TextLabel::Lines::One, this))
    , m_slider(new ThemeSlider(0, 1, 150, this))
    , m_volumeText(new TextLabel(QString(), Theme::font(11, QFont::Medium), Theme::text(Theme::TextRole::Secondary),
          TextLabel::Lines::One, this))
    , m_outputTile(new IconTile(QStringLiteral("hifispeaker.fill"), Theme::system(Theme::SystemColor::Gray), this))
    , m_outputTitle(new TextLabel(QString(), Theme::font(12), Theme::primary(), TextLabel::Lines::Wrap, this))
    , m_outputDetail(new TextLabel(
          QString(), Theme::font(11), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap, this))
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    column->addWidget(new TextLabel(QStringLiteral("Can't hear anything?"), Theme::font(13, QFont::DemiBold),
        Theme::primary(), TextLabel::Lines::One, this));

    auto *switchRow = new QHBoxLayout;
    switchRow->setSpacing(kRowSpacing);
    switchRow->addWidget(fixed(new IconTile(QStringLiteral("power"), Theme::green(), this)));
    switchRow->addWidget(m_enabledText, 1);
    switchRow->addWidget(m_switch);
    // The switch carries no text of its own, so it gets an accessible name.
    m_switch->setAccessibleName(QStringLiteral("Zinnet"));
    column->addLayout(switchRow);

    auto *volumeRow = new QHBoxLayout;
    volumeRow->setSpacing(kRowSpacing);
    volumeRow->addWidget(
        fixed(new IconTile(QStringLiteral("speaker.wave.2.fill"), Theme::system(Theme::SystemColor::Pink), this)));
    volumeRow->addWidget(m_slider, 1);
    m_slider->setAccessibleName(QStringLiteral("Zinnet volume"));
    m_slider->valueText = [](double v) { return PercentSlider::percentWords(v); };
    m_volumeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_volumeText->setFixedWidth(kPercentWidth);
    volumeRow->addWidget(m_volumeText);
    column->addLayout(volumeRow);

    auto *outputRow = new QHBoxLayout;
    outputRow->setSpacing(kRowSpacing);
    // AlignTop keeps the tile beside the title when the detail wraps onto further lines.
    outputRow->addWidget(fixed(m_outputTile), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_outputTitle);
    lines->addWidget(m_outputDetail);
    outputRow->addLayout(lines, 1);
    column->addLayout(outputRow);

    // Where the platform cannot open its sound settings, no button is built and
    // soundSettingsButton() returns nullptr.
    if (Permissions::canOpenSoundSettings()) {
        m_soundSettings = new SecondaryButton(QStringLiteral("Sound Settings…"), this);
        auto *buttonRow = new QHBoxLayout;
        buttonRow->addStretch(1);
        buttonRow->addWidget(m_soundSettings);
        column->addLayout(buttonRow);
        connect(m_soundSettings, &SecondaryButton::clicked, this, [] { Permissions::openSoundSettings(); });
    }

    // The switch and the slider only write to Settings; the labels and the controls are redrawn
    // from Settings::changed through refreshSettings, so the block shows what Settings holds.
    connect(m_switch, &SwitchToggle::clicked, this, [this](bool on) { m_settings.setEnabled(on); });
    connect(m_slider, &ThemeSlider::moved, this, [this](double v) { m_settings.setVolume(v); });
    connect(&m_settings, &Settings::changed, this, &HearingHelp::refreshSettings);
    // One call fills the switch, text and slider before any change arrives.
    refreshSettings();
    showOutput(output);
}

int HearingHelp::wholePercent(float volume)
{
    // The float is widened to double and rounded with lround, halves away from zero: 0.125f gives
    // 12.5, then 13.
    return int(std::lround(double(volume) * 100));
}

QString HearingHelp::outputTitle(const std::optional<AudioOutput::Info> &output)
{
    // With a snapshot the device's name is appended; without one the title stays generic.
    return output ? QStringLiteral("Your computer plays through ") + output->name
                  : QStringLiteral("Your computer's sound output");
}

QString HearingHelp::outputDetail(const std::optional<AudioOutput::Info> &output)
{
    // The checks run in order: no snapshot, then muted (which wins over any volume), then an
    // unknown volume, then the percentage.
    if (!output)
        return QStringLiteral("Check the volume keys or the sound settings.");
    if (output->isMuted)
        return QStringLiteral("It's muted. Press a volume key or open the sound settings.");
    // The volume is optional; a device without one gets advice to use its own control.
    if (!output->volume)
        return QStringLiteral("Use that device's own volume control.");
    const int v = wholePercent(*output->volume);
    // At 10 % or more the volume is taken as loud enough: 0.125f gives 13 and the headphones line,
    // while 0.04f gives 4 and the advice to turn it up.
    if (v >= 10)
        return QStringLiteral("Volume %1%. Headphones? Check they're connected.").arg(v);
    return QStringLiteral("Volume is at %1%: turn it up with the volume keys.").arg(v);
}

void HearingHelp::refreshSettings()
{
    const bool on = m_settings.isEnabled();
    m_enabledText->setText(on ? QStringLiteral("Zinnet is on") : QStringLiteral("Zinnet is off"));
    {
        // The blocker silences the switch while it is set from Settings, so no signal from this
        // change can reach setEnabled.
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(on);
    }
    m_slider->setDoubleValue(m_settings.volume());
    m_volumeText->setText(PercentSlider::percentText(m_settings.volume()));
}

void HearingHelp::showOutput(const std::optional<AudioOutput::Info> &output)
{
    // No snapshot counts as not muted: grey speaker and secondary text.
    const bool muted = output && output->isMuted;
    m_outputTile->setSymbol(muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("hifispeaker.fill"));
    m_outputTile->setColor(muted ? Theme::orange() : Theme::system(Theme::SystemColor::Gray));
    m_outputTitle->setText(outputTitle(output));
    m_outputDetail->setText(outputDetail(output));
    // Only a muted output turns the detail orange, matching the tile.
    m_outputDetail->setColor(muted ? Theme::orange() : Theme::text(Theme::TextRole::Secondary));
}

void HearingHelp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows started by the program take a new snapshot; spontaneous ones from the window
    // system, such as restoring the window, keep the old one. The first show also replaces the
    // constructor's snapshot.
    if (!event->spontaneous())
        showOutput(m_source());
}

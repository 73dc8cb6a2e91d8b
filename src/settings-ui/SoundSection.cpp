// SoundSection.cpp: the two groups, their let-go previews, and the rows that follow the Basics switches.
#include "settings-ui/SoundSection.h"

#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/BringYourOwn.h"
#include "settings-ui/LabeledSlider.h"
#include "settings-ui/PercentSlider.h"
#include "settings-ui/RightSoundPicker.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "theme/CompactRow.h"
#include "theme/DisabledFade.h"
#include "theme/GroupHeader.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/SettingsGroup.h"

#include <QVBoxLayout>

#include <array>

namespace {

// The order matches the segmented control's labels, so a segment index and its mode share a
// position.
constexpr std::array<StereoMode, 3> kStereoModes {StereoMode::Off, StereoMode::Subtle, StereoMode::Wide};

// A mode not in the list falls back to index 1, the middle segment.
int stereoIndex(StereoMode mode)
{
    for (int i = 0; i < int(kStereoModes.size()); ++i)
        if (kStereoModes[size_t(i)] == mode)
            return i;
    return 1;
}

// Compact rows separated by hairlines that line up with their titles.
SettingsGroup *compactGroup(QWidget *header, std::initializer_list<QWidget *> rows)
{
    auto *group = new SettingsGroup(header);
    bool first = true;
    for (QWidget *row : rows) {
        if (!first)
            group->addDivider(RowDivider::kCompactRowInset);
        group->addRow(row);
        first = false;
    }
    return group;
}

} // namespace

SoundSection::SoundSection(const SettingsContext &context, QWidget *parent)
    : QWidget(parent)
    , m_model(context.model)
{
    AppModel &model = context.model;
    Settings &settings = model.settings();

    // The stack is kept as a member so column() can hand it out for the groups that close the
    // section.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kSpacing);
    m_column->addWidget(new SectionTitle(QStringLiteral("Sound"), QStringLiteral("Let go of a slider to hear it")));

    m_right = new RightSoundPicker(model, context.customSounds);
    // Tone runs from −1 to 1 between the two end labels.
    m_tone = new LabeledSlider({settings, &Settings::tone, &Settings::setTone}, -1, 1, QStringLiteral("Deeper"),
        QStringLiteral("Brighter"), true, QStringLiteral("Tone"));
    // Each preview lambda captures the model by reference; it lives in the context, outside this
    // section.
    m_tone->onRelease = [&model] { model.previewClick(std::nullopt, false); };
    m_variation = new PercentSlider({settings, &Settings::variation, &Settings::setVariation}, QStringLiteral("Variation"));
    m_variation->onRelease = [&model] { model.previewVariation(); };
    m_stereo = new SegmentedControl({QStringLiteral("Off"), QStringLiteral("Subtle"), QStringLiteral("Wide")});
    m_stereo->setFixedWidth(kStereoWidth);
    m_stereo->setAccessibleName(QStringLiteral("Stereo"));
    // The settings object is the connection's context, so the link ends if Settings is destroyed
    // first.
    connect(m_stereo, &SegmentedControl::activated, &settings,
        [&settings](int index) { settings.setStereo(kStereoModes[size_t(index)]); });
    m_hover = new SettingSwitch(
        {settings, &Settings::hoverPreview, &Settings::setHoverPreview}, QStringLiteral("Preview on hover"));
    m_column->addWidget(compactGroup(nullptr,
        {new CompactRow(QStringLiteral("Right click"), QStringLiteral("A different sound for the other button"), m_right),
            new CompactRow(QStringLiteral("Tone"), QString(), m_tone),
            new CompactRow(
                QStringLiteral("Variation"), QStringLiteral("How much each click differs from the last"), m_variation),
            new CompactRow(
                QStringLiteral("Stereo"), QStringLiteral("Sounds follow the pointer across your screens"), m_stereo),
            new CompactRow(
                QStringLiteral("Preview on hover"), QStringLiteral("Rest the pointer on a sound to hear it"), m_hover)}));

    // The press preview plays the current sound directly and is skipped while no playPress handler
    // is set.
    m_press = new PercentSlider({settings, &Settings::pressLevel, &Settings::setPressLevel}, QStringLiteral("Press level"));
    m_press->onRelease = [&model] {
        if (model.playPress)
            model.playPress(model.settings().sound());
    };
    m_release = new PercentSlider(
        {settings, &Settings::releaseLevel, &Settings::setReleaseLevel}, QStringLiteral("Release level"));
    m_release->onRelease = [&model] { model.previewClick(std::nullopt, true); };
    m_scroll = new PercentSlider({settings, &Settings::scrollLevel, &Settings::setScrollLevel}, QStringLiteral("Scroll level"));
    m_scroll->onRelease = [&model] { model.previewTicks(); };
    m_releaseRow = new CompactRow(QStringLiteral("Release"), QString(), m_release);
    m_scrollRow = new CompactRow(QStringLiteral("Scroll"), QString(), m_scroll);
    // Only the release and scroll rows get fades; refresh dims them from the settings.
    m_releaseFade = new DisabledFade(m_releaseRow);
    m_scrollFade = new DisabledFade(m_scrollRow);
    m_column->addWidget(compactGroup(new GroupHeader(QStringLiteral("Levels"), QStringLiteral("Under the main volume")),
        {new CompactRow(QStringLiteral("Press"), QString(), m_press), m_releaseRow, m_scrollRow}));

    // Without a CustomSounds object the section simply ends at the Levels group.
    if (context.customSounds)
        m_column->addWidget(new BringYourOwn(model, *context.customSounds));

    // Every settings change re-syncs the segmented control and both fades with animation.
    connect(&settings, &Settings::changed, this, [this] { refresh(true); });
    // Initial state is set without animation so nothing moves when the section first appears.
    refresh(false);
}

double SoundSection::releaseRowOpacity() const
{
    return m_releaseFade->opacity();
}

double SoundSection::scrollRowOpacity() const
{
    return m_scrollFade->opacity();
}

// Stereo's segment is set from settings, not only from clicks, so a change made elsewhere shows
// here too.
void SoundSection::refresh(bool animated)
{
    const Settings &settings = m_model.settings();
    m_stereo->setCurrentIndex(stereoIndex(settings.stereo()), animated);
    m_releaseFade->setEnabled(settings.releaseSoundsEnabled(), animated);
    m_scrollFade->setEnabled(settings.scrollTicksEnabled(), animated);
}

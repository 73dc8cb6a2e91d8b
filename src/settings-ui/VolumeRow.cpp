// VolumeRow.cpp: the volume's controls and its let-go preview.
#include "settings-ui/VolumeRow.h"

#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/PercentSlider.h"
#include "theme/AccessibleRole.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"

#include <QHBoxLayout>

namespace {

// Builds the Basics volume row: a slider from 0 to 1 between a quiet and a loud speaker symbol,
// followed by a fixed-width, right-aligned percentage. Each slider move writes the volume to the
// settings, and their changed signal updates the slider and percentage through refresh. Releasing
// the slider may play a preview click at the stored level. volumeControls only assembles these
// widgets into one box, which the row then takes as its trailing part.
QWidget *volumeControls(ThemeSlider *slider, TextLabel *percentage)
{
    auto *box = new QWidget;
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SymbolImage(QStringLiteral("speaker.fill"), 10, secondary), 0, Qt::AlignVCenter);
    row->addWidget(slider, 0, Qt::AlignVCenter);
    row->addWidget(new SymbolImage(QStringLiteral("speaker.wave.3.fill"), 10, secondary), 0, Qt::AlignVCenter);
    row->addWidget(percentage, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

bool VolumeRow::previewsOnRelease(const AppModel &model)
{
    // The preview is skipped only while listening with release sounds on; when paused or lacking
    // access, letting go always plays one.
    return !(model.status() == AppModel::Status::Listening && model.settings().releaseSoundsEnabled());
}

VolumeRow::VolumeRow(AppModel &model, QWidget *parent)
    : SettingRow(QStringLiteral("speaker.wave.2.fill"), Theme::system(Theme::SystemColor::Pink), QStringLiteral("Volume"),
          QString(), nullptr, parent)
    , m_model(model)
    , m_slider(new ThemeSlider(0, 1, kTrackWidth))
    , m_percentage(new TextLabel(QString(), Theme::font(11, QFont::Medium), Theme::text(Theme::TextRole::Secondary)))
{
    m_percentage->setFixedWidth(kValueWidth);
    m_percentage->setTabularDigits(true); // the number keeps its place as it changes
    m_percentage->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Hidden from assistive technology because the slider already speaks its value in words
    // through valueText.
    AccessibleRole::setHidden(m_percentage, true);
    m_slider->setAccessibleName(QStringLiteral("Volume"));
    m_slider->valueText = [](double v) { return PercentSlider::percentWords(v); };
    setTrailing(volumeControls(m_slider, m_percentage));

    Settings &settings = m_model.settings();
    // The lambda holds a reference to the model's settings, so the model must outlive this row.
    connect(m_slider, &ThemeSlider::moved, this, [&settings](double v) { settings.setVolume(v); });
    connect(m_slider, &ThemeSlider::letGo, this, [this] {
        if (previewsOnRelease(m_model))
            m_model.previewClick(std::nullopt, false);
    });
    connect(&settings, &Settings::changed, this, &VolumeRow::refresh);
    refresh();
}

void VolumeRow::refresh()
{
    const double v = m_model.settings().volume();
    // This also runs after the row's own writes, so the slider shows the value the settings
    // actually stored.
    m_slider->setDoubleValue(v);
    m_percentage->setText(PercentSlider::percentText(v));
}

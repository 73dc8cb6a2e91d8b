// ScrollSection.cpp: the chip grid with its hover and press previews, and the rows under it.
#include "settings-ui/ScrollSection.h"

#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/HoverPreviewFilter.h"
#include "settings-ui/HoverPreviewer.h"
#include "settings-ui/OffNote.h"
#include "settings-ui/ScrollStyleChip.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "theme/CompactRow.h"
#include "theme/DisabledFade.h"
#include "theme/PlayButton.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/SettingsGroup.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFewestPoints = 30;
constexpr double kMostPoints = 150;
constexpr double kPointsStep = 10;

// Rerun on every refresh, so toggling hoverPreview updates the title's words without rebuilding
// the section.
QString titleDetail(const Settings &settings)
{
    return settings.hoverPreview() ? QStringLiteral("Rest on a style to hear it") : QStringLiteral("Pick a style to hear it");
}

// A fixed size policy keeps the word at its natural width beside the touchpad slider.
TextLabel *endWord(const QString &text)
{
    auto *label = new TextLabel(text, Theme::font(10.5), Theme::text(Theme::TextRole::Secondary));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// A row's trailing controls side by side.
QWidget *controls(int spacing, std::initializer_list<QWidget *> widgets)
{
    // Zero margins keep the trailing controls flush with the edges of their row.
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *w : widgets)
        row->addWidget(w, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

QString ScrollSection::pointsWords(double points)
{
    // Truncates toward zero, unlike the ripple slider, which rounds: 79.9 gives "79 points". Once
    // touchpadStop has settled the knob on a ten, truncating and rounding give the same number.
    return QString::number(static_cast<long long>(std::trunc(points))) + QStringLiteral(" points");
}

double ScrollSection::touchpadStop(double points)
{
    // Rounds to the nearest ten, then clamps to the range. For example, 84 becomes 8.4, then 8,
    // then 80, while 85 becomes 8.5, then 9, then 90. Also, 12 rounds to 10 and is clamped up to
    // 30, and 171 rounds to 170 and is clamped down to 150.
    return std::clamp(std::round(points / kPointsStep) * kPointsStep, kFewestPoints, kMostPoints);
}

ScrollSection::ScrollSection(const SettingsContext &context, QWidget *parent)
    : QWidget(parent)
    , m_model(context.model)
{
    // The lambdas below capture this reference, so they reach the model given by the context, not
    // a local copy.
    AppModel &model = context.model;
    Settings &settings = model.settings();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    m_title = new SectionTitle(QStringLiteral("Scroll"), titleDetail(settings));
    column->addWidget(m_title);

    auto *grid = new QWidget;
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(kGridPadding, kGridPadding, kGridPadding, kGridPadding);
    cells->setHorizontalSpacing(kChipSpacing);
    cells->setVerticalSpacing(kChipSpacing);
    // Equal stretch with a small minimum width lets every column shrink alike. Together with the
    // chips' Ignored horizontal policy, this gives each chip an equal share of its row.
    for (int c = 0; c < kColumns; ++c) {
        cells->setColumnStretch(c, 1);
        cells->setColumnMinimumWidth(c, 10);
    }
    // Guarded by QPointer, so the click lambda sees null if the previewer is gone. It may also be
    // null from the start, because the context's slot defaults to null.
    QPointer<HoverPreviewer> previewer = context.hoverPreviewer;
    int index = 0;
    // Chips are placed row by row: with 3 columns, the fifth sound (index 4) lands in row 1,
    // column 1.
    for (const ScrollSound &sound : ScrollSound::all()) {
        auto *chip = new ScrollStyleChip(sound);
        // The same key goes to the click handler and the hover filter, so the previewer can match
        // a press with its chip's hover sample.
        const QString key = QStringLiteral("scroll-") + sound.id();
        connect(chip, &ScrollStyleChip::clicked, this, [&model, previewer, key, sound] {
            // The chip sounds by itself: no hover sample on top of it, now or for the rest of this visit.
            if (previewer)
                previewer->played(key);
            model.settings().setScrollSound(sound);
            model.previewScroll(sound, false);
        });
        HoverPreviewFilter::attach(chip, previewer, key, [&model, sound] { model.previewScroll(sound, true); });
        cells->addWidget(chip, index / kColumns, index % kColumns);
        m_chips.push_back(chip);
        ++index;
    }

    m_density = new SegmentedControl({QStringLiteral("Every notch"), QStringLiteral("Every 2nd"), QStringLiteral("Every 3rd")});
    // At its ideal size where the row has room; narrower segments rather than a column wider than its pane.
    m_density->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_density->setAccessibleName(QStringLiteral("Density"));
    // Segment index 0 to 2 maps to scrollEvery 1 to 3. refresh maps it back by subtracting one.
    connect(m_density, &SegmentedControl::activated, this, [&model](int index) {
        model.settings().setScrollEvery(index + 1);
        model.previewScrollFeel();
    });

    m_touchpad = new ThemeSlider(kFewestPoints, kMostPoints, kTouchpadWidth);
    // Steps are given in slider units, kPointsStep times kStepsPerUnit, so an arrow press moves 10
    // points and a page step moves 30.
    m_touchpad->setSingleStep(int(kPointsStep * ThemeSlider::kStepsPerUnit));
    m_touchpad->setPageStep(int(3 * kPointsStep * ThemeSlider::kStepsPerUnit));
    m_touchpad->setAccessibleName(QStringLiteral("Touchpad scrolling per tick"));
    m_touchpad->valueText = [](double v) { return pointsWords(v); };
    connect(m_touchpad, &ThemeSlider::moved, this, [this, &settings](double v) {
        // The knob rests only on the tens; a move within the same ten writes nothing.
        const double stop = touchpadStop(v);
        // The knob is snapped even when the setting does not change, because refresh only runs on
        // a change and would not move it back.
        m_touchpad->setDoubleValue(stop);
        if (stop != settings.trackpadPoints())
            settings.setTrackpadPoints(stop);
    });

    m_playFeel = new PlayButton(QStringLiteral("Play a fast scroll"));
    connect(m_playFeel, &PlayButton::clicked, this, [&model] { model.previewScrollFeel(); });
    m_speedPitch = new SettingSwitch(
        {settings, &Settings::scrollSpeedPitch, &Settings::setScrollSpeedPitch}, QStringLiteral("Speed pitch"));

    m_group = new SettingsGroup;
    m_group->addRow(grid);
    m_group->addDivider(RowDivider::kCompactRowInset);
    m_group->addRow(new CompactRow(QStringLiteral("Density"), QString(), m_density));
    m_group->addDivider(RowDivider::kCompactRowInset);
    m_group->addRow(new CompactRow(QStringLiteral("Touchpad"),
        QStringLiteral("Scrolling per tick on a touchpad or a smooth-scrolling mouse"),
        controls(8, {endWord(QStringLiteral("More")), m_touchpad, endWord(QStringLiteral("Fewer"))})));
    m_group->addDivider(RowDivider::kCompactRowInset);
    m_group->addRow(new CompactRow(QStringLiteral("Speed pitch"), QStringLiteral("Ticks rise a little as you scroll faster"),
        controls(10, {m_playFeel, m_speedPitch})));
    column->addWidget(m_group);

    // The note's action switches ticks on. The resulting changed signal then hides the note and
    // restores the group through refresh.
    m_note = new OffNote(QStringLiteral("Scroll ticks are off."), [&settings] { settings.setScrollTicksEnabled(true); });
    column->addWidget(m_note);

    m_fade = new DisabledFade(m_group);
    // Changes that arrive later animate, while the first refresh below places everything at once.
    connect(&settings, &Settings::changed, this, [this] { refresh(true); });
    refresh(false);
}

double ScrollSection::groupOpacity() const
{
    return m_fade->opacity();
}

void ScrollSection::refresh(bool animated)
{
    const Settings &settings = m_model.settings();
    m_title->setDetail(titleDetail(settings));
    for (ScrollStyleChip *chip : m_chips)
        chip->setSelected(chip->sound() == settings.scrollSound());
    // The clamp keeps any stored value within the three segments: 0 shows the first segment and 5
    // shows the third.
    m_density->setCurrentIndex(std::clamp(settings.scrollEvery(), 1, 3) - 1, animated);
    m_touchpad->setDoubleValue(settings.trackpadPoints());
    // The fade and the note both follow scrollTicksEnabled, so the dimmed group and the note
    // always appear together.
    m_fade->setEnabled(settings.scrollTicksEnabled(), animated);
    m_note->setVisible(!settings.scrollTicksEnabled());
}

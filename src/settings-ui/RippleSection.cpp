// RippleSection.cpp: the two groups, the pickers' options and the note.
#include "settings-ui/RippleSection.h"

#include "model/Settings.h"
#include "settings-ui/ColorRow.h"
#include "settings-ui/OffNote.h"
#include "settings-ui/PercentSlider.h"
#include "settings-ui/RippleSizeSlider.h"
#include "settings-ui/SettingSwitch.h"
#include "theme/CompactRow.h"
#include "theme/DisabledFade.h"
#include "theme/GroupHeader.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/SettingsGroup.h"

#include <QVBoxLayout>

namespace {

// A segmented picker of a setting's cases in their order, as wide as the section's pickers.
SegmentedControl *picker(const QString &name, const QStringList &titles)
{
    auto *control = new SegmentedControl(titles);
    control->setFixedWidth(RippleSection::kPickerWidth);
    control->setAccessibleName(name);
    return control;
}

void addRows(SettingsGroup *group, std::initializer_list<QWidget *> rows)
{
    // Dividers go only between rows: three rows get two dividers, and one row gets none.
    bool first = true;
    for (QWidget *row : rows) {
        if (!first)
            group->addDivider(RowDivider::kCompactRowInset);
        group->addRow(row);
        first = false;
    }
}

} // namespace

RippleSection::RippleSection(Settings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(new SectionTitle(QStringLiteral("Ripple"), QStringLiteral("Previewed on the pad")));

    m_style = picker(QStringLiteral("Style"),
        {QStringLiteral("Ring"), QStringLiteral("Double"), QStringLiteral("Glow"), QStringLiteral("Dot")});
    // Segments 1 and 2 get longer spoken names than their short titles.
    m_style->setSegmentAccessibleName(1, QStringLiteral("Double ring"));
    m_style->setSegmentAccessibleName(2, QStringLiteral("Soft glow"));
    // The segment index is cast straight to the enum, so the titles must stay in
    // Settings::RippleStyle's order; the same holds for line weight and speed below.
    connect(m_style, &SegmentedControl::activated, &settings,
        [&settings](int index) { settings.setRippleStyle(Settings::RippleStyle(index)); });
    m_size = new RippleSizeSlider(settings, 150, true);
    m_thickness = picker(QStringLiteral("Line weight"),
        {QStringLiteral("Hairline"), QStringLiteral("Thin"), QStringLiteral("Regular"), QStringLiteral("Bold")});
    connect(m_thickness, &SegmentedControl::activated, &settings,
        [&settings](int index) { settings.setRippleThickness(Settings::RippleThickness(index)); });
    m_opacity = new PercentSlider(
        {settings, &Settings::rippleOpacity, &Settings::setRippleOpacity}, QStringLiteral("Ripple opacity"), kLowestOpacity);
    m_speed = picker(QStringLiteral("Speed"), {QStringLiteral("Snappy"), QStringLiteral("Normal"), QStringLiteral("Relaxed")});
    connect(m_speed, &SegmentedControl::activated, &settings,
        [&settings](int index) { settings.setRippleSpeed(Settings::RippleSpeed(index)); });
    m_echo = new SettingSwitch({settings, &Settings::rippleEcho, &Settings::setRippleEcho}, QStringLiteral("Release echo"));

    // The look group holds the six look controls in the order they are listed here.
    m_lookGroup = new SettingsGroup;
    addRows(m_lookGroup,
        {new CompactRow(QStringLiteral("Style"), QString(), m_style), new CompactRow(QStringLiteral("Size"), QString(), m_size),
            new CompactRow(QStringLiteral("Line weight"), QString(), m_thickness),
            new CompactRow(QStringLiteral("Opacity"), QString(), m_opacity),
            new CompactRow(QStringLiteral("Speed"), QString(), m_speed),
            new CompactRow(QStringLiteral("Release echo"), QStringLiteral("A second, smaller ring when you let go"), m_echo)});
    column->addWidget(m_lookGroup);

    // Each colour row is bound to its own getter and setter pair on the same settings.
    m_left = new ColorRow(QStringLiteral("Left"), settings, &Settings::leftColor, &Settings::setLeftColor);
    m_right = new ColorRow(QStringLiteral("Right"), settings, &Settings::rightColor, &Settings::setRightColor);
    m_other = new ColorRow(QStringLiteral("Other"), settings, &Settings::otherColor, &Settings::setOtherColor);
    m_colourGroup =
        new SettingsGroup(new GroupHeader(QStringLiteral("Colours"), QStringLiteral("A dark edge keeps them visible anywhere")));
    addRows(m_colourGroup, {m_left, m_right, m_other});
    column->addWidget(m_colourGroup);

    // The note's action only switches ripples on; the resulting change then refreshes the section,
    // fading the groups in and hiding the note.
    m_note = new OffNote(QStringLiteral("Ripples are off. Turn them on in Basics."),
        [&settings] { settings.setRipplesEnabled(true); });
    column->addWidget(m_note);

    // The fades are made after the groups are filled, one per group, and are driven together in
    // refresh().
    m_lookFade = new DisabledFade(m_lookGroup);
    m_colourFade = new DisabledFade(m_colourGroup);
    // Later changes animate, including changes made by this section's own controls; the first
    // refresh sets the state without animation.
    connect(&settings, &Settings::changed, this, [this] { refresh(true); });
    refresh(false);
}

double RippleSection::groupOpacity() const
{
    // Both fades always get the same target, so the look fade's opacity stands for both groups.
    return m_lookFade->opacity();
}

void RippleSection::refresh(bool animated)
{
    // Only the three segmented pickers are set from the settings here, so an outside change such
    // as a reset moves them.
    m_style->setCurrentIndex(int(m_settings.rippleStyle()), animated);
    m_thickness->setCurrentIndex(int(m_settings.rippleThickness()), animated);
    m_speed->setCurrentIndex(int(m_settings.rippleSpeed()), animated);
    const bool on = m_settings.ripplesEnabled();
    m_lookFade->setEnabled(on, animated);
    m_colourFade->setEnabled(on, animated);
    // The note shows exactly while ripples are off.
    m_note->setVisible(!on);
}

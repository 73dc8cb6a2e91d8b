// HapticsGroup.cpp: the strength picker with its sample pulse, and the scroll row that follows it.
#include "settings-ui/HapticsGroup.h"

#include "feedback/Haptics.h"
#include "model/Settings.h"
#include "settings-ui/SettingSwitch.h"
#include "theme/CompactRow.h"
#include "theme/GroupHeader.h"
#include "theme/PopUpPicker.h"
#include "theme/RowDivider.h"

// The lambda holds references to the settings and haptics it was given, so both must outlive this
// group.
HapticsGroup::HapticsGroup(Settings &settings, Haptics &haptics, QWidget *parent)
    : SettingsGroup(new GroupHeader(QStringLiteral("Haptics"), QStringLiteral("Experimental \u00B7 force-feedback touchpads")),
          parent)
    , m_settings(settings)
{
    m_strength = new PopUpPicker;
    m_strength->setAccessibleName(QStringLiteral("Haptic clicks"));
    // The item index is cast straight to HapticStrength and back, so these labels must stay in the
    // enum's order, with Off first.
    for (const char *label : {"Off", "Light", "Medium", "Firm"})
        m_strength->addItem(QString::fromLatin1(label));
    connect(m_strength, &PopUpPicker::activated, this, [&settings, &haptics](int index) {
        const auto strength = HapticStrength(index);
        // The setting is written before the sample plays; the settings' change signal then runs
        // refresh, which shows or hides the scroll row for the new strength.
        settings.setHapticClicks(strength);
        // A sample of the new strength; Off and a locked lab pulse nothing.
        haptics.pulse(strength);
    });
    addRow(new CompactRow(QStringLiteral("Haptic clicks"), QStringLiteral("The touchpad taps back while your finger is on it"),
        m_strength));
    m_divider = addDivider(RowDivider::kCompactRowInset);
    m_scrollSwitch =
        new SettingSwitch({settings, &Settings::hapticScroll, &Settings::setHapticScroll}, QStringLiteral("Haptics on scroll ticks"));
    m_scrollRow = new CompactRow(QStringLiteral("Also on scroll ticks"), QString(), m_scrollSwitch);
    addRow(m_scrollRow);

    // Any settings change re-reads the strength, and the first call sets the picker to the stored
    // value before the group is shown.
    connect(&settings, &Settings::changed, this, &HapticsGroup::refresh);
    refresh();
}

void HapticsGroup::refresh()
{
    const HapticStrength strength = m_settings.hapticClicks();
    m_strength->setCurrentIndex(int(strength));
    // Only visibility changes here: hiding the scroll row leaves its switch's stored setting as it
    // was.
    const bool on = strength != HapticStrength::Off;
    m_divider->setVisible(on);
    m_scrollRow->setVisible(on);
}

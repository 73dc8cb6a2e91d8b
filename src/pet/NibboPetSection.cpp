// NibboPetSection.cpp: the rows, their bindings to the pet's settings, and the dimmed dependent rows.
#include "pet/NibboPetSection.h"

#include "pet/PetSettings.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/SettingRow.h"
#include "theme/SettingsGroup.h"
#include "theme/SwitchToggle.h"
#include "theme/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kDetail = QStringLiteral("Drag it anywhere \u00B7 right-click for more");
// The dependent rows' opacity while the pet is off; refresh switches between this and 1.
constexpr double kDisabledOpacity = 0.5;
constexpr int kSizePickerWidth = 110;
constexpr qreal kDividerInset = 48;
constexpr int kTopPadding = 16;

// Ordered like the S, M, L segments, so segment index i and kSizes[i] stand for the same size in
// both directions.
const PetSettings::Size kSizes[] = {PetSettings::Size::Small, PetSettings::Size::Medium, PetSettings::Size::Large};

SwitchToggle *makeSwitch(const QString &name)
{
    auto *toggle = new SwitchToggle(SwitchToggle::Size::Small);
    toggle->setAccessibleName(name); // the row's words, which the switch itself does not show
    return toggle;
}

} // namespace

NibboPetSection::NibboPetSection(PetSettings &pet, QWidget *parent)
    : QWidget(parent)
    , m_pet(pet)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kTopPadding, 0, 0);
    layout->setSpacing(0);
    m_title = new SectionTitle(QStringLiteral("Nibbo"));
    layout->addWidget(m_title);

    auto *group = new SettingsGroup;
    m_enabled = makeSwitch(QStringLiteral("Nibbo on your desktop"));
    group->addRow(new SettingRow(QStringLiteral("face.smiling"), DynamicColor(QColor::fromRgbF(1.0f, 0.31f, 0.4f)),
        QStringLiteral("Nibbo on your desktop"),
        QStringLiteral("Bounces with your clicks, blinks, and dozes off when you take a break"), m_enabled));

    // Holds the three rows below the switch, so that one setEnabled call and one opacity effect
    // dim and disable them together.
    m_dependent = new QWidget;
    auto *rows = new QVBoxLayout(m_dependent);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_size = new SegmentedControl({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    m_size->setAccessibleName(QStringLiteral("Size"));
    m_size->setFixedWidth(kSizePickerWidth);
    m_onTop = makeSwitch(QStringLiteral("Always on top"));
    m_hide = makeSwitch(QStringLiteral("Hide Nibbo in recordings"));
    rows->addWidget(new RowDivider(kDividerInset));
    rows->addWidget(new SettingRow(QStringLiteral("arrow.up.left.and.arrow.down.right"), Theme::orange(),
        QStringLiteral("Size"), QString(), m_size));
    rows->addWidget(new RowDivider(kDividerInset));
    rows->addWidget(new SettingRow(QStringLiteral("square.3.layers.3d.top.filled"),
        Theme::system(Theme::SystemColor::Indigo), QStringLiteral("Always on top"),
        QStringLiteral("Float above your windows instead of sitting on the desktop"), m_onTop));
    rows->addWidget(new RowDivider(kDividerInset));
    rows->addWidget(new SettingRow(QStringLiteral("record.circle"), Theme::system(Theme::SystemColor::Red),
        QStringLiteral("Hide Nibbo in recordings"), QStringLiteral("Leave Nibbo out of Zinnet\u2019s screen recordings"),
        m_hide));
    // Parented to the rows it fades, and installed with setGraphicsEffect, which hands the rows
    // ownership.
    m_fade = new QGraphicsOpacityEffect(m_dependent);
    m_dependent->setGraphicsEffect(m_fade);
    group->addRow(m_dependent);
    layout->addWidget(group);

    // Each control writes its value straight into the settings; the controls then follow
    // PetSettings::changed through refresh, not their own clicks.
    connect(m_enabled, &SwitchToggle::clicked, this, [this](bool on) { m_pet.setEnabled(on); });
    connect(m_onTop, &SwitchToggle::clicked, this, [this](bool on) { m_pet.setAlwaysOnTop(on); });
    connect(m_hide, &SwitchToggle::clicked, this, [this](bool on) { m_pet.setHideInRecordings(on); });
    connect(m_size, &SegmentedControl::activated, this, [this](int index) {
        // An index outside the three segments changes nothing.
        if (index >= 0 && index < int(std::size(kSizes)))
            m_pet.setSize(kSizes[index]);
    });
    connect(&m_pet, &PetSettings::changed, this, &NibboPetSection::refresh);
    // Run once here so the controls show the stored settings before any change arrives.
    refresh();
}

void NibboPetSection::refresh()
{
    const bool on = m_pet.enabled();
    m_title->setDetail(on ? kDetail : QString());
    for (SwitchToggle *toggle : {m_enabled, m_onTop, m_hide}) {
        // Blocked so that setting the state while following the settings does not emit the
        // switch's signals as if the user had clicked.
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(toggle == m_enabled ? on : toggle == m_onTop ? m_pet.alwaysOnTop() : m_pet.hideInRecordings());
    }
    for (int i = 0; i < int(std::size(kSizes)); ++i)
        if (kSizes[i] == m_pet.size() && m_size->currentIndex() != i) {
            const QSignalBlocker blocker(m_size);
            m_size->setCurrentIndex(i); // made elsewhere: the pill jumps
        }
    // Disabling makes the rows ignore input. The opacity effect dims them, because the rows are
    // drawn through that effect.
    m_dependent->setEnabled(on);
    m_fade->setOpacity(on ? 1.0 : kDisabledOpacity);
}

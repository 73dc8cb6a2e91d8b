// MomentsSection.cpp: the moment rows, the drag picker and the haptics group.
#include "settings-ui/MomentsSection.h"

#include "feedback/Haptics.h"
#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/HapticsGroup.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "theme/CompactRow.h"
#include "theme/PlayButton.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SegmentedControl.h"
#include "theme/SettingsGroup.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

namespace {

// Segment i of the drag picker stands for kDragStyles[i]. The picker's labels and dragHelp's texts
// follow this same order.
constexpr std::array<DragStyle, 4> kDragStyles {DragStyle::Off, DragStyle::Pencil, DragStyle::Zipper, DragStyle::Hum};

int dragIndex(DragStyle style)
{
    // A plain search for the style's position. A style missing from the array gives 0, which
    // selects "Off".
    for (int i = 0; i < int(kDragStyles.size()); ++i)
        if (kDragStyles[size_t(i)] == style)
            return i;
    return 0;
}

// A play button and the moment's switch side by side.
QWidget *playAndSwitch(PlayButton *play, SettingSwitch *toggle)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    // No margins and 10 points between the two controls, both centred vertically.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(play, 0, Qt::AlignVCenter);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

QString MomentsSection::dragHelp(int index)
{
    static const std::array<QString, 4> help {QStringLiteral("Silent while dragging."),
        QStringLiteral("Graphite scratching across paper."), QStringLiteral("Teeth that speed up as you drag."),
        QStringLiteral("A low, gentle hum.")};
    // An index outside the four texts gives an empty string, and so an empty tooltip.
    return index >= 0 && index < int(help.size()) ? help[size_t(index)] : QString();
}

MomentsSection::MomentsSection(const SettingsContext &context, QWidget *parent)
    : QWidget(parent)
    , m_settings(context.model.settings())
{
    AppModel &model = context.model;
    Settings &settings = m_settings;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(new SectionTitle(QStringLiteral("Moments"), QStringLiteral("Little extras on top of the click")));

    m_playDouble = new PlayButton(QStringLiteral("Play a double-click"));
    // The lambdas capture the model by reference, so context.model must outlive this section.
    connect(m_playDouble, &PlayButton::clicked, this, [&model] { model.previewMoment(Moment::Double); });
    // The switch gets the getter and setter pair and reads and writes the setting through them.
    m_doubleSwitch = new SettingSwitch(
        {settings, &Settings::doubleClickSound, &Settings::setDoubleClickSound}, QStringLiteral("Double-click sound"));
    m_playHold = new PlayButton(QStringLiteral("Play a long press"));
    connect(m_playHold, &PlayButton::clicked, this, [&model] { model.previewMoment(Moment::Hold); });
    m_holdSwitch = new SettingSwitch({settings, &Settings::holdSound, &Settings::setHoldSound}, QStringLiteral("Long-press sound"));

    m_drag = new SegmentedControl(
        {QStringLiteral("Off"), QStringLiteral("Pencil"), QStringLiteral("Zipper"), QStringLiteral("Soft hum")});
    m_drag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_drag->setAccessibleName(QStringLiteral("Drag sound"));
    // The segment index goes into kDragStyles without a check, so the picker's four segments must
    // stay in step with the array. The style is stored first and then played.
    connect(m_drag, &SegmentedControl::activated, this, [&model](int index) {
        const DragStyle style = kDragStyles[size_t(index)];
        model.settings().setDragStyle(style);
        model.previewDrag(style);
    });
    // The drag row is built by hand: its picker sits under the two lines of words instead of at
    // the trailing edge. It carries the same words as its accessible name and description.
    m_dragRow = new QWidget;
    m_dragRow->setAccessibleName(QStringLiteral("Drag"));
    m_dragRow->setAccessibleDescription(QStringLiteral("A loop while you drag"));
    auto *dragStack = new QVBoxLayout(m_dragRow);
    dragStack->setContentsMargins(12, 9, 12, 9);
    dragStack->setSpacing(8);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(new TextLabel(QStringLiteral("Drag"), Theme::font(13), Theme::primary()));
    words->addWidget(
        new TextLabel(QStringLiteral("A loop while you drag"), Theme::font(11), Theme::text(Theme::TextRole::Secondary)));
    dragStack->addLayout(words);
    dragStack->addWidget(m_drag, 0, Qt::AlignLeading);

    m_group = new SettingsGroup;
    m_group->addRow(new CompactRow(QStringLiteral("Double-click"), QStringLiteral("A bright flourish on the second click"),
        playAndSwitch(m_playDouble, m_doubleSwitch)));
    m_group->addDivider(RowDivider::kCompactRowInset);
    m_group->addRow(new CompactRow(QStringLiteral("Long press"), QStringLiteral("A soft tone when you hold a button down"),
        playAndSwitch(m_playHold, m_holdSwitch)));
    m_group->addDivider(RowDivider::kCompactRowInset);
    m_group->addRow(m_dragRow);
    column->addWidget(m_group);

    // The haptics group is added only if the context has haptics and they are unlocked at
    // construction time. Otherwise m_haptics stays null.
    if (context.haptics && context.haptics->isUnlocked()) {
        m_haptics = new HapticsGroup(settings, *context.haptics);
        column->addWidget(m_haptics);
    }

    // Any later change to the settings moves the picker with animation. The first refresh is not
    // animated, so the starting choice shows without motion.
    connect(&settings, &Settings::changed, this, [this] { refresh(true); });
    refresh(false);
}

void MomentsSection::refresh(bool animated)
{
    // refresh touches only the drag picker and its tooltip, which always follows the chosen style.
    const int index = dragIndex(m_settings.dragStyle());
    m_drag->setCurrentIndex(index, animated);
    m_drag->setToolTip(dragHelp(index));
}

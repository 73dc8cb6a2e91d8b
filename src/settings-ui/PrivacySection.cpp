// PrivacySection.cpp: the title and the group of three rows.
#include "settings-ui/PrivacySection.h"

#include "theme/IconTile.h"
#include "theme/RowDivider.h"
#include "theme/SectionTitle.h"
#include "theme/SettingRow.h"
#include "theme/SettingsGroup.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The note is made first so that note() can hand it out; it wraps and uses the secondary text
// colour.
PrivacySection::PrivacySection(QWidget *parent)
    : QWidget(parent)
    , m_note(new TextLabel(
          QStringLiteral("No account, no analytics, no tracking. Zinnet never goes online, so everything works offline."),
          Theme::font(12), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(new SectionTitle(QStringLiteral("Privacy")));

    // The first row carries a note of several lines, so its tile stands at the top.
    auto *noData = new QWidget;
    auto *row = new QHBoxLayout(noData);
    // This row is laid out by hand with 12-point margins and spacing.
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    // Top alignment keeps the tile level with the title when the note wraps to several lines.
    row->addWidget(new IconTile(QStringLiteral("lock.fill"), Theme::green()), 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(3);
    auto *title = new TextLabel(QStringLiteral("Zinnet collects no usage data."), Theme::font(13, QFont::DemiBold),
        Theme::primary());
    text->addWidget(title);
    text->addWidget(m_note);
    // A stretch of 1 gives the text column all the width left over after the tile.
    row->addLayout(text, 1);
    // Assistive technology names the whole row by its title.
    noData->setAccessibleName(title->text());

    auto *group = new SettingsGroup;
    group->addRow(noData);
    // Every pair of rows is separated by a divider inset by kSettingRowInset.
    group->addDivider(RowDivider::kSettingRowInset);
    group->addRow(new SettingRow(QStringLiteral("internaldrive.fill"), Theme::system(Theme::SystemColor::Gray),
        QStringLiteral("Your settings stay on this computer"),
        QStringLiteral("Custom sounds and quiet apps too. Nothing is uploaded.")));
    group->addDivider(RowDivider::kSettingRowInset);
    group->addRow(new SettingRow(QStringLiteral("chart.bar.fill"), Theme::accent(),
        QStringLiteral("Click stats are stored only on this computer."),
        QStringLiteral("See, export or reset them in Stats.")));
    // The group holds all three rows under the "Privacy" title.
    column->addWidget(group);
}

// MenuBarGroup.cpp: the one row of the tray group and what it follows.
#include "stats-ui/MenuBarGroup.h"

#include "model/Settings.h"
#include "settings-ui/SettingSwitch.h"
#include "stats-ui/MenuBarCounterPreview.h"
#include "stats/StatsFormat.h"
#include "theme/IconTile.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MenuBarGroup::MenuBarGroup(Settings &settings, QWidget *parent)
    : SettingsGroup(nullptr, parent)
    , m_settings(settings)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    layout->addWidget(new IconTile(QStringLiteral("menubar.rectangle"), Theme::accent()), 0, Qt::AlignVCenter);

    auto *text = new QVBoxLayout;
    text->setSpacing(5);
    text->addWidget(new TextLabel(title(), Theme::font(13), Theme::primary()));
    auto *next = new QHBoxLayout;
    next->setSpacing(7);
    next->addWidget(new TextLabel(QStringLiteral("Next to the icon:"), Theme::font(11),
        Theme::text(Theme::TextRole::Secondary)));
    m_preview = new MenuBarCounterPreview;
    next->addWidget(m_preview, 0, Qt::AlignVCenter);
    next->addStretch(1);
    text->addLayout(next);
    layout->addLayout(text, 1);
    layout->addSpacing(12);

    // The switch reads and writes the tray-count setting through this getter and setter pair, so
    // the setting stays its only state.
    m_toggle = new SettingSwitch(
        BoolSetting {settings, &Settings::showMenuBarCount, &Settings::setShowMenuBarCount}, title());
    layout->addWidget(m_toggle, 0, Qt::AlignVCenter);
    addRow(row);

    // The first state is set without animation, so the mock opens already matching the setting
    // instead of sliding in.
    m_preview->setOn(settings.showMenuBarCount(), false);
    // This runs on every settings change, not only this key's. For an unrelated change, setOn sees
    // the same state with animated set and returns early, so nothing restarts.
    connect(&settings, &Settings::changed, this, [this] { m_preview->setOn(m_settings.showMenuBarCount(), true); });
}

QString MenuBarGroup::title()
{
    return QStringLiteral("Show today's clicks in the system tray");
}

void MenuBarGroup::setSummary(const StatsSummary &summary)
{
    // The same compact form the tray uses. setText ignores an unchanged string, so a refresh with
    // the same count neither re-measures nor repaints.
    m_preview->setText(StatsFormat::compact(summary.today.clicks()));
}

// UpdatesRow.cpp: the row's controls over the updater's state.
#include "tour/UpdatesRow.h"

#include "theme/SecondaryButton.h"
#include "theme/SwitchToggle.h"
#include "theme/Theme.h"
#include "tour/Updater.h"

#include <QHBoxLayout>

namespace {

// Puts the button and then the switch in a row without margins, 10 px apart, both centred
// vertically; the box is made without a parent and handed to setTrailing.
QWidget *controls(SecondaryButton *button, SwitchToggle *toggle)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(button, 0, Qt::AlignVCenter);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

QString UpdatesRow::subtitleText()
{
    // The build never checks, so the row says so rather than promise a daily check.
    return QStringLiteral("Zinnet doesn't check for updates in this build. Nothing about you is sent.");
}

UpdatesRow::UpdatesRow(Updater &updater, QWidget *parent)
    : SettingRow(QStringLiteral("arrow.triangle.2.circlepath"), Theme::system(Theme::SystemColor::Blue),
          QStringLiteral("Automatic updates"), subtitleText(), nullptr, parent)
    , m_updater(updater)
    , m_checkNow(new SecondaryButton(QStringLiteral("Check Now")))
    , m_switch(new SwitchToggle(SwitchToggle::Size::Small))
{
    setTrailing(controls(m_checkNow, m_switch));
    m_switch->setAccessibleName(QStringLiteral("Check for updates automatically"));
    // With isAvailable always false, the switch starts unchecked and stays disabled, whatever
    // automaticallyChecks returns.
    m_switch->setChecked(m_updater.isAvailable() && m_updater.automaticallyChecks());
    m_switch->setEnabled(m_updater.isAvailable());
    // Enabled while updates are unavailable so that a press can explain why; when available, only
    // while a check could start.
    m_checkNow->setEnabled(!m_updater.isAvailable() || m_updater.canCheck());
    // The row keeps no update state of its own; each press asks the updater afresh.
    connect(m_checkNow, &SecondaryButton::clicked, this, [this] { m_updater.checkForUpdates(); });
}

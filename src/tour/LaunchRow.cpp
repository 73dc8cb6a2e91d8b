// LaunchRow.cpp: the switch, bound both ways to the tour's choice, and the subtitle.
#include "tour/LaunchRow.h"

#include "model/LaunchAtLogin.h"
#include "theme/SwitchToggle.h"
#include "theme/Theme.h"
#include "tour/OnboardingModel.h"

// SettingRow takes the switch as its accessory, so the constructor gets a typed pointer back with
// findChild, which returns the first SwitchToggle found under this row.
LaunchRow::LaunchRow(OnboardingModel &model, LaunchAtLogin &launchAtLogin, QWidget *parent)
    : SettingRow(QStringLiteral("power"), Theme::green(), QStringLiteral("Open Zinnet at login"), QString(),
        new SwitchToggle(SwitchToggle::Size::Small), parent)
    , m_model(model)
    , m_launchAtLogin(launchAtLogin)
    , m_toggle(findChild<SwitchToggle *>())
{
    m_toggle->setAccessibleName(QStringLiteral("Open Zinnet at login"));
    m_toggle->setChecked(m_model.launchAtLogin());
    // The switch writes only to the tour's choice. The model's launchAtLoginChanged comes back
    // through refresh, which also updates the subtitle.
    connect(m_toggle, &QAbstractButton::toggled, this, [this](bool on) { m_model.setLaunchAtLogin(on); });
    connect(&m_model, &OnboardingModel::launchAtLoginChanged, this, &LaunchRow::refresh);
    // A change in the real entry's status can switch the subtitle to or from the approval text,
    // even though the tour's choice stays the same.
    connect(&m_launchAtLogin, &LaunchAtLogin::statusChanged, this, &LaunchRow::refresh);
    refresh();
}

QString LaunchRow::subtitleText() const
{
    // Linux never waits for approval of an autostart entry; the case stays for desktops that might.
    if (m_launchAtLogin.status() == LaunchAtLogin::Status::RequiresApproval)
        return QStringLiteral("Waiting for your OK in Login Items");
    // Outside the approval case, the subtitle follows the tour's choice, not the state of the
    // entry.
    return m_model.launchAtLogin() ? QStringLiteral("On. Switch it off to start Zinnet yourself.")
                                   : QStringLiteral("Off. You can turn it on in Settings.");
}

void LaunchRow::refresh()
{
    // The switch is set only when it disagrees with the model, so a change that the switch itself
    // caused is not written back.
    if (m_toggle->isChecked() != m_model.launchAtLogin())
        m_toggle->setChecked(m_model.launchAtLogin());
    setSubtitle(subtitleText());
}

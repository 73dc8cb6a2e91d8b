// LaunchAtLogin.cpp: the autostart entry as a login item.
#include "model/LaunchAtLogin.h"

#include "base/Log.h"
#include "platform/Alerts.h"
#include "platform/Autostart.h"

#include <QFileInfo>

#include <utility>

LaunchAtLogin::LaunchAtLogin(QString program, QObject *parent)
    : QObject(parent)
    , showAlert(&Alerts::show)
    , m_program(std::move(program))
{
}

void LaunchAtLogin::refresh()
{
    // This read only ever yields Enabled or NotRegistered; an unchanged status emits nothing.
    const Status now = Autostart::isEnabled() ? Status::Enabled : Status::NotRegistered;
    if (now == m_status)
        return;
    m_status = now;
    Q_EMIT statusChanged(m_status);
}

void LaunchAtLogin::setEnabled(bool on)
{
    // A failure is logged and, when showAlert is set, shown with the autostart folder's path.
    const Expected<void> result = on ? Autostart::enable(m_program) : Autostart::disable();
    if (!result) {
        qCCritical(lcApp).noquote() << "Launch at login could not be changed:" << result.error().message;
        if (showAlert) {
            showAlert(QStringLiteral("Couldn't change Launch at Login"),
                Alerts::informativeText(result.error().message,
                    QStringLiteral("Tip: check that Zinnet may write to your autostart folder (%1) and try again.")
                        .arg(QFileInfo(Autostart::filePath()).absolutePath())));
        }
    }
    // Refreshing after either outcome keeps m_status at what the entry really is, so a failed
    // change leaves the views showing the old state.
    refresh();
}

void LaunchAtLogin::toggle()
{
    // RequiresApproval counts as on, so toggling it removes the entry.
    if (m_status == Status::Enabled || m_status == Status::RequiresApproval)
        setEnabled(false);
    else
        setEnabled(true);
}

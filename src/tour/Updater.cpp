// Updater.cpp: the unavailable state's log line and alert.
#include "tour/Updater.h"

#include "base/Log.h"
#include "platform/Alerts.h"

// Defaults to the platform alert; checkForUpdates shows nothing if a caller empties this function.
Updater::Updater()
    : showAlert([](const QString &title, const QString &text) { Alerts::show(title, text); })
{
}

QString Updater::alertTitle()
{
    return QStringLiteral("Updates aren't available in this build");
}

QString Updater::alertText()
{
    return QStringLiteral("Zinnet doesn't update itself here. Newer versions come the way this one came: from your "
                          "package manager or a new build.");
}

void Updater::start()
{
    // Only a log line: nothing is scheduled, fetched or stored.
    qCInfo(lcUpdates).noquote() << "Updates off: this build has no update framework";
}

void Updater::checkForUpdates()
{
    if (showAlert)
        showAlert(alertTitle(), alertText());
}

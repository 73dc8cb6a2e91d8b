// ScreenCapturePermission.cpp: the session check, the grab probe and the alert.
#include "recorder/ScreenCapturePermission.h"

#include "base/Log.h"
#include "media/ScreenGrabber.h"

ScreenCapturePermission::ScreenCapturePermission()
    : probe([] { return ScreenGrabber::probe(); })
{
}

bool ScreenCapturePermission::isWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

bool ScreenCapturePermission::readyToRecord()
{
    QString reason;
    if (isWaylandSession()) {
        reason = QStringLiteral("this is a Wayland session");
    } else if (const Expected<void> grabbed = probe ? probe() : Expected<void>(); !grabbed) {
        reason = grabbed.error().message;
    } else {
        return true;
    }
    qCWarning(lcPermissions).noquote() << QStringLiteral("Can't record the screen: %1").arg(reason);
    showAlert();
    return false;
}

void ScreenCapturePermission::showAlert()
{
    if (onAlert)
        onAlert(
            QString::fromUtf8(kTitle), QString::fromUtf8(kText) + QStringLiteral("\n\n") + QString::fromUtf8(kPrivacy));
}

void ScreenCapturePermission::requestMicrophone(const std::function<void(bool)> &completion)
{
    if (completion)
        completion(true);
}

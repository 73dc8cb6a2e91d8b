// ScreenCapturePermission.cpp: the session check, the libraries' load away from the main thread, the grab probe
// and the alert.
#include "recorder/ScreenCapturePermission.h"

#include "base/Log.h"
#include "media/MediaLibraries.h"
#include "media/ScreenGrabber.h"
#include "recorder/ScreenRecorder.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

// The check goes before the pool's other work (posters, exports): the user waits for the bar.
constexpr int kLoadPriority = 1;

} // namespace

ScreenCapturePermission::ScreenCapturePermission()
    : probe([] { return ScreenGrabber::probe(); })
    , libraries {MediaLibraries::isLoaded, MediaLibraries::load}
    , m_self(std::make_shared<ScreenCapturePermission *>(this))
{
}

ScreenCapturePermission::~ScreenCapturePermission() = default;

bool ScreenCapturePermission::isWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

void ScreenCapturePermission::readyToRecord(std::function<void(bool ready)> answer)
{
    if (isWaylandSession() || libraries.isLoaded()) {
        answer(readyWith({}));
        return;
    }
    // Loading FFmpeg's libraries (and what they pull in) holds the thread that does it for a good part of a
    // second on the first recording; the interface goes on meanwhile. The weak link is only read on the main
    // thread.
    const std::weak_ptr<ScreenCapturePermission *> self = m_self;
    QThreadPool::globalInstance()->start(
        [self, load = libraries.load, answer = std::move(answer)] {
            const Expected<void> loaded = load();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, answer, loaded] {
                    if (const std::shared_ptr<ScreenCapturePermission *> permission = self.lock())
                        answer((*permission)->readyWith(loaded));
                },
                Qt::QueuedConnection);
        },
        kLoadPriority);
}

bool ScreenCapturePermission::readyWith(const Expected<void> &loaded)
{
    QString reason;
    if (isWaylandSession()) {
        reason = QStringLiteral("this is a Wayland session");
    } else if (!loaded) {
        // Not a matter of permission: no recording can start, and the recorder's alert says what is missing.
        ScreenRecorder::showError(QString::fromLatin1(ScreenRecorder::kStartFailed), loaded.error());
        return false;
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

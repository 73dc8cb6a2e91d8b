// ZinnetApp.cpp: the entry point. Hands off to a copy that already runs, sets up logging and the
// application object, then lets the delegate start everything and runs the event loop.
#include "app/AppDelegate.h"
#include "base/Log.h"
#include "media/FfmpegLog.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "platform/X11Connection.h"
#include "platform/X11Painting.h"
#include "theme/ApplicationLook.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <functional>

#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_signalPipe[2] = {-1, -1};
// What a termination signal does once the program runs: the same as Quit (a recording is saved first).
std::function<void()> s_quit;

void onTerminationSignal(int)
{
    // Only async-signal-safe work here: wake the event loop, which quits normally.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(s_signalPipe[1], &byte, 1);
}

// SIGTERM (logout, systemctl), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal or session that
// started it went away) end the program through the event loop, so that everything is saved and released
// as on a normal quit.
void quitOnTerminationSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        [[maybe_unused]] const auto got = ::read(s_signalPipe[0], &byte, 1);
        qCInfo(lcApp) << "Termination requested";
        if (s_quit)
            s_quit();
        else
            app.quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    Log::install();
    FfmpegLog::route();
    // Without any display Qt can only abort; say why and end normally instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qCCritical(lcApp) << "Zinnet needs a desktop session: no X11 display (DISPLAY is not set), so clicks can't be "
                             "heard and nothing can be shown";
        return 1;
    }
    // Nor when the display named can't be reached (an X server that ended, a stale DISPLAY): Qt would abort.
    if (const QByteArray display = qgetenv("DISPLAY"); !display.isEmpty()
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (const auto probe = X11Connection::reach(display); !probe) {
            qCCritical(lcApp).noquote() << QStringLiteral(
                "Zinnet needs a desktop session: %1, so clicks can't be heard and nothing can be shown")
                                               .arg(probe.error().message);
            return 1;
        }
    }
    X11Painting::sendPixelsOverTheConnection();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zinnet"));
    QApplication::setOrganizationName(QStringLiteral("Zinnet"));
    QApplication::setDesktopFileName(QStringLiteral("app.zinnet.Zinnet"));
    QApplication::setApplicationVersion(QStringLiteral(ZINNET_VERSION));
    // The program lives in the tray: closing its last window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Menus, alerts, dialogs and tooltips in the theme's style and the appearance's palette.
    ApplicationLook::install();

    SingleInstance instance;
    if (instance.claim() == SingleInstance::Role::HandedOff) {
        qCInfo(lcApp) << "Zinnet already runs; asked it to show its settings";
        return 0;
    }
    quitOnTerminationSignals(app);

    qCInfo(lcApp).noquote() << "Zinnet" << QApplication::applicationVersion() << "starting";
    AppDelegate delegate(UserDefaults::standard(QApplication::arguments()));
    s_quit = [&delegate] { delegate.quit(); };
    QObject::connect(&instance, &SingleInstance::showSettingsRequested, &delegate, &AppDelegate::reopen);
    // A copy started while this one quits must run rather than hand off to a program that is going away.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance, &SingleInstance::release);
    QTimer::singleShot(0, &delegate, &AppDelegate::start);

    const int status = QApplication::exec();
    s_quit = nullptr;
    qCInfo(lcApp) << "Zinnet stopped";
    return status;
}

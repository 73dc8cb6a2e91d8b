// WindowCostBench.cpp: what the program's windows cost while they show nothing new, measured from outside as
// the CPU time the real program uses: with no window open, with the settings window shown, minimised and
// left on another desktop (its listening dot must not breathe unseen), and with the what's-new window open
// (its hero icon moves). A window manager (openbox) is started for the minimising and the desktops. Run it inside the test desktop, pinned to one core:
//   tests/desktop/test-desktop.sh taskset -c 3 build/bench/window_cost_bench [seconds] [program]
// `program` measures another build of the program (its share/zinnet beside its bin folder).
#include "support/DesktopTools.h"
#include "support/ZinnetProcess.h"

#include "ProcessCpu.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {

// The program's share of one core over `seconds`, in per cent.
double cpuPercent(qint64 pid, int seconds)
{
    const double before = ProcessCpu::seconds(pid);
    QThread::sleep(unsigned(seconds));
    return 100.0 * (ProcessCpu::seconds(pid) - before) / seconds;
}

bool start(ZinnetProcess &zinnet, const QString &program)
{
    if (!program.isEmpty())
        zinnet.setProgram(program);
    if (!zinnet.start() || !zinnet.waitForLog(QStringLiteral("Zinnet started"))) {
        std::fprintf(stderr, "zinnet did not start\n%s\n", qPrintable(zinnet.logLines().join(QLatin1Char('\n'))));
        return false;
    }
    // The settings window's dot breathes only while the program listens: said, so that a figure measured
    // without it is not taken for one with it.
    if (!zinnet.waitForLog(QStringLiteral("Listening for mouse clicks"), 5000))
        std::printf("(the program does not listen: the settings window's dot does not breathe)\n");
    // The sound engine pauses 20 s after the last sound; measured after that, as a user's idle desktop is.
    if (!zinnet.waitForLog(QStringLiteral("Audio engine idle: paused"), 40000))
        std::printf("(the sound engine did not pause within 40 s)\n");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (qEnvironmentVariableIsEmpty("ZINNET_TEST_DESKTOP")) {
        std::fprintf(stderr, "needs the test desktop (run through tests/desktop/test-desktop.sh)\n");
        return 1;
    }
    QProcess wm;
    wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!wm.waitForStarted(5000)) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }
    QThread::sleep(1);

    {
        ZinnetProcess zinnet;
        if (!start(zinnet, program))
            return 1;
        std::printf("no window open: %.2f %% of a core over %d s\n", cpuPercent(zinnet.pid(), seconds), seconds);
        if (zinnet.runSecondCopy() != 0)
            return 1;
        const QList<quint64> windows = DesktopTools::waitForWindows(QStringLiteral("Zinnet Settings"), 1, 10000);
        if (windows.size() != 1) {
            std::fprintf(stderr, "the settings window did not open\n");
            return 1;
        }
        QThread::sleep(2);
        std::printf("settings window shown: %.2f %% of a core over %d s\n", cpuPercent(zinnet.pid(), seconds),
            seconds);
        DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(windows[0])});
        QThread::sleep(2);
        const QString state = DesktopTools::property(windows[0], QStringLiteral("WM_STATE"));
        std::printf("settings window minimised (%s): %.2f %% of a core over %d s\n",
            state.contains(QStringLiteral("Iconic")) ? "iconic" : "NOT iconic", cpuPercent(zinnet.pid(), seconds),
            seconds);
        // Back, then left on its desktop while another one shows: the window manager unmaps it, and Qt sends
        // the window no hide.
        DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(windows[0])});
        QThread::sleep(2);
        DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("1")});
        QThread::sleep(2);
        const QString desktop
            = DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")}).trimmed();
        std::printf("settings window on another desktop (desktop %s shows): %.2f %% of a core over %d s\n",
            qPrintable(desktop), cpuPercent(zinnet.pid(), seconds), seconds);
        DesktopTools::run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QStringLiteral("0")});
        zinnet.stop();
    }
    {
        ZinnetProcess zinnet;
        zinnet.startWithNotes();
        zinnet.writeSettings({{QStringLiteral("onboardingVersion"), 1}, {QStringLiteral("whatsNew.lastSeenVersion"),
            QStringLiteral("0.9")}});
        if (!start(zinnet, program))
            return 1;
        if (DesktopTools::waitForWindows(QStringLiteral("What\u2019s New in Zinnet"), 1, 10000).size() != 1) {
            std::fprintf(stderr, "the what's-new window did not open\n");
            return 1;
        }
        QThread::sleep(2);
        std::printf("what's-new window open: %.2f %% of a core over %d s\n", cpuPercent(zinnet.pid(), seconds),
            seconds);
        zinnet.stop();
    }
    wm.terminate();
    wm.waitForFinished(5000);
    return 0;
}

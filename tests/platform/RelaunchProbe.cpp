// RelaunchProbe.cpp: relaunches itself once through the relaunch helper, the way the program does.
//   relaunch_probe --relaunch <report-file> [args...]  asks for a relaunch with "--relaunched <report> <pid> args..."
//   relaunch_probe --relaunched <report> <old-pid> [args...]  writes whether the old process was gone, and its args
#include "platform/Permissions.h"

#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <csignal>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--relaunch")) {
        QStringList forward {QStringLiteral("--relaunched"), args[2], QString::number(QCoreApplication::applicationPid())};
        forward += args.mid(3);
        QTimer::singleShot(0, &app, [&] {
            if (!Permissions::relaunch(QCoreApplication::applicationFilePath(), forward))
                QCoreApplication::exit(3);
        });
        return QGuiApplication::exec();
    }
    if (args.size() >= 4 && args[1] == QLatin1String("--relaunched")) {
        const bool oldGone = ::kill(pid_t(args[3].toLongLong()), 0) != 0;
        QFile report(args[2]);
        if (!report.open(QIODevice::WriteOnly))
            return 2;
        report.write((QStringList {oldGone ? QStringLiteral("old-gone") : QStringLiteral("old-alive")} + args.mid(4))
                         .join(QLatin1Char('\n'))
                         .toUtf8());
        return 0;
    }
    return 1;
}

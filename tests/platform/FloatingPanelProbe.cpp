// FloatingPanelProbe.cpp: shows a floating panel where asked, the way the program's indicators show, and
// reports where the program believes it is once things have settled.
//   floating_panel_probe <x> <y> <settle-ms>  prints "<x>,<y>" of the panel's position, then quits
#include "platform/FloatingPanel.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    FloatingPanel panel;
    panel.setIgnoresMouseEvents(false);
    panel.setFixedSize(160, 48);
    panel.move(args[1].toInt(), args[2].toInt());
    panel.show();
    QTimer::singleShot(args[3].toInt(), &app, [&] {
        std::printf("%d,%d\n", panel.pos().x(), panel.pos().y());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

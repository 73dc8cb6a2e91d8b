// DesktopBenchMain.cpp: the main of the benchmarks that measure windows on the test desktop's X server. They
// hand pixels to the server as the program does, so that what they measure is what the program costs.
#include "platform/X11Painting.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    X11Painting::sendPixelsOverTheConnection();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

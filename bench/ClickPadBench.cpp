// ClickPadBench.cpp: what one frame of the settings window's try-it pad costs: the face with its rim, the dot
// grid, eight glows and a sample ripple caught mid-flight, painted into an image at a device pixel ratio of 1
// and of 2 (the argument). Runs offscreen in virtual time.
#include "base/Scheduler.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "motion/Animator.h"
#include "motion/FrameTimer.h"
#include "platform/UserDefaults.h"
#include "settings-ui/ClickPad.h"
#include "settings-ui/RipplePreview.h"
#include "theme/AnimatedValue.h"
#include "theme/PadCanvas.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_ClickPadFrame(benchmark::State &state)
{
    const qreal dpr = qreal(state.range(0));
    QTemporaryDir dir;
    VirtualScheduler scheduler;
    AnimatedValue::setScheduler(&scheduler);
    UserDefaults defaults(dir.filePath(QStringLiteral("bench.conf")));
    Settings settings(defaults);
    LaunchAtLogin login(QStringLiteral("/usr/bin/zinnet"));
    AppModel model(settings, login, scheduler);
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    {
        ClickPad pad(model, &animator);
        const Button buttons[] = {Button::Left, Button::Right, Button::Other};
        for (int i = 0; i < 8; ++i)
            pad.canvas()->press(QPointF(30 + 25 * i, 40 + 20 * (i % 4)), buttons[i % 3]);
        pad.canvas()->scroll(5);
        scheduler.advance(0.2); // the glows have popped in
        pad.preview()->play(Button::Left);
        scheduler.advance(0.1); // the sample ripple mid-flight
        timer.step();
        QImage image(pad.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        for (auto _ : state) {
            image.fill(Qt::transparent);
            pad.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    AnimatedValue::setScheduler(nullptr);
    state.counters["dpr"] = dpr;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClickPadFrame)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

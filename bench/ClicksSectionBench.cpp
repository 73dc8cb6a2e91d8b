// ClicksSectionBench.cpp: what the heaviest statistics view costs on the ten-year record: one full paint of the
// Clicks section with every group (today card and chart, tiles, heat map, top apps, button split, records,
// year, facts) laid out 439 wide, into an image at a device pixel ratio of 2; and one pointer move from a
// heat-map cell to its neighbour, with the repaint it causes in a window shown at a scale of 2 (the painted
// area is reported, to show that only the two cells are drawn again). Runs offscreen.
#include "StatsFixture.h"

#include "base/Scheduler.h"
#include "model/Settings.h"
#include "platform/UserDefaults.h"
#include "stats-ui/ClicksStats.h"
#include "stats-ui/HeatMap.h"
#include "stats-ui/HeatMapGroup.h"
#include "stats/ClickStats.h"
#include "stats/StatsStore.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 439;

// The section over the ten-year record, its insights computed, at its natural height.
struct Section
{
    Section()
    {
        stats.addInsightWatcher();
        stats.refreshNow();
        stats.refreshInsights();
        view.setStats(stats.summary(), stats.insights());
        view.resize(kWidth, view.hasHeightForWidth() ? view.heightForWidth(kWidth) : view.sizeHint().height());
    }

    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath(QStringLiteral("bench.conf"))};
    Settings settings {defaults};
    VirtualScheduler scheduler;
    ClickStats stats {std::make_unique<StatsStore>(std::make_unique<StatsFixture::Storage>(StatsFixture::tenYears()),
                          StatsFixture::calendar(), 10.0, StatsFixture::now()),
        scheduler, [] { return StatsFixture::now(); }};
    ClicksStats view {settings, false};
};

// Adds up the area of the heat map's paint events.
class PaintedArea : public QObject
{
public:
    qint64 area = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                area += qint64(rect.width()) * rect.height();
        return false;
    }
};

} // namespace

static void BM_ClicksSectionFullPaint(benchmark::State &state)
{
    Section section;
    const qreal dpr = 2;
    QImage image(section.view.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        section.view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["height"] = section.view.height();
}
BENCHMARK(BM_ClicksSectionFullPaint)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

static void BM_HeatMapHoverMove(benchmark::State &state)
{
    Section section;
    section.view.show();
    HeatMap *map = section.view.heatMapGroup()->heatMap();
    QApplication::processEvents(); // the first full paint
    PaintedArea painted;
    map->installEventFilter(&painted);
    const QPointF cells[] = {map->cellRect(3, 11).center(), map->cellRect(3, 12).center()};
    int next = 0;
    qint64 moves = 0;
    for (auto _ : state) {
        const QPointF at = cells[next];
        next = 1 - next;
        QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map, &move);
        QApplication::processEvents(); // the repaint of what the move marked dirty
        ++moves;
    }
    state.counters["paintedPerMove"] = moves ? double(painted.area) / double(moves) : 0;
    state.counters["mapArea"] = double(map->width()) * map->height();
}
BENCHMARK(BM_HeatMapHoverMove)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

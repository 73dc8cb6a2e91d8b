// RecordingsBench.cpp: what the recordings window costs over a folder of 1,000 recordings (copies of one small
// movie that ffmpeg makes): scanning the folders for the list, and the open window's first paint, which makes
// cards only for the rows in view. Runs offscreen; the first paint's cards read no movies (their posters load
// afterwards, off the main thread).
#include "base/Scheduler.h"
#include "platform/UserDefaults.h"
#include "recordings/RecordingActions.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingsGrid.h"
#include "recordings/RecordingsView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecordings = 1000;

// A folder of 1,000 copies of a half-second movie, made once.
const QString &recordingsFolder()
{
    static QTemporaryDir dir;
    static QString folder;
    if (folder.isEmpty()) {
        const QString movie = dir.filePath(QStringLiteral("fixture.mov"));
        QProcess::execute(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=320x180:rate=30:duration=0.5"), QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p"), QStringLiteral("-c:v"), QStringLiteral("libx264"), movie});
        folder = dir.filePath(QStringLiteral("Zinnet"));
        QDir().mkpath(folder);
        for (int i = 0; i < kRecordings; ++i)
            QFile::copy(movie, folder + QStringLiteral("/Zinnet Recording %1.mov").arg(i, 4, 10, QLatin1Char('0')));
    }
    return folder;
}

} // namespace

static void BM_RecordingsScan(benchmark::State &state)
{
    const QString folder = recordingsFolder();
    const QStringList folders {
        folder, QDir::homePath() + QStringLiteral("/Videos/Zinnet"), QDir::homePath() + QStringLiteral("/Videos")};
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<RecordingLibrary::Item> items = RecordingLibrary::scan(folders, folder);
        found = items.size();
        benchmark::DoNotOptimize(items.constData());
    }
    state.counters["recordings"] = double(found);
    state.SetItemsProcessed(state.iterations() * found);
}
BENCHMARK(BM_RecordingsScan)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_RecordingsWindowFirstPaint(benchmark::State &state)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("bench.conf")));
    RecordingLibrary library(defaults);
    library.setFolder(recordingsFolder());
    library.stopWatching();
    while (library.items().size() < kRecordings) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    VirtualScheduler scheduler;
    RecordingActions actions;
    QImage image(QSize(1000, 700), QImage::Format_ARGB32_Premultiplied);
    int cards = 0;
    for (auto _ : state) {
        RecordingsView view(library, actions, scheduler, RecordingCardLoader::Readers {});
        view.resize(image.size());
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        view.render(&image);
        cards = int(view.grid()->cards().size());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cards"] = cards;
}
BENCHMARK(BM_RecordingsWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // A home of its own: the library also looks in the videos folder, which must not be the user's.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    QDir().mkpath(home.path() + QStringLiteral("/Videos/Zinnet"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

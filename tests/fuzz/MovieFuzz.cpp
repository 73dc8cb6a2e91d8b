// MovieFuzz.cpp: a movie in the recordings folder as the recordings window and the preview meet it: its
// facts for the card and the details, its poster, and what a zoomed copy or a clip would be made of. Promises
// checked: a duration is finite and not below 0, a picture size is positive; a poster is upright within
// 520 × 520 and never enlarged; the render plans' output sizes are even and within their limits, their rates
// within 24 to 60 frames a second, and their crops finite rectangles inside the picture.
#include "FuzzSupport.h"

#include "recordings/CameraPath.h"
#include "recordings/RecordingInfo.h"
#include "recordings/RenderPlan.h"

#include <QFile>
#include <QScopeGuard>

#include <cmath>

namespace {

void checkPlan(const RenderPlan &plan, QSize limit, const char *which)
{
    const QSize out = plan.outputSize();
    // A landscape limit turns with an upright movie.
    const bool upright = out.height() > out.width() && limit.width() > limit.height();
    const QSize bound = upright ? limit.transposed() : limit;
    FUZZ_CHECK(out.width() >= 2 && out.height() >= 2 && out.width() % 2 == 0 && out.height() % 2 == 0
            && out.width() <= std::max(bound.width(), 2) && out.height() <= std::max(bound.height(), 2)
            && plan.frameRate() >= 24 && plan.frameRate() <= 60,
        QStringLiteral("%1: %2 × %3 at %4 frames a second")
            .arg(QLatin1String(which))
            .arg(out.width())
            .arg(out.height())
            .arg(plan.frameRate()));
    const QSizeF source(plan.sourceSize());
    for (const double t : {0.0, 0.4, 3.0}) {
        const QRectF crop = plan.crop(t);
        const double slack = 1e-6 * std::max(source.width(), source.height());
        FUZZ_CHECK(CameraPath::isFinite(crop) && crop.width() > 0 && crop.height() > 0 && crop.left() >= -slack
                && crop.top() >= -slack && crop.right() <= source.width() + slack
                && crop.bottom() <= source.height() + slack,
            QStringLiteral("%1: a crop outside %2 × %3").arg(QLatin1String(which)).arg(source.width()).arg(source.height()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A name never used before each time: posters are kept for the run by the movie's path, so a name used
    // again would be answered with an earlier movie's poster. Each movie is removed once read.
    static qint64 s_count = 0;
    const QString path
        = Fuzz::writeFile(QStringLiteral("Zinnet Recording %1.mov").arg(++s_count), Fuzz::bytes(data, size));
    const auto removeMovie = qScopeGuard([&path] { QFile::remove(path); });

    const std::optional<RecordingInfo::Facts> facts = RecordingInfo::readFacts(path);
    if (facts)
        FUZZ_CHECK(std::isfinite(facts->duration) && facts->duration >= 0 && facts->pixelSize.width() > 0
                && facts->pixelSize.height() > 0,
            QStringLiteral("facts: %1 s, %2 × %3")
                .arg(facts->duration)
                .arg(facts->pixelSize.width())
                .arg(facts->pixelSize.height()));

    if (const std::optional<QImage> poster = RecordingInfo::readPoster(path)) {
        FUZZ_CHECK(!poster->isNull() && poster->width() <= RecordingInfo::kPosterMaxSide
                && poster->height() <= RecordingInfo::kPosterMaxSide,
            QStringLiteral("a poster of %1 × %2").arg(poster->width()).arg(poster->height()));
        if (facts) {
            const QSize stored = facts->pixelSize;
            FUZZ_CHECK(std::max(poster->width(), poster->height()) <= std::max(stored.width(), stored.height()),
                QStringLiteral("a poster of %1 × %2 from %3 × %4")
                    .arg(poster->width())
                    .arg(poster->height())
                    .arg(stored.width())
                    .arg(stored.height()));
        }
    }

    if (const Expected<RenderPlan::Source> source = RecordingInfo::readRenderSource(path)) {
        FUZZ_CHECK(source->videoSize.width() > 0 && source->videoSize.height() > 0,
            QStringLiteral("a render source without a picture"));
        checkPlan(RenderPlan::zoom(*source, std::nullopt), QSize(RenderPlan::kZoomMaxWidth, RenderPlan::kZoomMaxHeight),
            "the zoomed copy");
        checkPlan(RenderPlan::preview(*source, std::nullopt, CameraPath::Style::follow(2)),
            QSize(RenderPlan::kPreviewMaxSide, RenderPlan::kPreviewMaxSide), "the preview");
        checkPlan(RenderPlan::clip(*source, std::nullopt), RenderPlan::kClipSize, "the clip");
    }
    return 0;
}

// PointerTrackFuzz.cpp: a recording's pointer track as the program meets it: read beside a movie, renamed
// with it, and turned into the camera path of the preview's zoom, the zoomed copy and the vertical clip, whose
// crops draw frames. Promises checked: a rename changes the "video" field alone (every other value reads as
// before, whatever the name holds); what the writer makes of a track reads back as the same track and
// writes the same bytes again; every crop is a finite rectangle inside the movie's picture, and drawing
// frames through it ends.
#include "FuzzSupport.h"

#include "recorder/RecordingTrack.h"
#include "recordings/CameraPath.h"
#include "recordings/FrameRenderer.h"
#include "recordings/RenderPlan.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc());

QString describe(const RecordingTrack &track)
{
    const Expected<QByteArray> bytes = track.encoded();
    return bytes ? QString::fromUtf8(bytes->left(400)) : QStringLiteral("(a track that can't be written)");
}

void checkRename(const QByteArray &bytes, const std::optional<RecordingTrack> &track)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool object = error.error == QJsonParseError::NoError && document.isObject();
    // A name that begins with U+FEFF, which a reader may take for a byte order mark.
    QStringList names = {QStringLiteral("Zinnet Recording 2.mov"), QStringLiteral("a \"quoted\" \\ name\n.mov"),
        QChar(0xfeff) + QStringLiteral("Take.mov")};
    if (track)
        names << track->video; // renaming to the same name, lone surrogates and all, changes nothing
    for (const QString &name : names) {
        const std::optional<QByteArray> renamed = RecordingTrack::withVideoName(bytes, name);
        FUZZ_CHECK(renamed.has_value() == object, QStringLiteral("a JSON object %1 renamed").arg(object ? "not" : "was"));
        if (!renamed)
            continue;
        QJsonObject before = document.object();
        QJsonObject after = QJsonDocument::fromJson(*renamed, &error).object();
        FUZZ_CHECK(error.error == QJsonParseError::NoError && after.value(QLatin1String("video")).toString() == name,
            QStringLiteral("the renamed file: %1").arg(QString::fromUtf8(renamed->left(400))));
        before.remove(QLatin1String("video"));
        after.remove(QLatin1String("video"));
        FUZZ_CHECK(before == after, QStringLiteral("a rename changed more than the name: %1").arg(QString::fromUtf8(renamed->left(400))));
        if (track) {
            RecordingTrack expected = *track;
            expected.video = name;
            const std::optional<RecordingTrack> read = RecordingTrack::decode(*renamed, kNow);
            FUZZ_CHECK(read && *read == expected, QStringLiteral("after a rename the track reads otherwise: %1")
                                                     .arg(QString::fromUtf8(renamed->left(400))));
        }
    }
}

void checkWriter(const RecordingTrack &track)
{
    const Expected<QByteArray> written = track.encoded();
    if (!written)
        return; // a number JSON can't hold: the recorder never writes one
    const std::optional<RecordingTrack> read = RecordingTrack::decode(*written, kNow);
    FUZZ_CHECK(read, QStringLiteral("what the writer made doesn't read: %1").arg(QString::fromUtf8(written->left(400))));
    FUZZ_CHECK(read->video == track.video && read->events.size() == track.events.size()
            && read->capture.display == track.capture.display && read->fps == track.fps,
        QStringLiteral("written and read: %1").arg(describe(*read)));
    const Expected<QByteArray> again = read->encoded();
    FUZZ_CHECK(again && *again == *written, QStringLiteral("written twice: %1").arg(describe(*read)));
}

// The movie the track belongs to, at a size that keeps drawing quick: the track's own proportions.
RenderPlan::Source movieOf(const RecordingTrack &track)
{
    double w = track.capture.videoWidth;
    double h = track.capture.videoHeight;
    if (!(w >= 2 && h >= 2 && w <= 8192 && h <= 8192))
        w = 1280, h = 720;
    const double s = std::min(1.0, 192 / std::max(w, h));
    const double duration = std::isfinite(track.duration) ? std::clamp(track.duration, 0.0, 30.0) : 5.0;
    return {QSize(std::max(2, int(w * s)), std::max(2, int(h * s))), 60, duration};
}

void checkPlan(const RenderPlan &plan, const RecordingTrack &track, const char *which)
{
    static QImage s_frame;
    if (s_frame.size() != plan.sourceSize()) {
        s_frame = QImage(plan.sourceSize(), QImage::Format_RGB32);
        s_frame.fill(Qt::darkCyan);
    }
    const QSizeF source(plan.sourceSize());
    std::vector<double> times = {0, -1, 0.5, 1e300, std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    for (const RecordingTrack::Event &event : track.events) {
        if (times.size() >= 14)
            break;
        if (event.kind == RecordingTrack::Kind::Down)
            times.insert(times.end(), {event.t - 0.5, event.t, event.t + 1});
    }
    const QSize output = plan.outputSize().scaled(96, 96, Qt::KeepAspectRatio);
    for (std::size_t i = 0; i < times.size(); ++i) {
        const QRectF crop = plan.crop(times[i]);
        const double slack = 1e-6 * std::max(source.width(), source.height());
        FUZZ_CHECK(CameraPath::isFinite(crop) && crop.width() > 0 && crop.height() > 0 && crop.left() >= -slack
                && crop.top() >= -slack && crop.right() <= source.width() + slack
                && crop.bottom() <= source.height() + slack,
            QStringLiteral("%1 at %2 s: the crop (%3, %4, %5 × %6) of %7 × %8")
                .arg(QLatin1String(which))
                .arg(times[i])
                .arg(crop.x())
                .arg(crop.y())
                .arg(crop.width())
                .arg(crop.height())
                .arg(source.width())
                .arg(source.height()));
        if (i < 3 || i % 3 == 0)
            FUZZ_CHECK(FrameRenderer::render(s_frame, crop, output).size() == output, QStringLiteral("no frame drawn"));
    }
}

void checkCamera(const RecordingTrack &track)
{
    const RenderPlan::Source source = movieOf(track);
    checkPlan(RenderPlan::zoom(source, track), track, "the zoomed copy");
    checkPlan(RenderPlan::preview(source, track, CameraPath::Style::follow(2.5)), track, "the preview");
    checkPlan(RenderPlan::clip(source, track), track, "the clip");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const std::optional<RecordingTrack> track = RecordingTrack::decode(bytes, kNow);
    checkRename(bytes, track);
    if (track) {
        checkWriter(*track);
        checkCamera(*track);
    }
    return 0;
}

// StatsFileFuzz.cpp: the statistics file as the program meets it: read by the store at start (a file it
// refuses is set aside), pruned, counted into and saved, and what it shows from it: the summary, the
// insights and their short texts. Promises checked: writing what was read gives back what was read (both
// forms); what the store saves reads back as what it holds; counts, shares and recording totals stay within
// their forms, and the compact count within four characters.
#include "FuzzSupport.h"
#include "StatsInput.h"

#include "stats/SerialQueue.h"
#include "stats/StatsFile.h"
#include "stats/StatsFormat.h"
#include "stats/StatsPercent.h"
#include "stats/StatsStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Runs every save at once on the caller's thread, so each input is saved before the next begins.
class InlineQueue final : public SerialQueue
{
public:
    void post(Task task) override { task(); }
    void postAfter(double, Task) override {} // the delayed saves: flush() makes the one that matters
    void postAndWait(Task task) override { task(); }
};

// Whether two records hold the same. Qt 6.4's QList<qint64>::operator== hands memcmp a null pointer when
// one of two empty lists never held anything and the other was emptied (as pruning leaves a day's hours),
// which UBSan stops on, so the hours are compared here element by element and the rest with the record's own
// operator.
bool sameRecord(const StatsData &a, const StatsData &b)
{
    if (a.days.size() != b.days.size())
        return false;
    for (auto ia = a.days.cbegin(), ib = b.days.cbegin(); ia != a.days.cend(); ++ia, ++ib)
        if (ia.key() != ib.key() || !std::ranges::equal(ia->hours, ib->hours))
            return false;
    const auto withoutHours = [](StatsData data) {
        for (StatsDay &day : data.days)
            day.hours = {};
        return data;
    };
    return withoutHours(a) == withoutHours(b);
}

void checkRoundTrip(const StatsData &data)
{
    for (const bool indented : {false, true}) {
        const Expected<StatsData> again = StatsFile::decode(StatsFile::encode(data, indented));
        FUZZ_CHECK(again && sameRecord(*again, data),
            QStringLiteral("the %1 form of a record reads back otherwise:\n%2")
                .arg(indented ? QStringLiteral("indented") : QStringLiteral("compact"),
                    QString::fromUtf8(StatsFile::encode(data, true))));
    }
}

void checkCounts(const StatsCounts &counts, const char *where)
{
    for (qint64 value : {counts.left, counts.right, counts.other, counts.scroll, counts.drags, counts.doubles,
             counts.dragMillis})
        FUZZ_CHECK(value >= 0, QStringLiteral("%1 holds %2").arg(QLatin1String(where)).arg(value));
    const QString compact = StatsFormat::compact(counts.clicks());
    FUZZ_CHECK(compact.size() <= 4, QStringLiteral("%1 in the compact form: %2").arg(QLatin1String(where), compact));
    StatsInput::checkCountText(StatsFormat::number(counts.clicks()), where);
    StatsInput::checkCountText(StatsFormat::duration(counts.dragMillis / 1000), where);
}

void checkShown(const StatsInput &in)
{
    checkCounts(in.summary.today, "today");
    checkCounts(in.summary.week, "the week");
    checkCounts(in.summary.allTime, "all time");
    for (const StatsSummary::Day &day : in.summary.days)
        checkCounts(day.counts, "a chart day");
    FUZZ_CHECK(in.summary.days.size() == StatsInput::kChartDays, QStringLiteral("chart days: %1").arg(in.summary.days.size()));
    FUZZ_CHECK(in.summary.streakToGo >= 0 && in.summary.streakToGo <= StatsSummary::kStreakClicks,
        QStringLiteral("streak to go: %1").arg(in.summary.streakToGo));

    const StatsInsights &insights = in.insights;
    checkCounts(insights.week, "the insights' week");
    checkCounts(insights.last30, "the last 30 days");
    checkCounts(insights.yearCounts, "the year");
    qint64 peak = 0;
    for (const QList<qint64> &row : insights.heat)
        for (qint64 cell : row) {
            FUZZ_CHECK(cell >= 0, QStringLiteral("a heat cell of %1").arg(cell));
            peak = std::max(peak, cell);
        }
    FUZZ_CHECK(peak == insights.heatPeak, QStringLiteral("heat peak %1, cells up to %2").arg(insights.heatPeak).arg(peak));
    if (insights.weekChange) {
        FUZZ_CHECK(std::isfinite(*insights.weekChange), QStringLiteral("a week change of %1").arg(*insights.weekChange));
        static const QRegularExpression form(QStringLiteral("^[\u2191\u2193] ([0-9]{1,4}|9999\\+)% vs last week$"));
        const QString text = StatsFormat::weekChange(*insights.weekChange);
        FUZZ_CHECK(form.match(text).hasMatch(), text);
    }
    qint64 shares = 0;
    for (const StatsInsights::SoundShare &sound : insights.sounds) {
        FUZZ_CHECK(sound.clicks >= 0 && sound.share >= 0 && sound.share <= 1,
            QStringLiteral("sound %1: %2 clicks, share %3").arg(sound.id).arg(sound.clicks).arg(sound.share));
        const qint64 percent = StatsPercent::rounded(sound.clicks, insights.soundsTotal);
        FUZZ_CHECK(percent >= 0 && percent <= 100, QStringLiteral("sound %1 at %2%").arg(sound.id).arg(percent));
        shares = StatsSum::add(shares, sound.clicks);
    }
    FUZZ_CHECK(shares <= insights.soundsTotal, QStringLiteral("sounds %1 of %2").arg(shares).arg(insights.soundsTotal));
    for (const StatsAppCount &app : insights.topApps)
        FUZZ_CHECK(app.clicks >= 0 && app.clicks <= insights.topAppsTotal,
            QStringLiteral("app %1: %2 of %3").arg(app.bundleID).arg(app.clicks).arg(insights.topAppsTotal));
    const StatsRecordingTotals &recordings = insights.recording.totals;
    FUZZ_CHECK(recordings.count >= 0 && recordings.seconds >= 0 && recordings.clicks >= 0 && recordings.longest >= 0
            && recordings.area >= 0 && recordings.area <= recordings.count && recordings.microphone >= 0
            && recordings.microphone <= recordings.count,
        QStringLiteral("recordings: %1, area %2, microphone %3, seconds %4")
            .arg(recordings.count)
            .arg(recordings.area)
            .arg(recordings.microphone)
            .arg(recordings.seconds));
    StatsInput::checkCountText(StatsFormat::recordings(recordings.count, StatsFormat::Digits::Grouped), "recordings");
    StatsInput::checkCountText(StatsFormat::duration(recordings.seconds), "recording time");
    for (const StatsInsights::Fact &fact : insights.facts)
        StatsInput::checkCountText(fact.text, "a fun fact");
}

// The program's own use: the store loads the file, counts a click and a recording and saves.
void checkStore(const QByteArray &bytes, const StatsInput *read)
{
    const QString folder = Fuzz::folder() + QStringLiteral("/stats");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/stats.json");
    Fuzz::writeFile(QStringLiteral("stats/stats.json"), bytes);

    StatsFile::Hooks hooks;
    hooks.unixSeconds = [] { return qint64(1'772'000'000); };
    const StatsCalendar calendar = read ? read->calendar : StatsCalendar(QTimeZone::utc(), 2);
    const QDateTime now = read ? read->now : StatsInput::lastDay(StatsData(), calendar);
    StatsStore store(std::make_unique<StatsFile>(path, hooks), calendar, 10.0, now, std::make_unique<InlineQueue>());
    if (read) {
        // What the store holds is the record read, pruned: never more days than it keeps.
        FUZZ_CHECK(store.data().days.size() <= read->data.days.size(), QStringLiteral("pruning added days"));
    }
    store.record(StatsKind::Left, 1, QStringLiteral("org.example.Editor"), QStringLiteral("crisp"), now);
    store.recordRecording(75, true, false, 12, {{QStringLiteral("org.example.Editor"), 75}}, now);
    const StatsData held = store.data();
    const StatsSummary summary = store.summary(now, StatsInput::kChartDays);
    FUZZ_CHECK(summary.today.left >= 1, QStringLiteral("the click counted today is not there"));
    store.flush();

    QFile saved(path);
    if (saved.open(QIODevice::ReadOnly)) {
        // A file of a newer format is kept as it was; anything else holds what the store holds.
        const Expected<StatsData> back = StatsFile::decode(saved.readAll());
        FUZZ_CHECK(back, QStringLiteral("the saved file can't be read: %1").arg(back ? QString() : back.error().message));
        if (back->version <= StatsData::kCurrentVersion)
            FUZZ_CHECK(sameRecord(*back, held), QStringLiteral("the saved file reads back otherwise"));
    }
    const Expected<StatsData> exported = StatsFile::decode(store.exportJSON());
    FUZZ_CHECK(exported, QStringLiteral("the export can't be read"));
    StatsData expected = held;
    expected.version = StatsData::kCurrentVersion;
    FUZZ_CHECK(sameRecord(*exported, expected), QStringLiteral("the export reads back otherwise"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const std::optional<StatsInput> in = StatsInput::read(bytes);
    if (in) {
        checkRoundTrip(in->data);
        checkShown(*in);
    }
    checkStore(bytes, in ? &*in : nullptr);
    return 0;
}

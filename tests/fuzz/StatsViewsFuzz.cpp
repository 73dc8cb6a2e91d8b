// StatsViewsFuzz.cpp: the Stats tab's and the share image's text and size helpers over what a statistics file
// gives: captions, chart labels and averages, the heat map's tooltips, the recording figures, the bars'
// widths and the share card. Promises checked: no shown number is negative or not a number, percentages
// stay within 0 to 100 %, bars within their tracks, chart bars within 0 to 1, and the card keeps four cells.
// Names (of applications, of sounds) come from the file as they are and are not counts.
#include "FuzzSupport.h"
#include "StatsInput.h"

#include "stats-ui/BusiestApp.h"
#include "stats-ui/ButtonSplit.h"
#include "stats-ui/ClicksStats.h"
#include "stats-ui/DayChart.h"
#include "stats-ui/FavouriteSoundRow.h"
#include "stats-ui/HeatMap.h"
#include "stats-ui/HeatMapGroup.h"
#include "stats-ui/HowYouRecordGroup.h"
#include "stats-ui/RecordingChart.h"
#include "stats-ui/RecordingHero.h"
#include "stats-ui/ShareCardModel.h"
#include "stats-ui/StatsApps.h"
#include "stats-ui/TodayCard.h"
#include "stats-ui/TopAppsGroup.h"
#include "stats-ui/YearGroup.h"
#include "stats/StatsPercent.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Every run of digits just before a percent sign, which may be split by commas, dots, no-break or
// narrow no-break spaces, must have at most three digits and be worth at most 100 once the
// separators are dropped: "100%" passes, while "101%" and "1,000%" fail.
void checkPercents(const QString &text, const char *where)
{
    static const QRegularExpression percent(QStringLiteral("([0-9][0-9,.\u00a0\u202f]*)%"));
    for (auto match = percent.globalMatch(text); match.hasNext();) {
        QString digits = match.next().captured(1);
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        // The length test comes first because toInt gives 0 for a run too long for an int, and
        // that 0 would pass the bound.
        FUZZ_CHECK(digits.size() <= 3 && digits.toInt() <= 100, QStringLiteral("%1: \"%2\"").arg(QLatin1String(where), text));
    }
}

// Ordinary shown texts get both checks: no negative or nan/inf count, and no percentage above 100.
void checkText(const QString &text, const char *where)
{
    StatsInput::checkCountText(text, where);
    checkPercents(text, where);
}

// An application's or a sound's name is the file's to choose ("org.example.Br>-03", "nan", "x 200%"), not a
// count: a text that shows one is checked with the name taken out.
void checkTextShowing(const QString &text, const QString &name, const char *where)
{
    // The name is replaced by a space, not removed, so the text on either side of it stays apart:
    // a "-" before the name and a "3" after it would otherwise read as "-3".
    QString counts = text;
    // With no name, as when there is no busiest app or a cell shows neither name, the whole text
    // is checked.
    if (!name.isEmpty())
        counts.replace(name, QStringLiteral(" "));
    checkText(counts, where);
}

// The width must be a finite number from 0 up to and including the track's length.
void checkWidth(qreal width, qreal track, const char *where)
{
    FUZZ_CHECK(std::isfinite(width) && width >= 0 && width <= track,
        QStringLiteral("%1: %2 on a track of %3").arg(QLatin1String(where)).arg(width).arg(track));
}

// Walks the clicks side: today's card, the busiest app, the button split, the captions, the day
// chart, the heat map, the year figures and each sound's share, all from the summary and insights
// made when the input was read.
void checkClicks(const StatsInput &in)
{
    const StatsSummary &summary = in.summary;
    const StatsInsights &insights = in.insights;
    checkText(TodayCard::unit(summary.today.clicks()), "today's unit");
    checkText(TodayCard::detail(summary.today), "today's detail");
    // With no busiest app today, its count is taken as 0 and its spoken text is checked with no
    // name taken out.
    checkText(BusiestApp::clicksText(summary.busiestToday ? summary.busiestToday->clicks : 0), "the busiest app");
    checkTextShowing(BusiestApp::spokenText(summary.busiestToday),
        summary.busiestToday ? StatsApps::name(summary.busiestToday->bundleID) : QString(), "the busiest app, spoken");
    checkText(ButtonSplit::doublesText(summary.today), "the double-clicks");
    qreal total = 0;
    // The split is laid out on a 280-wide track. Each segment must fit on it, and so must their
    // sum, so the segments together cannot overrun the track.
    for (const ButtonSplit::Segment &segment : ButtonSplit::segments(summary.today, 280)) {
        checkWidth(segment.width, 280, "a button's segment");
        total += segment.width;
    }
    FUZZ_CHECK(total <= 280, QStringLiteral("the button segments take %1 of 280").arg(total));
    if (const auto caption = ClicksStats::weekCaption(insights))
        StatsInput::checkCountText(caption->text, "the week's caption"); // a rise may be any number of percent
    if (const auto caption = ClicksStats::allTimeCaption(summary))
        checkText(caption->text, "the all-time caption");
    checkText(ClicksStats::streakCaption(summary, insights).text, "the streak's caption");
    // The chart's peak is never negative, and its average, when there is one, lies between 0 and
    // that peak.
    FUZZ_CHECK(DayChart::peak(summary.days) >= 0, QStringLiteral("a chart peak below 0"));
    if (const std::optional<qint64> average = DayChart::average(summary.days))
        FUZZ_CHECK(*average >= 0 && *average <= DayChart::peak(summary.days), QStringLiteral("average %1").arg(*average));
    for (const StatsSummary::Day &day : summary.days)
        checkText(DayChart::label(day), "a day's label");
    // Seven rows and the hours 0, 5, 10, 15 and 20 give 35 tooltips, a sample of the 168 cells.
    for (int row = 0; row < 7; ++row)
        for (int hour = 0; hour < 24; hour += 5)
            checkText(HeatMap::tooltip(insights, row, hour), "a heat tooltip");
    checkText(HeatMap::spokenSummary(insights), "the heat map, spoken");
    if (const auto detail = HeatMapGroup::detail(insights.heatDays))
        checkText(*detail, "the heat map's detail");
    checkText(HeatMapGroup::busiestLine(insights), "the busiest hour");
    checkText(TopAppsGroup::detail(insights.since, in.now), "the top apps' detail");
    checkText(YearGroup::scrollDetail(insights), "the scroll distance");
    checkText(YearGroup::dragDetail(insights.yearCounts), "the drags");
    for (const StatsInsights::SoundShare &sound : insights.sounds) {
        // Each sound's share is rounded against the total of all sounds and shown as "N%", so the
        // rounding must keep it within 0 to 100.
        checkText(QString::number(StatsPercent::rounded(sound.clicks, insights.soundsTotal)) + QStringLiteral("%"),
            "a sound's share");
    }
}

void checkRecording(const StatsInput &in)
{
    const StatsInsights::Recording &recording = in.insights.recording;
    const StatsRecordingTotals &totals = recording.totals;
    checkText(RecordingHero::clicksPerMinute(totals.seconds, totals.clicks), "clicks a minute");
    checkText(RecordingHero::countsLine(totals), "the recordings' counts");
    // The area and microphone counts are drawn as parts of all recordings on a 240-wide track, and
    // each bar must fit it whatever counts the file holds.
    checkWidth(HowYouRecordGroup::solidWidth(240, totals.area, totals.count), 240, "the area bar");
    checkWidth(HowYouRecordGroup::solidWidth(240, totals.microphone, totals.count), 240, "the microphone bar");
    FUZZ_CHECK(RecordingChart::peak(recording.days) >= 0, QStringLiteral("a recording chart peak below 0"));
    for (const StatsInsights::RecordingDay &day : recording.days)
        checkText(RecordingChart::label(day), "a recording day's label");
}

// Builds the share card for each of the four pairs of kind (clicks or recording) and period (week
// or all time), and checks its hero, chip, subline, cells and bars.
void checkShareCards(const StatsInput &in)
{
    // The favourite sound is the first of the insights' sounds. With none, its name is empty and
    // no cell is matched to it.
    const QString soundName
        = in.insights.sounds.isEmpty() ? QString() : FavouriteSoundRow::name(in.insights.sounds.first().id);
    for (const ShareKind kind : {ShareKind::Clicks, ShareKind::Recording}) {
        for (const SharePeriod period : {SharePeriod::Week, SharePeriod::AllTime}) {
            const ShareCardModel card = ShareCardModel::make(kind, period, in.summary, in.insights, true, in.calendar);
            checkText(card.hero, "the card's hero");
            if (card.chip)
                StatsInput::checkCountText(card.chip->text, "the card's chip"); // the week's change, too
            if (card.subline)
                checkText(*card.subline, "the card's subline");
            FUZZ_CHECK(card.cells.size() == 4, QStringLiteral("%1 cells").arg(card.cells.size()));
            for (const ShareCardModel::Cell &cell : card.cells) {
                // The top application's cell and the favourite sound's show their names.
                const QString name = cell.appIcon ? StatsApps::name(*cell.appIcon)
                    : cell.value == soundName     ? soundName
                                                  : QString();
                checkTextShowing(cell.value, name, "a card cell");
            }
            // Card bars are fractions: each must be finite and within 0 to 1.
            for (const ShareCardModel::Bar &bar : card.bars)
                FUZZ_CHECK(std::isfinite(bar.value) && bar.value >= 0 && bar.value <= 1,
                    QStringLiteral("a card bar of %1").arg(bar.value));
        }
    }
}

} // namespace

// libFuzzer calls this once before any input. It starts the support's GUI application, so the
// helpers below run inside it.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An input the reader refuses ends here with no further checks; read has already required that
    // the refusal gives a reason.
    if (const std::optional<StatsInput> in = StatsInput::read(Fuzz::bytes(data, size))) {
        checkClicks(*in);
        checkRecording(*in);
        checkShareCards(*in);
    }
    return 0;
}

// RecordingHero.cpp: the card's two columns (painted), its chart and its washed box.
#include "stats-ui/RecordingHero.h"

#include "stats-ui/CardBackground.h"
#include "stats-ui/RecordingChart.h"
#include "stats-ui/RoomShare.h"
#include "stats-ui/StatsCharts.h"
#include "stats/SaturatingSum.h"
#include "stats/StatsFormat.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A demibold font with absolute letter spacing, used for the small capital headings of both
// columns.
QFont tracked(qreal size, qreal tracking)
{
    QFont font = Theme::font(size, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

constexpr qreal kColumnGap = 8; // the least room between the two columns
// Figures too wide for their column shrink as a tile's value does, lines of text as a tile's caption, before
// they are cut.
constexpr qreal kFigureShrink = 0.6;
constexpr qreal kLineShrink = 0.8;

// "RECORDED", the total and the counts line on the left; the clicks a minute on the right.
class HeroTop : public QWidget
{
public:
    HeroTop() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

    // The three strings come preformatted from RecordingHero::setRecording.
    void set(const QString &total, const QString &counts, const QString &perMinute)
    {
        m_total = total;
        m_counts = counts;
        m_perMinute = perMinute;
        // Assistive technology reads the whole top as one sentence.
        setAccessibleName(QStringLiteral("Recorded %1, %2, %3 clicks a minute while recording").arg(total, counts, perMinute));
        update();
    }

    QSize sizeHint() const override
    {
        // The height is taken from the left column alone: heading, 2, total, 2, counts line. The
        // 300 width is a preference under the Expanding policy.
        const qreal left = lineHeight(tracked(10.5, 0.8)) + 2 + lineHeight(Theme::font(34, QFont::DemiBold)) + 2
            + lineHeight(Theme::font(11.5));
        return QSize(300, int(std::ceil(left)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFont heading = tracked(10.5, 0.8);
        const QFont total = Theme::font(34, QFont::DemiBold);
        const QFont counts = Theme::font(11.5);
        const QFont rightHeading = tracked(9.5, 0.7);
        const QFont figure = Theme::font(20, QFont::DemiBold);
        const QFont note = Theme::font(10.5);
        const QString perMinuteHeading = QStringLiteral("CLICKS A MINUTE");
        const QString perMinuteNote = QStringLiteral("while recording");

        // The two columns side by side, at least kColumnGap apart: when a figure (an edited file's) makes them
        // too wide together, they share the width, and each figure fits itself into its column.
        const auto widest = [](std::initializer_list<std::pair<QFont, QString>> lines) {
            qreal most = 0;
            for (const auto &[font, text] : lines)
                most = std::max(most, QFontMetricsF(font).horizontalAdvance(text));
            return most;
        };
        const QList<qreal> columns = RoomShare::split(
            {widest({{heading, QStringLiteral("RECORDED")}, {total, m_total}, {counts, m_counts}}),
                widest({{rightHeading, perMinuteHeading}, {figure, m_perMinute}, {note, perMinuteNote}})},
            width() - kColumnGap);
        // The widths come back in the order given: the left column first, then the right.
        const qreal leftWidth = columns.at(0);
        const qreal rightWidth = columns.at(1);

        qreal y = 0;
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        Theme::drawFittedText(painter, QRectF(0, y, leftWidth, lineHeight(heading)), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("RECORDED"), heading, 1);
        y += lineHeight(heading) + 2;
        painter.setPen(Theme::primary().resolve(this));
        Theme::drawFittedText(painter, QRectF(0, y, leftWidth, lineHeight(total)), Qt::AlignLeft | Qt::AlignVCenter,
            m_total, total, kFigureShrink);
        y += lineHeight(total) + 2;
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        Theme::drawFittedText(painter, QRectF(0, y, leftWidth, lineHeight(counts)), Qt::AlignLeft | Qt::AlignVCenter,
            m_counts, counts, kLineShrink);

        // The right column ends at the widget's right edge, so any spare width falls between the
        // two columns.
        const qreal right = width() - rightWidth;
        y = 0;
        painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
        Theme::drawFittedText(painter, QRectF(right, y, rightWidth, lineHeight(rightHeading)),
            Qt::AlignRight | Qt::AlignVCenter, perMinuteHeading, rightHeading, 1);
        // The right column's lines are 3 px apart where the left's are 2, so the two columns don't
        // line up row by row.
        y += lineHeight(rightHeading) + 3;
        painter.setPen(Theme::primary().resolve(this));
        Theme::drawFittedText(painter, QRectF(right, y, rightWidth, lineHeight(figure)),
            Qt::AlignRight | Qt::AlignVCenter, m_perMinute, figure, kFigureShrink);
        y += lineHeight(figure) + 3;
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        Theme::drawFittedText(painter, QRectF(right, y, rightWidth, lineHeight(note)),
            Qt::AlignRight | Qt::AlignVCenter, perMinuteNote, note, 1);
    }

private:
    QString m_total;
    QString m_counts;
    QString m_perMinute;
};

} // namespace

RecordingHero::RecordingHero(bool isSnapshot, QWidget *parent)
    : QWidget(parent)
    , m_top(new HeroTop)
    , m_chart(new RecordingChart(isSnapshot))
{
    // The painted top sits above the chart, 16 px apart and 16 px inside the card's edge.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(m_top);
    column->addWidget(m_chart);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString RecordingHero::clicksPerMinute(qint64 seconds, qint64 clicks)
{
    // Under a minute of recording there is too little time for a rate, so a dash is shown.
    if (seconds < 60)
        return QStringLiteral("–");
    // For example, 12 clicks over 90 s give 12 / 1.5 = 8.0, shown with one decimal. 250 clicks
    // over 600 s give 25, which reaches 10 and is shown rounded as a plain number.
    const double perMinute = double(clicks) / (double(seconds) / 60.0);
    if (perMinute >= 10)
        return StatsFormat::number(StatsSum::rounded(perMinute));
    return QString::number(perMinute, 'f', 1);
}

QString RecordingHero::countsLine(const StatsRecordingTotals &totals)
{
    const QString recordings = StatsFormat::recordings(totals.count, StatsFormat::Digits::Grouped);
    const QString clicks
        = totals.clicks == 1 ? QStringLiteral("1 click") : StatsFormat::number(totals.clicks) + QStringLiteral(" clicks");
    // For example "… · 1 click on camera", the recordings text before the dot.
    return recordings + QStringLiteral(" · ") + clicks + QStringLiteral(" on camera");
}

void RecordingHero::setRecording(const StatsInsights::Recording &recording)
{
    // m_top is always the HeroTop made in the constructor, which is what makes this cast hold.
    static_cast<HeroTop *>(m_top)->set(StatsFormat::duration(recording.totals.seconds), countsLine(recording.totals),
        clicksPerMinute(recording.totals.seconds, recording.totals.clicks));
    m_chart->setDays(recording.days);
}

void RecordingHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The card is tinted with the recording colour at 0.08.
    CardBackground::paint(painter, QRectF(rect()), this, StatsCharts::record(), 0.08);
}

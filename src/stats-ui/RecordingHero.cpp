// RecordingHero.cpp: the card's two columns (painted), its chart and its washed box.
#include "stats-ui/RecordingHero.h"

#include "stats-ui/CardBackground.h"
#include "stats-ui/RecordingChart.h"
#include "stats-ui/StatsCharts.h"
#include "stats/SaturatingSum.h"
#include "stats/StatsFormat.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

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

// "RECORDED", the total and the counts line on the left; the clicks a minute on the right.
class HeroTop : public QWidget
{
public:
    HeroTop() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

    void set(const QString &total, const QString &counts, const QString &perMinute)
    {
        m_total = total;
        m_counts = counts;
        m_perMinute = perMinute;
        setAccessibleName(QStringLiteral("Recorded %1, %2, %3 clicks a minute while recording").arg(total, counts, perMinute));
        update();
    }

    QSize sizeHint() const override
    {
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
        qreal y = 0;
        painter.setFont(heading);
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(0, y, width(), lineHeight(heading)), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RECORDED"));
        y += lineHeight(heading) + 2;
        painter.setFont(total);
        painter.setPen(Theme::primary().resolve(this));
        painter.drawText(QRectF(0, y, width(), lineHeight(total)), Qt::AlignLeft | Qt::AlignVCenter, m_total);
        y += lineHeight(total) + 2;
        painter.setFont(counts);
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(0, y, width(), lineHeight(counts)), Qt::AlignLeft | Qt::AlignVCenter, m_counts);

        const QFont rightHeading = tracked(9.5, 0.7);
        const QFont figure = Theme::font(20, QFont::DemiBold);
        const QFont note = Theme::font(10.5);
        y = 0;
        painter.setFont(rightHeading);
        painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
        painter.drawText(QRectF(0, y, width(), lineHeight(rightHeading)), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("CLICKS A MINUTE"));
        y += lineHeight(rightHeading) + 3;
        painter.setFont(figure);
        painter.setPen(Theme::primary().resolve(this));
        painter.drawText(QRectF(0, y, width(), lineHeight(figure)), Qt::AlignRight | Qt::AlignVCenter, m_perMinute);
        y += lineHeight(figure) + 3;
        painter.setFont(note);
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(0, y, width(), lineHeight(note)), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("while recording"));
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
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(m_top);
    column->addWidget(m_chart);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString RecordingHero::clicksPerMinute(qint64 seconds, qint64 clicks)
{
    if (seconds < 60)
        return QStringLiteral("–");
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
    return recordings + QStringLiteral(" · ") + clicks + QStringLiteral(" on camera");
}

void RecordingHero::setRecording(const StatsInsights::Recording &recording)
{
    static_cast<HeroTop *>(m_top)->set(StatsFormat::duration(recording.totals.seconds), countsLine(recording.totals),
        clicksPerMinute(recording.totals.seconds, recording.totals.clicks));
    m_chart->setDays(recording.days);
}

void RecordingHero::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CardBackground::paint(painter, QRectF(rect()), this, StatsCharts::record(), 0.08);
}

// YearGroup.cpp: the headline (painted), the rows and the texts they show.
#include "stats-ui/YearGroup.h"

#include "stats-ui/FavouriteSoundRow.h"
#include "stats-ui/YearRow.h"
#include "stats/StatsFormat.h"
#include "theme/GroupHeader.h"
#include "theme/RowDivider.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Matches the divider inset of 14 that the group puts under the headline.
constexpr qreal kPadding = 14; // the headline's, left and right
constexpr qreal kSpacing = 6; // between the count and "clicks"
constexpr qreal kDaysGap = 6; // the least room before the active days
// The smallest scale the count may be shrunk to before it is cut.
constexpr qreal kClicksShrink = 0.6;

QFont clicksFont()
{
    return Theme::font(26, QFont::DemiBold);
}

// This year's clicks, "clicks", and the active days at the trailing end, on one baseline.
class Headline : public QWidget
{
public:
    // The width follows the group, and the height stays at the size hint.
    Headline() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

    void set(const QString &clicks, const QString &days)
    {
        m_clicks = clicks;
        m_days = days;
        // Assistive technology reads one phrase rather than three painted pieces.
        setAccessibleName(QStringLiteral("%1 clicks, %2").arg(clicks, days));
        update();
    }
    // YearGroup::headline() returns this, joining the same pieces that are painted.
    QString text() const { return m_clicks + QStringLiteral(" clicks ") + m_days; }

    // Height: 12 above, the count font's line, then 10 below. 240 is the preferred width and 120
    // the least width.
    QSize sizeHint() const override { return QSize(240, int(std::ceil(12 + QFontMetricsF(clicksFont()).height() + 10))); }
    QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // "clicks" and the active days keep their sizes; a count too wide for what is left (an edited file's)
        // shrinks as a tile's value does before it is cut.
        const QFont unitFont = Theme::font(12, QFont::Medium);
        const QFont daysFont = Theme::font(11);
        const qreal unitWidth = QFontMetricsF(unitFont).horizontalAdvance(QStringLiteral("clicks"));
        const qreal daysWidth = QFontMetricsF(daysFont).horizontalAdvance(m_days);
        // The unit and the days keep their full widths, and the count gets the rest. Example:
        // width 300, unit 36, days 80 gives 300 − 28 − 6 − 36 − 6 − 80 = 144.
        const qreal clicksRoom = width() - 2 * kPadding - kSpacing - unitWidth - kDaysGap - daysWidth;
        const Theme::FittedText clicks = Theme::fitText(m_clicks, clicksFont(), clicksRoom, kClicksShrink);
        // The baseline comes from the unshrunk font, so a shrunk count still shares one baseline
        // with "clicks" and the days.
        const qreal baseline = 12 + QFontMetricsF(clicksFont()).ascent();
        painter.setFont(clicks.font);
        painter.setPen(Theme::primary().resolve(this));
        painter.drawText(QPointF(kPadding, baseline), clicks.text);
        // This is measured with the fitted font, so "clicks" follows a shrunk or cut count
        // directly.
        const qreal after = kPadding + QFontMetricsF(clicks.font).horizontalAdvance(clicks.text) + kSpacing;
        painter.setFont(unitFont);
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QPointF(after, baseline), QStringLiteral("clicks"));
        painter.setFont(daysFont);
        painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
        // The days are right-aligned against the trailing padding, whatever the count's width.
        painter.drawText(QPointF(width() - kPadding - daysWidth, baseline), m_days);
    }

private:
    QString m_clicks;
    QString m_days;
};

} // namespace

// The base class gets no header at first; m_header is installed in the body, and its title stays
// empty until setInsights runs.
YearGroup::YearGroup(QWidget *parent)
    : SettingsGroup(nullptr, parent)
    , m_header(new GroupHeader(QString()))
    , m_headline(new Headline)
    , m_scrolled(new YearRow(QStringLiteral("arrow.up.and.down"), Theme::system(Theme::SystemColor::Indigo),
          QStringLiteral("Scrolled")))
    , m_dragged(new YearRow(QStringLiteral("hand.draw.fill"), Theme::system(Theme::SystemColor::Pink),
          QStringLiteral("Dragged")))
    , m_doubles(new YearRow(QStringLiteral("cursorarrow.click.2"), Theme::system(Theme::SystemColor::Teal),
          QStringLiteral("Double-clicks")))
    , m_favourite(new FavouriteSoundRow)
{
    setHeader(m_header);
    addRow(m_headline);
    // The rows' dividers start at YearRow::kDividerInset, which is 12 + 22 + 10 = 44, where a
    // row's texts begin after its disc.
    addDivider(14);
    addRow(m_scrolled);
    addDivider(YearRow::kDividerInset);
    addRow(m_dragged);
    addDivider(YearRow::kDividerInset);
    addRow(m_doubles);
    // This divider is kept so it can be hidden together with the favourite row.
    m_favouriteDivider = addDivider(YearRow::kDividerInset);
    addRow(m_favourite);
    // Default insights give every row its texts before the first real data arrives.
    setInsights(StatsInsights());
}

QString YearGroup::headline() const
{
    // The cast holds because m_headline is always constructed as a Headline.
    return static_cast<Headline *>(m_headline)->text();
}

QString YearGroup::scrollDetail(const StatsInsights &insights)
{
    // The points per notch are truncated for display: 70.9 shows as "~70 pt". A NaN or infinite
    // value shows as "~0 pt" rather than going through a conversion to qint64.
    const double points = std::isfinite(insights.pointsPerNotch) ? std::trunc(insights.pointsPerNotch) : 0;
    return QStringLiteral("Estimate: ") + StatsFormat::number(insights.allTime.scroll) + QStringLiteral(" notches at ~")
        + QString::number(qint64(points)) + QStringLiteral(" pt each");
}

QString YearGroup::dragDetail(const StatsCounts &year)
{
    // Below 1 ms there is no drag time to show. Otherwise the milliseconds are truncated to whole
    // seconds: 59,999 ms becomes 59 s.
    if (year.dragMillis < 1)
        return QStringLiteral("This year");
    return StatsFormat::duration(year.dragMillis / 1000) + QStringLiteral(" of dragging");
}

void YearGroup::setInsights(const StatsInsights &insights)
{
    m_header->setTitle(QStringLiteral("Your %1 so far").arg(insights.year));
    const qint64 days = insights.yearActiveDays;
    static_cast<Headline *>(m_headline)
        ->set(StatsFormat::number(insights.yearCounts.clicks()),
            QString::number(days) + (days == 1 ? QStringLiteral(" active day") : QStringLiteral(" active days")));
    // The distance covers all time, unlike the other rows, which show this year.
    m_scrolled->set(QStringLiteral("≈ ") + StatsInsights::distance(insights.scrollMeters), scrollDetail(insights));
    m_dragged->set(StatsFormat::number(insights.yearCounts.drags) + QStringLiteral(" times"),
        dragDetail(insights.yearCounts));
    m_doubles->set(StatsFormat::number(insights.yearCounts.doubles), QStringLiteral("This year"));
    // The row and its divider are shown only when some sound exists. set is only called then,
    // because constFirst needs a non-empty list.
    const bool sound = !insights.sounds.isEmpty();
    m_favouriteDivider->setVisible(sound);
    m_favourite->setVisible(sound);
    if (sound)
        m_favourite->set(insights.sounds.constFirst(), insights.soundsTotal);
}

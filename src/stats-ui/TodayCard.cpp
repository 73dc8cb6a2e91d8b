// TodayCard.cpp: the card's count column (painted), its corner and chart, and its washed box.
#include "stats-ui/TodayCard.h"

#include "stats-ui/BusiestApp.h"
#include "stats-ui/CardBackground.h"
#include "stats-ui/DayChart.h"
#include "stats/StatsFormat.h"
#include "theme/AnimatedValue.h"
#include "theme/Motion.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kLineSpacing = 2;
constexpr qreal kUnitSpacing = 6;
// A count too wide for the card (an edited file's) shrinks as a tile's value does before it is cut, and the
// detail line as a tile's caption does.
constexpr qreal kCountShrink = 0.6;
constexpr qreal kDetailShrink = 0.8;

QFont headingFont()
{
    QFont font = Theme::font(10.5, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}

QFont countFont()
{
    return Theme::font(38, QFont::DemiBold);
}

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// The roll of a changing count: a spring of response 0.3 s and damping fraction 0.85.
const Motion &rollMotion()
{
    static const Motion s_motion = Motion::spring(0.3, 0.85);
    return s_motion;
}

// "TODAY", the count with its unit, and the detail line; one element for assistive technology. A new count
// rolls in: the characters that changed, matched from the right, slide a line up and out while their
// successors slide in from below (down and in from above when the count fell); the others stay put. Only on
// screen: not in a still picture, not while hidden (the first count of a new pane), and not under Reduce
// Motion, where the count simply changes.
class CountColumn : public QWidget
{
public:
    explicit CountColumn(bool isSnapshot)
        : m_animates(!isSnapshot)
    {
        setObjectName(QStringLiteral("todayCount"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_roll.onChange = [this] { update(); };
    }

    void set(qint64 clicks, const QString &detail)
    {
        if (clicks != m_clicks && m_animates && isVisible() && !Theme::reduceMotion()) {
            m_previous = StatsFormat::number(m_clicks);
            m_rising = clicks > m_clicks;
            m_roll.setValue(0);
            m_roll.animateTo(1, rollMotion());
        }
        m_clicks = clicks;
        m_detail = detail;
        setAccessibleName(QStringLiteral("Today %1 %2, %3")
                              .arg(StatsFormat::number(clicks), TodayCard::unit(clicks), detail));
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        const qreal width = std::max(QFontMetricsF(Theme::font(11.5)).horizontalAdvance(m_detail),
            QFontMetricsF(countFont()).horizontalAdvance(StatsFormat::number(m_clicks)) + kUnitSpacing
                + QFontMetricsF(Theme::font(13, QFont::Medium)).horizontalAdvance(TodayCard::unit(m_clicks)));
        const qreal height = lineHeight(headingFont()) + kLineSpacing + lineHeight(countFont()) + kLineSpacing
            + lineHeight(Theme::font(11.5));
        return QSize(int(std::ceil(width)), int(std::ceil(height)));
    }
    // As narrow as the heading: the count and the detail fit themselves into what the card has left.
    QSize minimumSizeHint() const override
    {
        return QSize(int(std::ceil(QFontMetricsF(headingFont()).horizontalAdvance(QStringLiteral("TODAY")))),
            sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        qreal y = 0;
        painter.setFont(headingFont());
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(0, y, width(), lineHeight(headingFont())), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("TODAY"));
        y += lineHeight(headingFont()) + kLineSpacing;

        // The unit keeps its size and place after the count; the count takes the rest of the line.
        const QFont unitFont = Theme::font(13, QFont::Medium);
        const QString unit = TodayCard::unit(m_clicks);
        const qreal countRoom = width() - kUnitSpacing - QFontMetricsF(unitFont).horizontalAdvance(unit);
        const Theme::FittedText count
            = Theme::fitText(StatsFormat::number(m_clicks), countFont(), countRoom, kCountShrink);
        const qreal baseline = y + QFontMetricsF(countFont()).ascent();
        painter.setFont(count.font);
        painter.setPen(Theme::primary().resolve(this));
        if (m_roll.isRunning() && count.scale == 1)
            paintRoll(painter, count.text, QRectF(0, y, width(), lineHeight(countFont())), baseline);
        else
            painter.drawText(QPointF(0, baseline), count.text);
        const qreal countWidth = QFontMetricsF(count.font).horizontalAdvance(count.text);
        painter.setFont(unitFont);
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QPointF(countWidth + kUnitSpacing, baseline), unit);
        y += lineHeight(countFont()) + kLineSpacing;

        Theme::drawFittedText(painter, QRectF(0, y, width(), lineHeight(Theme::font(11.5))),
            Qt::AlignLeft | Qt::AlignVCenter, m_detail, Theme::font(11.5), kDetailShrink);
    }

private:
    // Both counts laid out from the left edge of the new one, matched character by character from the right.
    void paintRoll(QPainter &painter, const QString &count, const QRectF &line, qreal baseline) const
    {
        const QFontMetricsF metrics(countFont());
        const qreal progress = m_roll.value();
        const qreal travel = (m_rising ? 1 : -1) * line.height();
        const qreal newEnd = metrics.horizontalAdvance(count);
        const qreal oldStart = newEnd - metrics.horizontalAdvance(m_previous);
        painter.save();
        painter.setClipRect(line.adjusted(-line.height(), 0, line.height(), 0));
        const auto draw = [&](const QString &text, qreal start, int index, qreal lift, qreal opacity) {
            painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
            painter.drawText(QPointF(start + metrics.horizontalAdvance(text.left(index)), baseline + lift), text.at(index));
        };
        for (qsizetype fromRight = 0; fromRight < std::max(count.size(), m_previous.size()); ++fromRight) {
            const qsizetype now = count.size() - 1 - fromRight;
            const qsizetype before = m_previous.size() - 1 - fromRight;
            if (now >= 0 && before >= 0 && count.at(now) == m_previous.at(before)) {
                draw(count, 0, int(now), 0, 1);
                continue;
            }
            if (before >= 0)
                draw(m_previous, oldStart, int(before), -progress * travel, 1 - progress);
            if (now >= 0)
                draw(count, 0, int(now), (1 - progress) * travel, progress);
        }
        painter.restore();
    }

    bool m_animates;
    qint64 m_clicks = 0;
    QString m_detail;
    QString m_previous;
    bool m_rising = true;
    AnimatedValue m_roll {1};
};

} // namespace

TodayCard::TodayCard(bool isSnapshot, QWidget *parent)
    : QWidget(parent)
    , m_count(new CountColumn(isSnapshot))
    , m_busiest(new BusiestApp)
    , m_chart(new DayChart(isSnapshot))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    // No stretch factor: a stretching item is the first to give up room, and the count comes before the corner.
    top->addWidget(m_count, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(m_busiest, 0, Qt::AlignTop | Qt::AlignRight);
    column->addLayout(top);
    column->addWidget(m_chart);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSummary(StatsSummary());
}

QString TodayCard::unit(qint64 clicks)
{
    return clicks == 1 ? QStringLiteral("click") : QStringLiteral("clicks");
}

QString TodayCard::detail(const StatsCounts &today)
{
    return StatsFormat::number(today.scroll) + QStringLiteral(" scroll ")
        + (today.scroll == 1 ? QStringLiteral("notch") : QStringLiteral("notches")) + QStringLiteral(" · ")
        + StatsFormat::number(today.drags) + QStringLiteral(" ")
        + (today.drags == 1 ? QStringLiteral("drag") : QStringLiteral("drags"));
}

void TodayCard::setSummary(const StatsSummary &summary)
{
    static_cast<CountColumn *>(m_count)->set(summary.today.clicks(), detail(summary.today));
    m_busiest->setApp(summary.busiestToday);
    m_chart->setDays(summary.days);
}

void TodayCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CardBackground::paint(painter, QRectF(rect()), this, Theme::accent(), 0.09);
}

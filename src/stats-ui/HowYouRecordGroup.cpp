// HowYouRecordGroup.cpp: the split rows (painted) and the clicks row.
#include "stats-ui/HowYouRecordGroup.h"

#include "stats-ui/RoomShare.h"
#include "stats-ui/SymbolDisc.h"
#include "stats-ui/YearRow.h"
#include "stats/StatsFormat.h"
#include "theme/GroupHeader.h"
#include "theme/RowDivider.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSidePadding = 12;
constexpr qreal kVerticalPadding = 9;
constexpr qreal kDisc = 22;
constexpr qreal kSpacing = 10;
// The height of the bar under the title, shared by the size hint and paintEvent.
constexpr qreal kBarHeight = 5;
// The gap between the bar's solid part and its faded rest. solidWidth also takes it out of the
// width.
constexpr qreal kGap = 2;
constexpr qreal kCountsGap = 6; // the least room between the title and the counts
constexpr qreal kCountsShrink = 0.8; // as a tile's caption, before they are cut

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// Two counts of one whole: the title and "Left n · Right m" over a bar of the left part and the rest.
class SplitRow : public QWidget
{
public:
    SplitRow(const QString &symbol, const DynamicColor &tint, const QString &title)
        : m_symbol(symbol)
        , m_tint(tint)
        , m_title(title)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void set(const QString &leftLabel, qint64 left, const QString &rightLabel, qint64 right, qint64 total)
    {
        // Plain digits, never grouped.
        m_counts = QStringLiteral("%1 %2 · %3 %4").arg(leftLabel).arg(left).arg(rightLabel).arg(right);
        m_left = left;
        m_total = total;
        setAccessibleName(m_title + QStringLiteral(", ") + m_counts);
        update();
    }
    QString counts() const { return m_counts; }

    QSize sizeHint() const override
    {
        // The height is the title line, 5 px, and the 5 px bar, or the 22 px disc if that is
        // taller, plus 9 px above and below. A 15 px title line gives 25, so the row is 43 px
        // high.
        const qreal text = lineHeight(Theme::font(12, QFont::Medium)) + 5 + kBarHeight;
        return QSize(240, int(std::ceil(2 * kVerticalPadding + std::max(kDisc, text))));
    }
    QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal middle = height() / 2.0;
        SymbolDisc::paint(painter, QRectF(kSidePadding, middle - kDisc / 2, kDisc, kDisc), m_symbol, m_tint, this);
        const qreal left = kSidePadding + kDisc + kSpacing;
        const qreal width = this->width() - left - kSidePadding;
        const QFont titleFont = Theme::font(12, QFont::Medium);
        // The title line and the bar together are centred vertically on the row's middle.
        const qreal top = middle - (lineHeight(titleFont) + 5 + kBarHeight) / 2;
        const QRectF line(left, top, width, lineHeight(titleFont));
        // Counts too wide for the line (an edited file's) share it with the title rather than run over it.
        const QFont countsFont = Theme::font(11);
        // Both natural widths share the line's width less kCountsGap. room.at(0) is the title's
        // width and room.at(1) the counts' width.
        const QList<qreal> room = RoomShare::split({QFontMetricsF(titleFont).horizontalAdvance(m_title),
                                                       QFontMetricsF(countsFont).horizontalAdvance(m_counts)},
            width - kCountsGap);
        painter.setPen(Theme::primary().resolve(this));
        // The title is drawn with a factor of 1, where the counts get kCountsShrink.
        Theme::drawFittedText(painter, QRectF(left, top, room.at(0), line.height()), Qt::AlignLeft | Qt::AlignVCenter,
            m_title, titleFont, 1);
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        // The counts are right-aligned so they end at the line's right edge.
        Theme::drawFittedText(painter, QRectF(line.right() - room.at(1), top, room.at(1), line.height()),
            Qt::AlignRight | Qt::AlignVCenter, m_counts, countsFont, kCountsShrink);

        const QRectF bar(left, line.bottom() + 5, width, kBarHeight);
        // Clipping both fills to a capsule rounds the bar's ends. restore() drops the clip before
        // anything else is painted.
        painter.save();
        painter.setClipPath(Shapes::capsule(bar));
        const qreal solid = HowYouRecordGroup::solidWidth(width, m_left, m_total);
        painter.fillRect(QRectF(bar.left(), bar.top(), solid, kBarHeight), m_tint.resolve(this));
        // The faded rest starts 2 px after the solid part. When the solid part fills width − kGap,
        // the rest has zero width.
        const qreal rest = bar.left() + solid + kGap;
        painter.fillRect(QRectF(rest, bar.top(), bar.right() - rest, kBarHeight), m_tint.withOpacity(0.25).resolve(this));
        painter.restore();
    }

private:
    QString m_symbol;
    DynamicColor m_tint;
    QString m_title;
    QString m_counts;
    qint64 m_left = 0;
    // An unset row has no solid part.
    qint64 m_total = 1;
};

} // namespace

HowYouRecordGroup::HowYouRecordGroup(QWidget *parent)
    : SettingsGroup(new GroupHeader(QStringLiteral("How you record")), parent)
    , m_area(new SplitRow(QStringLiteral("rectangle.dashed"), Theme::system(Theme::SystemColor::Indigo),
          QStringLiteral("Full screen or area")))
    , m_microphone(new SplitRow(QStringLiteral("mic.fill"), Theme::system(Theme::SystemColor::Green),
          QStringLiteral("Microphone")))
    , m_clicks(new YearRow(QStringLiteral("cursorarrow.click"), Theme::accent(), QStringLiteral("Clicks on camera")))
{
    addRow(m_area);
    addDivider(YearRow::kDividerInset);
    addRow(m_microphone);
    addDivider(YearRow::kDividerInset);
    addRow(m_clicks);
    setRecording(StatsInsights::Recording());
}

qreal HowYouRecordGroup::solidWidth(qreal width, qint64 part, qint64 total)
{
    // The total is clamped to at least 1, so a zero total cannot divide by zero, and a negative
    // part clamps to 0. For example, part 3 of 10 on a 202 px bar gives 0.3 · 200 = 60 px.
    const double share = double(part) / double(std::max<qint64>(total, 1));
    return std::max<qreal>(share * (width - kGap), 0);
}

QString HowYouRecordGroup::areaText() const
{
    // m_area and m_microphone are built as SplitRow in the constructor, which is what these casts
    // rely on.
    return static_cast<SplitRow *>(m_area)->counts();
}

QString HowYouRecordGroup::microphoneText() const
{
    return static_cast<SplitRow *>(m_microphone)->counts();
}

void HowYouRecordGroup::setRecording(const StatsInsights::Recording &recording)
{
    const StatsRecordingTotals &totals = recording.totals;
    // n keeps both the bars' whole and the per-recording average from dividing by zero when there
    // are no recordings.
    const qint64 n = std::max<qint64>(totals.count, 1);
    // Full-screen recordings are the ones not made of an area, so count − area.
    static_cast<SplitRow *>(m_area)->set(QStringLiteral("Full screen"), totals.count - totals.area,
        QStringLiteral("Area"), totals.area, n);
    static_cast<SplitRow *>(m_microphone)->set(QStringLiteral("On"), totals.microphone, QStringLiteral("Off"),
        totals.count - totals.microphone, n);
    m_clicks->set(StatsFormat::number(totals.clicks),
        QStringLiteral("About ") + StatsFormat::number(totals.clicks / n) + QStringLiteral(" a recording"));
}

// SectionTitle.cpp: baseline layout of title and detail; assistive technology hears it as a heading.
#include "theme/SectionTitle.h"

#include "theme/AccessibleRole.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSidePadding = 4;
constexpr qreal kMinimumGap = 16; // stack spacing and the spacer's least length
constexpr qreal kTitleSize = 13;
constexpr qreal kDetailSize = 11;
constexpr int kDetailFlags = Qt::AlignLeading | Qt::AlignTop | Qt::TextWordWrap;

QFont titleFont()
{
    return Theme::font(kTitleSize, QFont::DemiBold);
}

QFont detailFont()
{
    return Theme::font(kDetailSize);
}

} // namespace

SectionTitle::SectionTitle(const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_detail(detail)
{
    // The static initialiser runs once per process, on the first construction, and registers the
    // Heading role for this class name; the comma expression only gives the static a value.
    static const bool registered = (AccessibleRole::set("SectionTitle", QAccessible::Heading), true);
    Q_UNUSED(registered);
    // A Minimum vertical policy plus height-for-width lets a layout grow the row when a narrow
    // width makes the detail wrap onto more lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(title);
    setAccessibleDescription(detail);
}

void SectionTitle::setTitle(const QString &title)
{
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void SectionTitle::setDetail(const QString &detail)
{
    m_detail = detail;
    setAccessibleDescription(detail);
    updateGeometry();
    update();
}

SectionTitle::Layout SectionTitle::layoutFor(qreal width) const
{
    const QFontMetricsF title(titleFont());
    const QFontMetricsF detail(detailFont());
    Layout layout;
    // Both texts stand on one baseline set at the larger ascent, so the text with the smaller
    // ascent is moved down. Example: title ascent 12, detail ascent 10 gives baseline 12 and a
    // detail top of 2.
    const qreal baseline = m_detail.isEmpty() ? title.ascent() : std::max(title.ascent(), detail.ascent());
    const qreal titleWidth = title.horizontalAdvance(m_title);
    layout.title = QRectF(kSidePadding, baseline - title.ascent(), titleWidth, title.height());
    layout.height = layout.title.bottom();
    if (!m_detail.isEmpty()) {
        // The detail gets what remains after both side paddings, the title and the gap, but at
        // least 1. Example: width 300, title 100 gives 300 - 8 - 100 - 16 = 176.
        const qreal available = std::max(1.0, width - 2 * kSidePadding - titleWidth - kMinimumGap);
        // The very tall rectangle only leaves the height unbounded, so the measure wraps by width
        // alone.
        const QRectF needed = detail.boundingRect(QRectF(0, 0, available, 100000), kDetailFlags, m_detail);
        const qreal detailWidth = std::min(available, std::ceil(needed.width()));
        // The detail is only as wide as its wrapped text, capped at the room available, and its
        // right edge sits kSidePadding from the widget's right.
        layout.detail = QRectF(width - kSidePadding - detailWidth, baseline - detail.ascent(), detailWidth,
            std::max(needed.height(), detail.height()));
        layout.height = std::max(layout.height, layout.detail.bottom());
    }
    return layout;
}

QSize SectionTitle::sizeHint() const
{
    // The natural width fits the title, the gap and the detail on one line; the height is then
    // taken at that width, so the detail does not wrap in the hint.
    const qreal natural = 2 * kSidePadding + QFontMetricsF(titleFont()).horizontalAdvance(m_title)
        + (m_detail.isEmpty() ? 0 : kMinimumGap + QFontMetricsF(detailFont()).horizontalAdvance(m_detail));
    return QSize(int(std::ceil(natural)), heightForWidth(int(std::ceil(natural))));
}

QSize SectionTitle::minimumSizeHint() const
{
    // The minimum width reserves room only for the title and paddings, leaving the detail to wrap;
    // the height is still the one-line height at the natural width.
    const int width = int(std::ceil(2 * kSidePadding + QFontMetricsF(titleFont()).horizontalAdvance(m_title)));
    return QSize(width, int(std::ceil(layoutFor(sizeHint().width()).height)));
}

int SectionTitle::heightForWidth(int width) const
{
    return int(std::ceil(layoutFor(width).height));
}

void SectionTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Layout layout = layoutFor(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Layout rectangles are worked out left to right; in a right-to-left layout each is mirrored
    // about the widget's width, which moves the title to the right and the detail to the left.
    const auto place = [&](QRectF r) { return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r; };

    painter.setFont(titleFont());
    painter.setPen(Theme::primary().resolve(this));
    painter.drawText(place(layout.title), Qt::AlignLeading | Qt::AlignTop | Qt::TextSingleLine, m_title);
    if (!m_detail.isEmpty()) {
        painter.setFont(detailFont());
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(place(layout.detail), kDetailFlags, m_detail);
    }
}

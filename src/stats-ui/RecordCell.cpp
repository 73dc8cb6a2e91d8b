// RecordCell.cpp: the cell's disc and three lines, painted.
#include "stats-ui/RecordCell.h"

#include "stats-ui/SymbolDisc.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSidePadding = 12;
constexpr qreal kVerticalPadding = 10;
constexpr qreal kDisc = 22;
constexpr qreal kSpacing = 9;
constexpr qreal kLineSpacing = 1;

QFont titleFont()
{
    return Theme::font(10.5, QFont::Medium);
}

QFont valueFont()
{
    return Theme::font(16, QFont::DemiBold);
}

QFont detailFont()
{
    return Theme::font(10.5);
}

// Heights are rounded up to whole pixels, so sizeHint and paintEvent stack the three lines the
// same way.
qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

RecordCell::RecordCell(const QString &symbol, const DynamicColor &tint, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_title(title)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RecordCell::set(const QString &value, const QString &detail)
{
    m_value = value;
    m_detail = detail;
    // The three lines are read as one element, "title: value, detail".
    setAccessibleName(QStringLiteral("%1: %2, %3").arg(m_title, value, detail));
    update();
}

QSize RecordCell::sizeHint() const
{
    // The three line heights plus two 1 px gaps between them.
    const qreal text = lineHeight(titleFont()) + lineHeight(valueFont()) + lineHeight(detailFont()) + 2 * kLineSpacing;
    // The text block's height against the 22 px disc, plus 10 px above and below. The 160 width is
    // only a preference; the Expanding policy lets the cell grow.
    return QSize(160, int(std::ceil(2 * kVerticalPadding + std::max(kDisc, text))));
}

QSize RecordCell::minimumSizeHint() const
{
    // At least 20 px of text beside the disc: 2 × 12 + 22 + 9 + 20 = 75 px.
    return QSize(int(2 * kSidePadding + kDisc + kSpacing + 20), sizeHint().height());
}

void RecordCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolDisc::paint(painter, QRectF(kSidePadding, kVerticalPadding, kDisc, kDisc), m_symbol, m_tint, this);
    const qreal left = kSidePadding + kDisc + kSpacing;
    // The text column is what is left right of the disc and its 9 px gap, less the right padding.
    const qreal width = this->width() - left - kSidePadding;
    qreal y = kVerticalPadding;
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    // A factor of 1 means the title is never shrunk, only cut.
    Theme::drawFittedText(painter, QRectF(left, y, width, lineHeight(titleFont())), Qt::AlignLeft | Qt::AlignVCenter,
        m_title, titleFont(), 1);
    y += lineHeight(titleFont()) + kLineSpacing;
    painter.setPen(Theme::primary().resolve(this));
    Theme::drawFittedText(painter, QRectF(left, y, width, lineHeight(valueFont())), Qt::AlignLeft | Qt::AlignVCenter,
        m_value, valueFont(), 0.7);
    y += lineHeight(valueFont()) + kLineSpacing;
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    Theme::drawFittedText(painter, QRectF(left, y, width, lineHeight(detailFont())), Qt::AlignLeft | Qt::AlignVCenter,
        m_detail, detailFont(), 0.85);
}

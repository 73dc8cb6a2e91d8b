// YearRow.cpp: the row's disc, texts and value, painted.
#include "stats-ui/YearRow.h"

#include "stats-ui/SymbolDisc.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Texts start at 12 + 22 + 10 = 44, matching kDividerInset.
constexpr qreal kSidePadding = 12;
constexpr qreal kVerticalPadding = 8;
constexpr qreal kDisc = 22;
constexpr qreal kSpacing = 10;
constexpr qreal kValueGap = 8;

QFont titleFont()
{
    return Theme::font(12, QFont::Medium);
}

QFont detailFont()
{
    return Theme::font(10.5);
}

QFont valueFont()
{
    return Theme::font(13, QFont::DemiBold);
}

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

YearRow::YearRow(const QString &symbol, const DynamicColor &tint, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_title(title)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void YearRow::set(const QString &value, const QString &detail)
{
    m_value = value;
    m_detail = detail;
    setAccessibleName(QStringLiteral("%1, %2, %3").arg(m_title, value, detail));
    update();
}

QSize YearRow::sizeHint() const
{
    // The text block is the title line, a 1-point gap and the detail line. Example: lines of 15
    // and 13 make 29, so the row is 16 + max(22, 29) = 45 high.
    const qreal text = lineHeight(titleFont()) + 1 + lineHeight(detailFont());
    return QSize(240, int(std::ceil(2 * kVerticalPadding + std::max(kDisc, text))));
}

QSize YearRow::minimumSizeHint() const
{
    return QSize(120, sizeHint().height());
}

void YearRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc and the text block are both centred on the row's middle, whatever height the layout
    // gives it.
    const qreal middle = height() / 2.0;
    SymbolDisc::paint(painter, QRectF(kSidePadding, middle - kDisc / 2, kDisc, kDisc), m_symbol, m_tint, this);

    const qreal right = width() - kSidePadding;
    const qreal valueWidth = QFontMetricsF(valueFont()).horizontalAdvance(m_value);
    painter.setFont(valueFont());
    painter.setPen(Theme::primary().resolve(this));
    // The value is never elided: it takes its full width first, and the title and detail share
    // what remains.
    painter.drawText(QRectF(right - valueWidth, 0, valueWidth, height()), Qt::AlignRight | Qt::AlignVCenter, m_value);

    const qreal left = kSidePadding + kDisc + kSpacing;
    // The room is clamped at zero, so a value wider than the row leaves empty texts rather than a
    // rectangle of negative width.
    const qreal room = std::max<qreal>(0, right - valueWidth - kValueGap - left);
    // The 1-point gap here must match the one in sizeHint, or the block would sit off centre.
    const qreal top = middle - (lineHeight(titleFont()) + 1 + lineHeight(detailFont())) / 2;
    painter.setFont(titleFont());
    painter.drawText(QRectF(left, top, room, lineHeight(titleFont())), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(titleFont()).elidedText(m_title, Qt::ElideRight, room));
    painter.setFont(detailFont());
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    painter.drawText(QRectF(left, top + lineHeight(titleFont()) + 1, room, lineHeight(detailFont())),
        Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(detailFont()).elidedText(m_detail, Qt::ElideRight, room));
}

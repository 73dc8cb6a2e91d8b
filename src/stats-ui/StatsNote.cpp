// StatsNote.cpp: the note's band, symbol and sentence, painted.
#include "stats-ui/StatsNote.h"

#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// sizeHint adds these pieces in the same order paintEvent lays them out: padding, symbol side,
// spacing, text advance and padding again, so the hint fits the painted content.
constexpr qreal kSidePadding = 10;
constexpr qreal kSpacing = 7;
constexpr qreal kSymbolSize = 10;
constexpr qreal kTextSize = 11.5;

QFont noteFont()
{
    return Theme::font(kTextSize, QFont::Medium);
}

} // namespace

StatsNote::StatsNote(const QString &symbol, const DynamicColor &tint, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tint(tint)
    , m_text(text)
{
    // The height never varies, since both size hints report kHeight; only the width follows the
    // layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The sentence is painted rather than held in a child label, so it is also given as the
    // accessible name for screen readers.
    setAccessibleName(text);
}

QSize StatsNote::sizeHint() const
{
    const qreal width = 2 * kSidePadding + Icons::sideForFontSize(kSymbolSize) + kSpacing
        + QFontMetricsF(noteFont()).horizontalAdvance(m_text);
    // Rounds up so a fractional text advance is not lost to int truncation: 131.2 becomes 132, not
    // 131.
    return QSize(int(std::ceil(width)), kHeight);
}

QSize StatsNote::minimumSizeHint() const
{
    // A zero minimum width lets layouts squeeze the note, since paintEvent fits the text into
    // whatever width remains.
    return QSize(0, kHeight);
}

void StatsNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF band(0, 0, width(), kHeight);
    // The band uses the tint at 12% opacity, while the symbol below uses the full tint.
    painter.fillPath(Shapes::roundedRect(band, kCornerRadius), m_tint.withOpacity(0.12).resolve(this));
    const qreal side = Icons::sideForFontSize(kSymbolSize);
    // Centres the symbol vertically: a symbol of side s starts (28 - s) / 2 from the top.
    Icons::paint(painter, QRectF(kSidePadding, (kHeight - side) / 2, side, side), m_symbol, m_tint.resolve(this));
    const qreal textLeft = kSidePadding + side + kSpacing;
    painter.setPen(Theme::primary().resolve(this));
    // The text gets the width left after the symbol and the right padding.
    Theme::drawFittedText(painter, QRectF(textLeft, 0, width() - textLeft - kSidePadding, kHeight),
        Qt::AlignLeft | Qt::AlignVCenter, m_text, noteFont(), 1);
}

// PadMessage.cpp: the prompt's layout and painting.
#include "settings-ui/PadMessage.h"

#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSymbolSize = 22;
constexpr qreal kSymbolGap = 2;
// layOut measures with these flags and paintEvent draws with them, so the measured heights match
// the drawn text.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

QFont titleFont()
{
    return Theme::font(13, QFont::DemiBold);
}

QFont subtitleFont()
{
    return Theme::font(11);
}

} // namespace

PadMessage::PadMessage(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to the pad underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PadMessage::setContent(const QString &symbol, const QString &title, const QString &subtitle)
{
    // Identical content returns early, so nothing is relaid out or repainted.
    if (symbol == m_symbol && title == m_title && subtitle == m_subtitle)
        return;
    m_symbol = symbol;
    m_title = title;
    m_subtitle = subtitle;
    // Screen readers hear the title and subtitle as two sentences, for example "Try it. Click
    // anywhere".
    setAccessibleName(title + QStringLiteral(". ") + subtitle);
    // The height for a width depends on the text, so the layout has to ask again.
    updateGeometry();
    update();
}

void PadMessage::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

qreal PadMessage::layOut(qreal width, QRectF *symbol, QRectF *title, QRectF *subtitle) const
{
    // The inner width never drops below 1, so a very narrow widget still measures.
    const qreal inner = std::max<qreal>(width - 2 * kSidePadding, 1);
    const qreal side = Icons::sideForFontSize(kSymbolSize);
    qreal y = 0;
    *symbol = QRectF((width - side) / 2, y, side, side);
    // The title starts at the symbol's side + 2 + 6. For a symbol side of 26, that is y = 34.
    y += side + kSymbolGap + kSpacing;
    // The box is 10000 tall, so only the width limits the wrapping.
    const QRectF box(kSidePadding, 0, inner, 10000);
    const qreal titleHeight = QFontMetricsF(titleFont()).boundingRect(box, kTextFlags, m_title).height();
    *title = QRectF(kSidePadding, y, inner, titleHeight);
    y += titleHeight + kSpacing;
    const qreal subtitleHeight = QFontMetricsF(subtitleFont()).boundingRect(box, kTextFlags, m_subtitle).height();
    *subtitle = QRectF(kSidePadding, y, inner, subtitleHeight);
    // The total is symbol + 2 + 6 + title + 6 + subtitle + 26.
    return y + subtitleHeight + kBottomPadding;
}

int PadMessage::heightForWidth(int width) const
{
    QRectF symbol, title, subtitle;
    // The height is rounded up, so the widget never cuts off the last line.
    return int(std::ceil(layOut(width, &symbol, &title, &subtitle)));
}

void PadMessage::paintEvent(QPaintEvent *)
{
    QRectF symbol, title, subtitle;
    // Painting lays out again at the current width, the same way heightForWidth measures it.
    layOut(width(), &symbol, &title, &subtitle);
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const QColor secondary = Theme::text(Theme::TextRole::Secondary).resolve(this);
    Icons::paint(painter, symbol, m_symbol, secondary);
    painter.setFont(titleFont());
    painter.setPen(Theme::text(Theme::TextRole::Primary).resolve(this));
    painter.drawText(title, kTextFlags, m_title);
    painter.setFont(subtitleFont());
    painter.setPen(secondary);
    painter.drawText(subtitle, kTextFlags, m_subtitle);
}

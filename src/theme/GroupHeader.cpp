// GroupHeader.cpp: one baseline for title and detail; the detail gives way first.
#include "theme/GroupHeader.h"

#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSidePadding = 4;
constexpr qreal kSpacing = 6;

QFont titleFont()
{
    return Theme::font(11.5, QFont::DemiBold);
}

QFont detailFont()
{
    return Theme::font(11);
}

} // namespace

GroupHeader::GroupHeader(const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_detail(detail)
{
    // Fixed vertically: the header's height is always sizeHint's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(title);
    setAccessibleDescription(detail);
}

void GroupHeader::setTitle(const QString &title)
{
    m_title = title;
    setAccessibleName(title);
    updateGeometry();
    update();
}

void GroupHeader::setDetail(const QString &detail)
{
    m_detail = detail;
    setAccessibleDescription(detail);
    updateGeometry();
    update();
}

QSize GroupHeader::sizeHint() const
{
    const QFontMetricsF title(titleFont());
    const QFontMetricsF detail(detailFont());
    qreal width = 2 * kSidePadding + title.horizontalAdvance(m_title);
    qreal height = title.height();
    if (!m_detail.isEmpty()) {
        width += kSpacing + detail.horizontalAdvance(m_detail);
        // With a detail, the larger ascent plus the larger descent gives room for both fonts on
        // one baseline. For example, title 11 + 3 and detail 10 + 4 give 11 + 4 = 15.
        height = std::max(title.ascent(), detail.ascent()) + std::max(title.descent(), detail.descent());
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QSize GroupHeader::minimumSizeHint() const
{
    const QFontMetricsF title(titleFont());
    // The minimum width covers the title alone, so a narrowing header drops or cuts the detail
    // before the title.
    return QSize(int(std::ceil(2 * kSidePadding + title.horizontalAdvance(m_title))), sizeHint().height());
}

void GroupHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetricsF title(titleFont());
    const QFontMetricsF detail(detailFont());
    // This is the same baseline that sizeHint made room for.
    const qreal baseline = m_detail.isEmpty() ? title.ascent() : std::max(title.ascent(), detail.ascent());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The title is capped at the width between the paddings, and it is elided itself only when it
    // is wider than that.
    const qreal titleWidth = std::min(title.horizontalAdvance(m_title), width() - 2 * kSidePadding);

    painter.setFont(titleFont());
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    // Right to left, the title stands at the right edge and the detail to its left.
    const qreal titleX = rtl ? width() - kSidePadding - titleWidth : kSidePadding;
    painter.drawText(QPointF(titleX, baseline), title.elidedText(m_title, Qt::ElideRight, titleWidth));

    if (m_detail.isEmpty())
        return;
    // The detail's room is what is left after the title and spacing; for example, 200 − 8 − 120 −
    // 6 = 66.
    const qreal room = width() - 2 * kSidePadding - titleWidth - kSpacing;
    // With no room left, the detail is not drawn at all.
    if (room <= 0)
        return;
    const QString shown = detail.elidedText(m_detail, Qt::ElideRight, room);
    // The detail is measured after eliding, so right to left it ends exactly kSpacing before the
    // title.
    const qreal shownWidth = detail.horizontalAdvance(shown);
    painter.setFont(detailFont());
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    const qreal detailX = rtl ? titleX - kSpacing - shownWidth : titleX + titleWidth + kSpacing;
    painter.drawText(QPointF(detailX, baseline), shown);
}

// BusiestApp.cpp: the corner's caption, name, count and icon, painted right-aligned.
#include "stats-ui/BusiestApp.h"

#include "stats-ui/StatsApps.h"
#include "stats/StatsFormat.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Paints the Today card's busiest-app corner right-aligned: a letter-spaced caption, then either
// "None yet" or the app's icon at the right edge with its name and click count stacked to the left
// of it. sizeHint measures the same texts and fonts that paintEvent draws, capped at 150 points
// wide. minimumSizeHint keeps only the caption's width, so when the corner is squeezed the name is
// elided and the count is fitted. setApp changes the spoken text, geometry and paint only on a
// real change. The constructor sets the spoken text for the empty state.
constexpr qreal kSpacing = 5;
constexpr qreal kIconSpacing = 7;
constexpr qreal kNameSpacing = 1;
constexpr qreal kClicksShrink = 0.8; // as a tile's caption, before it is cut

QFont captionFont()
{
    QFont font = Theme::font(9.5, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    return font;
}

qreal lineHeight(const QFont &font)
{
    // Rounded up, so sizeHint and paintEvent place every row at the same whole-point heights.
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

BusiestApp::BusiestApp(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMaximumWidth(kMaximumWidth);
    setAccessibleName(spokenText(std::nullopt));
}

QString BusiestApp::clicksText(qint64 clicks)
{
    // Only exactly 1 is singular; every other count, 0 included, takes "clicks".
    return clicks == 1 ? QStringLiteral("1 click") : StatsFormat::number(clicks) + QStringLiteral(" clicks");
}

QString BusiestApp::spokenText(const std::optional<StatsAppCount> &app)
{
    if (!app)
        return QStringLiteral("No busiest app yet");
    return QStringLiteral("Busiest app today: ") + StatsApps::name(app->bundleID) + QStringLiteral(", ")
        + clicksText(app->clicks);
}

void BusiestApp::setApp(const std::optional<StatsAppCount> &app)
{
    if (app == m_app)
        return;
    m_app = app;
    setAccessibleName(spokenText(app));
    updateGeometry();
    update();
}

QSize BusiestApp::sizeHint() const
{
    const QFont caption = captionFont();
    qreal width = QFontMetricsF(caption).horizontalAdvance(QStringLiteral("BUSIEST APP"));
    qreal height = lineHeight(caption) + kSpacing;
    if (!m_app) {
        const QFont none = Theme::font(12);
        width = std::max(width, QFontMetricsF(none).horizontalAdvance(QStringLiteral("None yet")));
        height += lineHeight(none);
    } else {
        const qreal text = std::max(
            QFontMetricsF(Theme::font(12, QFont::DemiBold)).horizontalAdvance(StatsApps::name(m_app->bundleID)),
            QFontMetricsF(Theme::font(10.5)).horizontalAdvance(clicksText(m_app->clicks)));
        width = std::max(width, text + kIconSpacing + kIconSide);
        // The row is as tall as the larger of the 32-point icon and the two text lines with their
        // 1-point gap.
        height += std::max(kIconSide,
            lineHeight(Theme::font(12, QFont::DemiBold)) + kNameSpacing + lineHeight(Theme::font(10.5)));
    }
    return QSize(std::min(kMaximumWidth, int(std::ceil(width))), int(std::ceil(height)));
}

QSize BusiestApp::minimumSizeHint() const
{
    const qreal caption = QFontMetricsF(captionFont()).horizontalAdvance(QStringLiteral("BUSIEST APP"));
    // Uses the smaller of the caption width and the preferred width, so the minimum never exceeds
    // the hint when "None yet" or a short name needs less.
    return QSize(std::min(sizeHint().width(), int(std::ceil(caption))), sizeHint().height());
}

void BusiestApp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal w = width();
    const QFont caption = captionFont();
    painter.setFont(caption);
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    painter.drawText(QRectF(0, 0, w, lineHeight(caption)), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("BUSIEST APP"));
    const qreal top = lineHeight(caption) + kSpacing;

    if (!m_app) {
        painter.setFont(Theme::font(12));
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(0, top, w, height() - top), Qt::AlignRight | Qt::AlignTop, QStringLiteral("None yet"));
        return;
    }

    const qreal rowHeight = height() - top;
    // The icon is centred in whatever height is left under the caption, which can be more than
    // sizeHint asked for.
    const QRectF icon(w - kIconSide, top + (rowHeight - kIconSide) / 2, kIconSide, kIconSide);
    const QPixmap pixmap = StatsApps::icon(m_app->bundleID).pixmap(QSize(int(kIconSide), int(kIconSide)), devicePixelRatioF());
    // The shadow follows an application icon's usual rounded square.
    SoftShadow::paint(painter, {Shapes::roundedRect(icon, 7), QColor(0, 0, 0, 31), 1.5, QPointF(0, 0.5)});
    painter.drawPixmap(icon, pixmap, QRectF(pixmap.rect()));

    const QFont nameFont = Theme::font(12, QFont::DemiBold);
    const QFont countFont = Theme::font(10.5);
    // The text gets everything left of the icon and its 7-point gap, clamped at 0 for a very
    // narrow widget.
    const qreal textWidth = std::max<qreal>(0, icon.left() - kIconSpacing);
    const qreal textHeight = lineHeight(nameFont) + kNameSpacing + lineHeight(countFont);
    const qreal textTop = top + (rowHeight - textHeight) / 2;
    painter.setFont(nameFont);
    painter.setPen(Theme::primary().resolve(this));
    // The name is cut with an ellipsis, while the count is drawn fitted with a 0.8 shrink factor.
    const QString name = QFontMetricsF(nameFont).elidedText(StatsApps::name(m_app->bundleID), Qt::ElideRight, textWidth);
    painter.drawText(QRectF(0, textTop, textWidth, lineHeight(nameFont)), Qt::AlignRight | Qt::AlignVCenter, name);
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    Theme::drawFittedText(painter,
        QRectF(0, textTop + lineHeight(nameFont) + kNameSpacing, textWidth, lineHeight(countFont)),
        Qt::AlignRight | Qt::AlignVCenter, clicksText(m_app->clicks), countFont, kClicksShrink);
}

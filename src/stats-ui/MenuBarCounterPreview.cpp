// MenuBarCounterPreview.cpp: the mock's capsule, glyph and sliding count.
#include "stats-ui/MenuBarCounterPreview.h"

#include "motion/CubicBezier.h"
#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/BrandImages.h"
#include "theme/Seasonal.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// The capsule's inner margin on each side. It adds to sizeHint's width as 2 × 6 around the 13 px
// glyph, so with the count hidden the widget is 25 px wide.
constexpr qreal kSidePadding = 6;
constexpr qreal kSpacing = 3;
constexpr qreal kCornerRadius = 6;
constexpr qreal kTextSize = 11;
constexpr qreal kSlide = 6; // how far left of its place the count starts

// Built on first call and shared by every preview, so each show and hide of the count uses the
// same 0.25 s curve.
const Motion &revealMotion()
{
    static const Motion m = Motion::curve(CubicBezier {0.22, 1, 0.36, 1}, 0.25);
    return m;
}

QFont countFont()
{
    return Theme::font(kTextSize, QFont::Medium);
}

} // namespace

MenuBarCounterPreview::MenuBarCounterPreview(QWidget *parent)
    : QWidget(parent)
    , m_reveal(new AnimatedValue(0, this))
{
    // Each animation step changes both the drawing and the width, because sizeHint scales the text
    // part by reveal. The layout is asked to re-measure and the widget repaints on every step.
    m_reveal->onChange = [this] {
        updateGeometry();
        update();
    };
    // The static initialiser runs the role registration once per process, not once per preview.
    // The comma expression only gives the static something to hold.
    static const bool hidden = (AccessibleRole::set("MenuBarCounterPreview", QAccessible::Graphic, true), true);
    Q_UNUSED(hidden);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

double MenuBarCounterPreview::reveal() const
{
    return m_reveal->value();
}

void MenuBarCounterPreview::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void MenuBarCounterPreview::setOn(bool on, bool animated)
{
    // A repeated animated call with the same state returns early, so a running animation isn't
    // restarted. A non-animated call still snaps when the value hasn't reached its end, e.g. on =
    // true at reveal 0.4 jumps to 1.
    if (on == m_on && (animated || m_reveal->value() == (on ? 1.0 : 0.0)))
        return;
    m_on = on;
    if (animated)
        m_reveal->animateTo(on ? 1 : 0, revealMotion());
    else
        m_reveal->setValue(on ? 1 : 0);
}

QSize MenuBarCounterPreview::sizeHint() const
{
    const qreal textWidth = QFontMetricsF(countFont()).horizontalAdvance(m_text) + kSpacing;
    // Reveal 0 gives 2 × 6 + 13 = 25 px, the glyph alone. Reveal 1 adds the count's full width
    // plus the 3 px spacing. The clamp keeps the width between these two values even if the
    // animated value leaves 0..1.
    const qreal width = 2 * kSidePadding + kGlyphSide + textWidth * std::clamp(m_reveal->value(), 0.0, 1.0);
    return QSize(int(std::ceil(width)), kHeight);
}

void MenuBarCounterPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Shapes::roundedRect(QRectF(rect()), kCornerRadius), Theme::primary().withOpacity(0.06).resolve(this));

    const qreal reveal = std::clamp(m_reveal->value(), 0.0, 1.0);
    // The icon brightens as the count comes in: 0.45 off, 0.85 on.
    const QColor ink = Theme::primary().withOpacity(0.45 + 0.4 * reveal).resolve(this);
    const Seasonal *seasonal = Seasonal::shared();
    // Without a seasonal provider, shared() is null and the usual glyph is used.
    const BrandImages::Glyph glyph = BrandImages::glyphForLook(seasonal && seasonal->isHalloween());
    const qreal dpr = devicePixelRatioF();
    // Rendered at device pixels, e.g. 13 × 2 = 26 px at a ratio of 2, then tagged with that ratio
    // so it draws at 13 logical pixels without blurring.
    QImage image = BrandImages::glyph(glyph, int(std::lround(kGlyphSide * dpr)), ink);
    image.setDevicePixelRatio(dpr);
    painter.drawImage(QRectF(kSidePadding, (kHeight - kGlyphSide) / 2, kGlyphSide, kGlyphSide), image);

    if (reveal <= 0 || m_text.isEmpty())
        return;
    // The clip starts at the glyph's right edge, so the count, which starts up to 6 px left of its
    // place, never paints over the glyph.
    painter.setClipRect(QRectF(kSidePadding + kGlyphSide, 0, width(), kHeight));
    painter.setOpacity(reveal);
    painter.setPen(Theme::primary().withOpacity(0.85).resolve(this));
    painter.setFont(countFont());
    // The count's left edge moves from 6 + 13 + 3 − 6 = 16 toward 22 as reveal goes to 1, e.g. 19
    // at reveal 0.5.
    const qreal x = kSidePadding + kGlyphSide + kSpacing - kSlide * (1 - reveal);
    painter.drawText(QRectF(x, 0, width(), kHeight), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

// IconHoverStyle.cpp: the wash, the label colour and the pressed scale.
#include "recordings/IconHoverStyle.h"

#include "recorder/ButtonMotion.h"
#include "recordings/PreviewButtonStyle.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The label's font is built on each call, so sizeHint and paintEvent measure and draw the title in
// the same 12-point medium font.
QFont labelFont()
{
    return Theme::font(IconHoverStyle::kFontSize, QFont::Medium);
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

IconHoverStyle::IconHoverStyle(const QString &symbol, const QString &help, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setToolTip(help);
    setAccessibleName(help);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The motion is made last. The calls above may already send events, and event() only follows
    // the motion once m_motion exists.
    m_motion = std::make_unique<ButtonMotion>(*this, Theme::press());
}

IconHoverStyle::~IconHoverStyle() = default;

void IconHoverStyle::setTitle(const QString &title)
{
    setText(title);
    // sizeHint depends on the title, so the layout is told to ask again.
    updateGeometry();
    update();
}

void IconHoverStyle::setTint(const std::optional<QColor> &tint)
{
    m_tint = tint;
    update();
}

double IconHoverStyle::hoverAmount() const
{
    return m_motion->hover();
}

QColor IconHoverStyle::labelColor() const
{
    // A tint overrides the hover blend. Without one, hover 0 gives the secondary colour and hover
    // 1 the primary. When disabled, alpha is scaled by kDisabledOpacity, so a fully opaque colour
    // drops to 0.4.
    QColor color = m_tint ? *m_tint
                          : mix(Theme::text(Theme::TextRole::Secondary).resolve(this),
                              Theme::text(Theme::TextRole::Primary).resolve(this), hoverAmount());
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * float(PreviewButtonStyle::kDisabledOpacity));
    return color;
}

double IconHoverStyle::currentScale() const
{
    // Press 0 gives 1.0 and full press gives 1 − 0.08 = 0.92; halfway gives 0.96.
    return 1.0 - (1.0 - kPressedScale) * m_motion->press();
}

QSize IconHoverStyle::sizeHint() const
{
    // Without a title the size is fixed whatever the symbol. With one, a label 50.3 wide gives
    // ceil(50.3 + 16) = 67.
    if (text().isEmpty())
        return QSize(kWidth, kHeight);
    return QSize(int(std::ceil(PreviewButtonStyle::labelWidth(m_symbol, text(), labelFont(), kFontSize) + 2 * kTitlePadding)), kHeight);
}

void IconHoverStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Scaling comes before any drawing, so the wash and the label shrink together.
    ButtonMotion::scaleAbout(painter, box, currentScale());
    if (const double hover = hoverAmount(); hover > 0) {
        QColor wash = Theme::text(Theme::TextRole::Primary).resolve(this);
        // The wash reaches at most 8 % of the primary colour at full hover; at zero hover it isn't
        // drawn.
        wash.setAlphaF(float(0.08 * hover));
        QPainterPath path;
        path.addRoundedRect(box, kRadius, kRadius);
        painter.fillPath(path, wash);
    }
    PreviewButtonStyle::paintLabel(painter, box, m_symbol, text(), labelFont(), kFontSize, labelColor());
}

bool IconHoverStyle::event(QEvent *event)
{
    // The base class handles the event first, so the motion follows the hover and press state that
    // the event left.
    const bool handled = QAbstractButton::event(event);
    if (m_motion)
        m_motion->follow();
    // labelColor depends on isEnabled, so enabling or disabling needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    return handled;
}

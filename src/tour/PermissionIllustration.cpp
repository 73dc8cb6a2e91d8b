// PermissionIllustration.cpp: the row's drawing, the check mark and the switch's loop.
#include "tour/PermissionIllustration.h"

#include "base/Scheduler.h"
#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"
#include "tour/FakeSwitch.h"
#include "tour/FrozenTime.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace {

// The row's corner radius, inner padding, the gap between its items, the app icon's side and the
// check mark's font size.
constexpr qreal kCorner = 10;
constexpr qreal kPadding = 12;
constexpr qreal kSpacing = 10;
constexpr qreal kIconSide = 28;
constexpr qreal kCheckFontSize = 14;

// A function-local static is built on first use and lives for the rest of the program, so setOn
// can be given its address.
const Motion &switchOnMotion()
{
    static const Motion motion = Motion::spring(0.3, 0.7);
    return motion;
}

const Motion &switchOffMotion()
{
    static const Motion motion = Motion::easeOut(0.2);
    return motion;
}

} // namespace

// The check starts at its end value without animating, while the switch always starts off.
PermissionIllustration::PermissionIllustration(bool granted, QWidget *parent)
    : QWidget(parent)
    , m_granted(granted)
    , m_check(new AnimatedValue(granted ? 1 : 0, this))
    , m_switch(new FakeSwitch(false, this))
{
    // The static's initialiser runs once per process; the comma expression lets a bool hold the
    // result of the registration call.
    static const bool registered
        = (AccessibleRole::set("PermissionIllustration", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
    // The row sits kShadowMargin in from every edge, so the soft shadow painted around it stays
    // inside the widget.
    setFixedSize(kRowSize + QSize(2 * kShadowMargin, 2 * kShadowMargin));
    const QRectF r = row();
    // The switch is right-aligned inside the row's padding and centred vertically on the row.
    m_switch->move(int(r.right() - kPadding - FakeSwitch::kSize.width()),
        int(r.center().y() - FakeSwitch::kSize.height() / 2.0));
    m_check->onChange = [this] { update(); };
}

PermissionIllustration::~PermissionIllustration()
{
    // Cancels whichever turn is still pending before the widget goes.
    stopSwitch();
}

QRectF PermissionIllustration::row() const
{
    return QRectF(QPointF(kShadowMargin, kShadowMargin), QSizeF(kRowSize));
}

double PermissionIllustration::checkProgress() const
{
    return m_check->value();
}

void PermissionIllustration::setGranted(bool granted)
{
    if (granted == m_granted)
        return;
    m_granted = granted;
    // A hidden picture snaps to its end state, so the next time it shows it already shows that
    // state rather than replaying the change.
    if (isVisible())
        m_check->animateTo(granted ? 1 : 0, Theme::reduceMotion() ? Motion::easeOut(0.15) : Theme::chipSpring());
    else
        m_check->setValue(granted ? 1 : 0);
}

void PermissionIllustration::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startSwitch();
}

void PermissionIllustration::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stopSwitch();
}

// The loop runs while the picture shows; a frozen time or Reduce Motion leave the switch still.
void PermissionIllustration::startSwitch()
{
    // Stopping first means a repeated show replaces the loop instead of starting a second chain of
    // turns.
    stopSwitch();
    // A frozen time places the switch by its value: 0.7 shows it on, 0.5 or less shows it off.
    if (const std::optional<double> t = FrozenTime::of(this)) {
        m_switch->setOn(*t > 0.5);
        return;
    }
    if (Theme::reduceMotion()) {
        m_switch->setOn(true);
        return;
    }
    // The loop alternates between off for kOffSeconds and on for kOnSeconds. Each step schedules
    // the next one and stores its handle in m_turn, so stopSwitch can always reach the one pending
    // turn.
    m_turn = AnimatedValue::scheduler().after(kOffSeconds, this, [this] { turnOn(); });
}

void PermissionIllustration::turnOn()
{
    m_switch->setOn(true, &switchOnMotion());
    m_turn = AnimatedValue::scheduler().after(kOnSeconds, this, [this] { turnOff(); });
}

void PermissionIllustration::turnOff()
{
    m_switch->setOn(false, &switchOffMotion());
    m_turn = AnimatedValue::scheduler().after(kOffSeconds, this, [this] { turnOn(); });
}

void PermissionIllustration::stopSwitch()
{
    AnimatedValue::scheduler().cancelAndClear(m_turn);
}

void PermissionIllustration::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = row();
    const QPainterPath shape = Shapes::roundedRect(r, kCorner);
    // The shadow is painted before the fill, so the part of it under the row is covered and only
    // its edge shows.
    SoftShadow::paint(painter, {shape, QColor(0, 0, 0, 15), 8, QPointF(0, 3)});
    painter.fillPath(shape, Theme::box().resolve(this));
    painter.strokePath(Shapes::insetStroke(r, kCorner, 1), QPen(Theme::boxStroke().resolve(this), 1));

    qreal x = r.left() + kPadding;
    const qreal middle = r.center().y();
    const QRectF iconRect(x, middle - kIconSide / 2, kIconSide, kIconSide);
    // The pixmap is asked for at the widget's device pixel ratio so it stays sharp on dense
    // screens. Without a window icon, this slot stays empty and the text keeps its place.
    const QPixmap icon = QApplication::windowIcon().pixmap(QSize(int(kIconSide), int(kIconSide)), devicePixelRatioF());
    if (!icon.isNull())
        painter.drawPixmap(iconRect, icon, QRectF(icon.rect()));
    x += kIconSide + kSpacing;

    painter.setFont(Theme::font(13, QFont::Medium));
    painter.setPen(Theme::primary().resolve(this));
    const qreal switchLeft = m_switch->geometry().left();
    // The name's box ends kSpacing before the switch and is vertically centred in the row.
    painter.drawText(QRectF(x, r.top(), switchLeft - kSpacing - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Zinnet"));

    const double check = checkProgress();
    if (check > 0) {
        const qreal side = Icons::sideForFontSize(kCheckFontSize);
        // The check is centred in the gap just left of the switch.
        const QPointF centre(switchLeft - kSpacing - side / 2, middle);
        // The mark grows as it fades in: a progress of 0.4 draws it at 0.7 scale and 0.4 opacity.
        // Under Reduce Motion it keeps full size and only fades.
        const qreal scale = Theme::reduceMotion() ? 1.0 : 0.5 + 0.5 * check;
        painter.save();
        painter.setOpacity(std::clamp(check, 0.0, 1.0));
        painter.translate(centre);
        painter.scale(scale, scale);
        Icons::paint(painter, QRectF(-side / 2, -side / 2, side, side), QStringLiteral("checkmark.circle.fill"),
            Theme::green().resolve(this));
        painter.restore();
    }
}

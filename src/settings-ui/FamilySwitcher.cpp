// FamilySwitcher.cpp: chip placement on the scrolled track, the pill and the centring.
#include "settings-ui/FamilySwitcher.h"

#include "settings-ui/EdgeFade.h"
#include "settings-ui/FamilyChip.h"
#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The track is the primary colour at 5% opacity; the pill's shadow is black at 8%, blurred 1.5 and
// dropped 0.5.
constexpr qreal kTrackOpacity = 0.05;
constexpr qreal kPillShadowOpacity = 0.08;
constexpr qreal kPillShadowRadius = 1.5;
constexpr qreal kPillShadowDrop = 0.5;
// Points the row scrolls per wheel notch.
constexpr qreal kWheelStep = 40;

const Motion &chosenMotion()
{
    static const Motion glide = Motion::curve({0.22, 1.0, 0.36, 1.0}, 0.32);
    static const Motion reduced = Motion::easeOut(0.15);
    // The choice is made on each call, so a change to reduce motion takes effect on the next move:
    // a 0.15 s ease-out instead of the 0.32 s glide.
    return Theme::reduceMotion() ? reduced : glide;
}

const Motion &centringMotion()
{
    // The centring glide uses the same curve as the pill but lasts 0.30 s.
    static const Motion m = Motion::curve({0.22, 1.0, 0.36, 1.0}, 0.30);
    return m;
}

} // namespace

FamilySwitcher::FamilySwitcher(QWidget *parent)
    : QWidget(parent)
    , m_pill(new AnimatedValue(0, this))
    , m_scroll(new AnimatedValue(0, this))
    , m_fade(new EdgeFade(this))
{
    // The static registers the grouping role once per process.
    static const bool role = (AccessibleRole::set("FamilySwitcher", QAccessible::Grouping), true);
    Q_UNUSED(role);
    setAccessibleName(QStringLiteral("Sound family"));
    // Fixed height, but it takes whatever width it is given; narrower than its track, it scrolls.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pill->onChange = [this] { update(); };
    // The pill's animation only repaints, while each step of the scroll animation moves the chip
    // widgets.
    m_scroll->onChange = [this] { placeChips(); };
}

FamilyChip *FamilySwitcher::chip(const QString &familyID) const
{
    const int index = indexOf(familyID);
    return index < 0 ? nullptr : m_chips[index];
}

int FamilySwitcher::indexOf(const QString &familyID) const
{
    // A linear search that returns the first chip with the ID, or -1 when none has it.
    for (int i = 0; i < m_chips.size(); ++i)
        if (m_chips[i]->familyID() == familyID)
            return i;
    return -1;
}

double FamilySwitcher::scrollOffset() const
{
    return m_scroll->value();
}

double FamilySwitcher::maxScrollOffset() const
{
    // The track plus the side padding on both ends, less the width shown: with a 300-wide track,
    // side padding of 12 and a width of 250, it would scroll up to 74; a wider switcher gives 0.
    return std::max(0.0, trackWidth() + 2 * kSidePadding - width());
}

double FamilySwitcher::pillPosition() const
{
    return m_pill->value();
}

qreal FamilySwitcher::trackWidth() const
{
    // The track adds the inset at both ends, every chip's preferred width, and the spacing between
    // neighbours only.
    qreal width = 2 * kInset;
    for (int i = 0; i < m_chips.size(); ++i)
        width += m_chips[i]->sizeHint().width() + (i > 0 ? kSpacing : 0);
    return width;
}

QRectF FamilySwitcher::chipRect(int index) const
{
    // In the track's own coordinates.
    qreal x = kInset;
    for (int i = 0; i < index; ++i)
        x += m_chips[i]->sizeHint().width() + kSpacing;
    // QList::value gives null past the end, so an out-of-range index yields a zero-wide rectangle
    // where the next chip would start.
    return QRectF(x, kInset, m_chips.value(index) ? m_chips[index]->sizeHint().width() : 0, FamilyChip::kHeight);
}

QRectF FamilySwitcher::pillRect() const
{
    if (m_chips.isEmpty())
        return {};
    const double position = pillPosition();
    const int last = int(m_chips.size()) - 1;
    // The pill lies between two neighbouring chips by the fraction of its position: 1.25 takes 1
    // and 2 at t 0.25; the clamp to last−1 makes a position on the last chip read as that pair at
    // t 1, and with a single chip both ends are chip 0.
    const int lower = std::clamp(int(std::floor(position)), 0, std::max(0, last - 1));
    const int upper = std::min(last, lower + 1);
    const QRectF a = chipRect(lower);
    const QRectF b = chipRect(upper);
    const qreal t = position - lower;
    // The pill moves with the scroll, like the chips.
    const qreal left = kSidePadding - scrollOffset();
    return QRectF(QPointF(left + a.left() + (b.left() - a.left()) * t, a.top()),
        QSizeF(a.width() + (b.width() - a.width()) * t, a.height()));
}

void FamilySwitcher::setFamilies(const std::vector<ProfileCatalog::Family> &families)
{
    // An equal list keeps the existing chips, along with their focus and marks.
    if (families == m_families)
        return;
    m_families = families;
    // The old chips are deleted, so pointers from earlier chip() calls become invalid.
    qDeleteAll(m_chips);
    m_chips.clear();
    for (const ProfileCatalog::Family &family : families) {
        auto *chip = new FamilyChip(family.id, family.title, this);
        // A click only reports the ID through onSelect; the switcher marks nothing itself and
        // waits for setSelected.
        connect(chip, &QAbstractButton::clicked, this, [this, id = family.id] {
            if (onSelect)
                onSelect(id);
        });
        // The filter lets a chip focused from the keyboard be scrolled into view.
        chip->installEventFilter(this);
        chip->show();
        m_chips.append(chip);
    }
    // New chips stack above the fade, which was made first, so it is raised again to stay over
    // them.
    m_fade->raise();
    const int index = indexOf(m_selected);
    // After a rebuild the pill jumps to the selection's new index without animating.
    if (index >= 0)
        m_pill->setValue(index);
    updateMarks();
    placeChips();
    update();
}

void FamilySwitcher::setSelected(const QString &familyID, bool animated)
{
    const int index = indexOf(familyID);
    const bool changed = familyID != m_selected;
    m_selected = familyID;
    // An ID with no chip is still stored, but the pill stays where it is and paintEvent draws
    // none.
    if (index >= 0) {
        // The pill glides only when asked to, on a real change, while visible; otherwise it jumps,
        // unless it is already gliding toward the same selection.
        if (animated && changed && isVisible())
            m_pill->animateTo(index, chosenMotion());
        else if (!m_pill->isRunning() || changed)
            m_pill->setValue(index);
    }
    updateMarks();
    // The row re-centres only when the selection changes, not when it is re-sent.
    if (changed)
        centreSelected(animated && isVisible());
    update();
}

void FamilySwitcher::setCurrent(const std::optional<QString> &familyID)
{
    // The dot family may differ from the one shown; nullopt marks none.
    m_current = familyID;
    updateMarks();
}

void FamilySwitcher::updateMarks()
{
    bool resized = false;
    for (FamilyChip *chip : std::as_const(m_chips)) {
        const bool chosen = chip->familyID() == m_selected;
        // The dot goes only on a chip that holds the current sound and is not the one on show.
        const bool dot = !chosen && m_current == chip->familyID();
        // Compared before the setters run, because chosen and dot both change a chip's width, and
        // the chips must then be placed again.
        resized = resized || chip->showsDot() != dot || chip->isChosen() != chosen;
        chip->setChosen(chosen);
        chip->setDot(dot);
    }
    if (resized)
        placeChips();
}

void FamilySwitcher::scrollTo(double offset)
{
    // Every jump in scroll is clamped between 0 and the largest offset.
    m_scroll->setValue(std::clamp(offset, 0.0, maxScrollOffset()));
}

void FamilySwitcher::centreSelected(bool animated)
{
    const int index = indexOf(m_selected);
    // With no width yet, before layout, nothing is centred; resize and show call this again.
    if (index < 0 || width() <= 0)
        return;
    // Puts the chip's centre in the middle, clamped: a chip centred at 400 in a 250-wide row with
    // side padding 12 would ask for 287, and less if the track ends sooner.
    const double target
        = std::clamp(kSidePadding + chipRect(index).center().x() - width() / 2.0, 0.0, maxScrollOffset());
    if (animated)
        m_scroll->animateTo(target, centringMotion());
    else
        m_scroll->setValue(target);
}

void FamilySwitcher::reveal(int index)
{
    // The least scroll that shows the chip whole with the track's edge around it, clear of the fading edge, so
    // that Tab never lands on a chip out of sight. Measured from where the row is heading when it glides.
    const QRectF chip
        = chipRect(index).translated(kSidePadding, 0).adjusted(-kInset - kSidePadding, 0, kInset + kSidePadding, 0);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const qreal clearLeft = rightToLeft ? kFadeWidth : 0;
    // The fade covers the trailing side, so the clear band stops short of it there.
    const qreal clearRight = width() - (rightToLeft ? 0 : kFadeWidth);
    // While a glide runs, its target is the base, so Tab presses that come quickly one after
    // another build on one another rather than on a mid-glide offset.
    const double from = m_scroll->isRunning() ? m_scroll->target() : scrollOffset();
    double target = from;
    if (chip.right() - target > clearRight)
        target = chip.right() - clearRight;
    // The left edge is checked last, so a chip wider than the clear band is shown from its start.
    if (chip.left() - target < clearLeft)
        target = chip.left() - clearLeft;
    target = std::clamp(target, 0.0, maxScrollOffset());
    // A chip already in full view starts no glide.
    if (target != from)
        m_scroll->animateTo(target, centringMotion());
}

void FamilySwitcher::placeChips()
{
    // The chips are real child widgets, moved on each step of the scroll.
    const qreal left = kSidePadding - scrollOffset();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setGeometry(chipRect(i).translated(left, 0).toAlignedRect());
    const int fade = int(kFadeWidth);
    // The fade strip always hugs the trailing edge, over the chips.
    m_fade->setGeometry(layoutDirection() == Qt::RightToLeft ? 0 : width() - fade, 0, fade, height());
    update();
}

QSize FamilySwitcher::sizeHint() const
{
    // The preferred width fits the whole track; minimumSizeHint allows any width, leaving the rest
    // to scrolling.
    return QSize(int(std::ceil(trackWidth() + 2 * kSidePadding)), int(FamilyChip::kHeight + 2 * kInset));
}

QSize FamilySwitcher::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void FamilySwitcher::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Until the first show, every resize centres the selection again; after it, a resize keeps the
    // offset, only clamped to the new largest one.
    if (!m_centred)
        centreSelected(false);
    else
        scrollTo(scrollOffset());
    placeChips();
}

void FamilySwitcher::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centring happens on the first show only, so later shows keep the user's scroll.
    if (!m_centred) {
        centreSelected(false);
        m_centred = true;
    }
}

bool FamilySwitcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (const int index = int(m_chips.indexOf(qobject_cast<FamilyChip *>(watched))); index >= 0)
            reveal(index);
    return QWidget::eventFilter(watched, event);
}

void FamilySwitcher::wheelEvent(QWheelEvent *event)
{
    // Either wheel axis scrolls the row; a smooth device's pixels are taken as they come.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    qreal delta = 0;
    if (!pixels.isNull())
        delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else
        delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 120.0 * kWheelStep;
    // At its end that way (or with nothing to scroll) the row lets the event go on to the pane around it, so a
    // pointer crossing the chips never stops the pane's scrolling.
    const double target = std::clamp(scrollOffset() - delta, 0.0, std::max(0.0, maxScrollOffset()));
    if (delta == 0 || target == scrollOffset()) {
        event->ignore();
        return;
    }
    scrollTo(target);
    event->accept();
}

void FamilySwitcher::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track capsule is painted at the scrolled position, behind the chips.
    const QRectF track(kSidePadding - scrollOffset(), 0, trackWidth(), FamilyChip::kHeight + 2 * kInset);
    painter.fillPath(Shapes::capsule(track), Theme::primary().withOpacity(kTrackOpacity).resolve(this));
    // With the selection not among the chips, only the track is painted.
    if (indexOf(m_selected) < 0)
        return;
    const QRectF pill = pillRect();
    const QPainterPath shape = Shapes::capsule(pill);
    // The shadow goes down first so the pill's fill covers all but its soft edge, and the
    // one-point stroke is drawn on top last.
    SoftShadow::paint(painter,
        {shape, QColor::fromRgbF(0, 0, 0, float(kPillShadowOpacity)), kPillShadowRadius, QPointF(0, kPillShadowDrop)});
    painter.fillPath(shape, Theme::box().resolve(this));
    painter.strokePath(Shapes::insetStroke(pill, pill.height() / 2, 1), QPen(Theme::boxStroke().resolve(this), 1));
}

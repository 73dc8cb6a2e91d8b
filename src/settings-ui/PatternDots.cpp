// PatternDots.cpp: placement, state and painting of the dots.
#include "settings-ui/PatternDots.h"

#include "theme/AnimatedValue.h"
#include "theme/Shapes.h"
#include "theme/SoftShadow.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

// A reached dot grows to 1.25 times its size. A dot fading out shrinks toward 0.3 as its presence
// falls to 0.
constexpr double kReachedScale = 1.25;
constexpr double kGoneScale = 0.3;

} // namespace

PatternDots::Metrics PatternDots::metrics(Form form)
{
    // Any form other than Compact gets the second set of metrics.
    if (form == Form::Compact)
        return {10, 2, 0.6};
    return {22, 3, 1.0};
}

PatternDots::PatternDots(Form form, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Compact is pinned at 150×14. Other forms expand and start from the 300×84 sizeHint.
    if (form == Form::Compact)
        setFixedSize(150, 14);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PatternDots::~PatternDots() = default;

QSize PatternDots::sizeHint() const
{
    return m_form == Form::Compact ? QSize(150, 14) : QSize(300, 84);
}

const DynamicColor &PatternDots::color(int button)
{
    // Buttons 0 to 2 each have their own colour, and every other index is purple.
    switch (button) {
    case 0:
        return Theme::accent();
    case 1:
        return Theme::orange();
    case 2:
        return Theme::green();
    default:
        return Theme::system(Theme::SystemColor::Purple);
    }
}

QString PatternDots::letter(int button)
{
    // The dot's letter is the first character of the button's name.
    return ClickPattern::buttonName(button).left(1);
}

double PatternDots::span() const
{
    // The span is the last offset, but never shorter than shortestSpan. With a shortest span of 1
    // s, two presses 0.3 s apart sit at places 0 and 0.3 instead of at the two ends.
    const std::vector<double> offsets = m_pattern.offsets();
    return std::max(offsets.empty() ? 0.0 : offsets.back(), metrics(m_form).shortestSpan);
}

int PatternDots::dotCount() const
{
    // Dots still fading out are not counted.
    return int(std::count_if(m_dots.begin(), m_dots.end(), [](const Dot &dot) { return !dot.leaving; }));
}

qreal PatternDots::xFor(double place) const
{
    const qreal d = metrics(m_form).dotDiameter;
    // Place 0 to 1 maps the dot's centre from d/2 to width − d/2, which keeps the whole dot
    // inside. At width 300 and d 22, that runs from 11 to 289.
    return d / 2 + (width() - d) * place;
}

QPointF PatternDots::restingCentre(int index) const
{
    if (index < 0 || index >= int(m_dots.size()))
        return {};
    // This uses the target, not the current value, so a dot that is still sliding reports where it
    // will stop.
    return QPointF(xFor(m_dots[size_t(index)].place->target()), height() / 2.0);
}

bool PatternDots::isReached(int index) const
{
    return index >= 0 && index < int(m_dots.size()) && m_dots[size_t(index)].reached;
}

PatternDots::Dot PatternDots::makeDot()
{
    Dot dot;
    const auto repaint = [this] { update(); };
    // Each dot has three values owned by the widget, and every change to them repaints. The vector
    // holds raw pointers, so dropDot has to run before a dot is popped.
    dot.place = new AnimatedValue(0, this);
    dot.presence = new AnimatedValue(0, this);
    dot.reach = new AnimatedValue(0, this);
    dot.place->onChange = repaint;
    dot.presence->onChange = repaint;
    dot.reach->onChange = repaint;
    return dot;
}

void PatternDots::dropDot(Dot &dot)
{
    delete dot.place;
    delete dot.presence;
    delete dot.reach;
}

void PatternDots::setPattern(const ClickPattern &pattern, bool animated)
{
    m_pattern = pattern;
    const std::vector<double> offsets = pattern.offsets();
    // A rhythm with more buttons than offsets (a chord, or a binding edited by hand) can't place its extra
    // presses; only the placeable ones are drawn.
    const size_t count = std::min(pattern.buttons.size(), offsets.size());
    // Called after m_pattern is replaced, so the span comes from the new offsets.
    const double spanSeconds = span();

    // Dots that finished fading out are dropped from the end; a dot in the middle stays until then.
    while (!m_dots.empty() && m_dots.back().leaving && m_dots.back().presence->value() <= 0
        && !m_dots.back().presence->isRunning()) {
        dropDot(m_dots.back());
        m_dots.pop_back();
    }

    // A new dot starts at its place with presence 0 and grows in. A staying dot slides there when
    // animated. A dot that was leaving jumps to its place and comes back.
    for (size_t i = 0; i < count; ++i) {
        const double place = offsets[i] / spanSeconds;
        if (i >= m_dots.size()) {
            Dot dot = makeDot();
            dot.place->setValue(place);
            m_dots.push_back(dot);
        } else if (animated && !m_dots[i].leaving) {
            m_dots[i].place->animateTo(place, Theme::chipSpring());
        } else {
            m_dots[i].place->setValue(place);
        }
        Dot &dot = m_dots[i];
        dot.button = pattern.buttons[i];
        dot.offset = offsets[i];
        dot.leaving = false;
        if (animated)
            dot.presence->animateTo(1, Theme::chipSpring());
        else
            dot.presence->setValue(1);
    }
    // Extra dots stay in m_dots marked as leaving while they fade. A later setPattern drops them
    // from the end once they reach 0.
    for (size_t i = count; i < m_dots.size(); ++i) {
        m_dots[i].leaving = true;
        if (animated)
            m_dots[i].presence->animateTo(0, Theme::chipSpring());
        else
            m_dots[i].presence->setValue(0);
    }
    // Without animation, the extra dots are removed at once.
    if (!animated) {
        while (m_dots.size() > count) {
            dropDot(m_dots.back());
            m_dots.pop_back();
        }
    }

    // The accessible name lists every button, including presses that got no dot.
    QStringList names;
    for (const int button : pattern.buttons)
        names.append(ClickPattern::buttonName(button));
    setAccessibleName(names.join(QStringLiteral(", ")));
    // Reached states are recomputed against the new offsets and span.
    updateReached(animated);
    update();
}

void PatternDots::setPlayhead(std::optional<double> playhead)
{
    // An equal playhead returns early. nullopt removes the playhead, and changes to it always
    // animate.
    if (playhead == m_playhead)
        return;
    m_playhead = playhead;
    updateReached(true);
    update();
}

void PatternDots::setContentScale(double scale)
{
    if (scale == m_contentScale)
        return;
    m_contentScale = scale;
    update();
}

void PatternDots::updateReached(bool animated)
{
    // The playhead is a fraction of the span. With a span of 0.8 s and a playhead of 0.5, the
    // limit is 0.4 s and every dot at or before it is reached. With no playhead, the limit is −1
    // and no dot is reached.
    const double limit = m_playhead ? span() * *m_playhead : -1;
    for (Dot &dot : m_dots) {
        // A leaving dot is never reached.
        const bool reached = m_playhead && !dot.leaving && dot.offset <= limit;
        if (reached == dot.reached)
            continue;
        dot.reached = reached;
        if (animated)
            dot.reach->animateTo(reached ? 1 : 0, Theme::chipSpring());
        else
            dot.reach->setValue(reached ? 1 : 0);
    }
}

void PatternDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(rect());
    // The scale is applied around the widget's centre, so the content shrinks or grows in place.
    if (m_contentScale != 1) {
        painter.translate(area.center());
        painter.scale(m_contentScale, m_contentScale);
        painter.translate(-area.center());
    }
    const Metrics m = metrics(m_form);
    const qreal w = area.width();
    const qreal midY = area.height() / 2;

    // The track is a full-width capsule centred vertically. With a playhead, a tinted capsule
    // fills it from the left to that fraction.
    const QRectF line(0, midY - m.lineHeight / 2, w, m.lineHeight);
    painter.fillPath(Shapes::capsule(line), Theme::primary().withOpacity(0.1).resolve(this));
    if (m_playhead) {
        const qreal p = std::clamp(*m_playhead, 0.0, 1.0);
        if (p > 0)
            painter.fillPath(Shapes::capsule(QRectF(0, line.top(), w * p, m.lineHeight)),
                Theme::accent().withOpacity(0.35).resolve(this));
    }

    QFont letterFont = Theme::font(10, QFont::Bold);
    painter.setFont(letterFont);
    for (const Dot &dot : m_dots) {
        const double presence = std::clamp(dot.presence->value(), 0.0, 1.0);
        if (presence <= 0)
            continue;
        const double reach = std::clamp(dot.reach->value(), 0.0, 1.0);
        // With presence 1 and reach 1, the scale is 1.25. With presence 0.5 and reach 0, it is
        // 0.65. The unclamped values go into the size, the clamped ones into opacity and shadow,
        // and the radius never goes below 0.
        const double scale
            = (kGoneScale + (1 - kGoneScale) * dot.presence->value()) * (1 + (kReachedScale - 1) * dot.reach->value());
        const QPointF centre(xFor(dot.place->value()), midY);
        const qreal radius = m.dotDiameter / 2 * std::max(scale, 0.0);
        const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        QPainterPath shape;
        shape.addEllipse(circle);
        const QColor tint = color(dot.button).resolve(this);

        painter.save();
        painter.setOpacity(presence);
        QColor shadow = tint;
        // As reach goes from 0 to 1, the shadow's alpha rises from 0.25 to 0.8 and its blur from 2
        // to 6.
        shadow.setAlphaF(float(0.25 + (0.8 - 0.25) * reach));
        SoftShadow::paint(painter, {shape, shadow, 2 + (6 - 2) * reach, QPointF()});
        painter.fillPath(shape, tint);
        // Only the Large form draws letters. They are white and scaled with the dot around its
        // centre.
        if (m_form == Form::Large) {
            painter.translate(centre);
            painter.scale(scale, scale);
            painter.setPen(Qt::white);
            const QRectF box(-m.dotDiameter / 2, -m.dotDiameter / 2, m.dotDiameter, m.dotDiameter);
            painter.drawText(box, Qt::AlignCenter, letter(dot.button));
        }
        // restore undoes this dot's opacity and transform before the next dot.
        painter.restore();
    }
}

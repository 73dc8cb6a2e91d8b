// WaveformGlyph.cpp: bar geometry, colours and the replay. One clock drives all bars of a replay; each bar
// reads the spring's progress at its own delay.
#include "settings-ui/WaveformGlyph.h"

#include "base/Scheduler.h"
#include "theme/AccessibleRole.h"
#include "theme/AnimatedValue.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QPainter>

#include <algorithm>

namespace {

// Draws a sound's peaks as capsule bars and replays them when the glyph turns active. A replay has
// two steps: first it drops every bar to 0.3 and resets the clock, and on the next event-loop turn
// it starts one linear clock. That clock runs for the last bar's delay plus the spring's duration.
// While it runs, each bar reads the spring at the clock minus 0.008 s per index, so the bars rise
// left to right; once it stops, every bar is at full scale. Every change of look repaints and
// emits changed, so a card that paints the bars on its own face can repaint too.
const Motion &barSpring()
{
    static const Motion m = Motion::spring(0.32, 0.62);
    return m;
}

constexpr double kMinBarHeight = 1.5;
constexpr double kInactiveOpacity = 0.45;

} // namespace

WaveformGlyph::WaveformGlyph(const std::vector<float> &peaks, bool active, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_peaks(peaks)
    , m_active(active)
    , m_size(size)
    , m_clock(new AnimatedValue(0, this))
{
    static const bool hidden = (AccessibleRole::set("WaveformGlyph", QAccessible::Graphic, true), true);
    Q_UNUSED(hidden);
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clock->onChange = [this] { changedLook(); };
}

bool WaveformGlyph::isReplaying() const
{
    // m_grown is false between the drop and the start of the clock, so that gap counts as
    // replaying too.
    return !m_grown || m_clock->isRunning();
}

void WaveformGlyph::setPeaks(const std::vector<float> &peaks)
{
    if (peaks == m_peaks)
        return;
    m_peaks = peaks;
    changedLook();
}

void WaveformGlyph::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active && !Theme::reduceMotion())
        replay();
    changedLook();
}

void WaveformGlyph::replay()
{
    // Down at once; the spring back starts on the next turn of the event loop, from the dropped height.
    m_grown = false;
    m_clock->setValue(0);
    Scheduler &scheduler = AnimatedValue::scheduler();
    // Cancelling any pending turn means a replay restarted before its turn ran still starts the
    // clock only once.
    scheduler.cancel(m_replayTurn);
    m_replayTurn = scheduler.after(0, this, [this] {
        m_replayTurn = 0;
        m_grown = true;
        // With 10 peaks the last bar starts at 9 × 0.008 = 0.072 s. With no peaks, the max keeps
        // the count at 1, so the delay is 0 and size - 1 cannot wrap below zero.
        const double lastBar = kBarDelay * double(std::max<std::size_t>(m_peaks.size(), 1) - 1);
        const double length = lastBar + barSpring().duration();
        m_clock->animateTo(length, Motion::curve(CubicBezier::linear(), length));
    });
}

double WaveformGlyph::barScale(int index) const
{
    if (!m_grown)
        return kDroppedScale;
    if (!m_clock->isRunning())
        return 1.0;
    const double progress = barSpring().progress(m_clock->value() - kBarDelay * index);
    return kDroppedScale + (1.0 - kDroppedScale) * progress;
}

QList<QRectF> WaveformGlyph::barRects(const std::vector<float> &peaks, const QRectF &area)
{
    const int n = std::max<int>(int(peaks.size()), 1);
    // Bars are 1 point apart. With a width of 66 and 10 bars, each bar is (66 - 9) / 10 = 5.7
    // wide, and the row spans exactly 66; the 1-point floor can make the row wider than the area.
    const qreal width = std::max((area.width() - (n - 1)) / n, 1.0);
    const qreal row = n * width + (n - 1);
    const qreal left = area.left() + (area.width() - row) / 2;
    QList<QRectF> bars;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        // A silent peak of 0 still draws a 1.5-point bar.
        const qreal height = std::max(area.height() * qreal(peaks[i]), kMinBarHeight);
        bars.append(QRectF(left + qreal(i) * (width + 1), area.center().y() - height / 2, width, height));
    }
    return bars;
}

void WaveformGlyph::paintBars(QPainter &painter, const QRectF &area, const QWidget *widget) const
{
    const QColor color = m_active
        ? Theme::accent().resolve(widget)
        : Theme::text(Theme::TextRole::Secondary).withOpacity(kInactiveOpacity).resolve(widget);
    const QList<QRectF> bars = barRects(m_peaks, area);
    for (int i = 0; i < bars.size(); ++i) {
        QRectF bar = bars[i];
        const double scale = barScale(i);
        // Scaling keeps each bar's centre, so the bars shrink and grow about the middle line.
        if (scale != 1.0) {
            const QPointF centre = bar.center();
            bar.setHeight(bar.height() * scale);
            bar.moveCenter(centre);
        }
        painter.fillPath(Shapes::capsule(bar), color);
    }
}

void WaveformGlyph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBars(painter, QRectF(rect()), this);
}

void WaveformGlyph::changedLook()
{
    update();
    Q_EMIT changed();
}

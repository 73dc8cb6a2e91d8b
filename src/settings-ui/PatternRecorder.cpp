// PatternRecorder.cpp: the pad, the capture rules, playback, the message and the matcher's suspension.
#include "settings-ui/PatternRecorder.h"

#include "input/ClickShortcuts.h"
#include "settings-ui/ClickCatcher.h"
#include "settings-ui/PatternDots.h"
#include "theme/AnimatedValue.h"
#include "theme/Icons.h"
#include "theme/SecondaryButton.h"
#include "theme/Shapes.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The fill and both border strokes use this radius, so they share one rounded outline.
constexpr qreal kPadCornerRadius = 10;
// The dots sit this far inside the pad's left and right edges; the pad's resizeEvent clamps their
// width at 0 for a pad narrower than twice the inset.
constexpr int kDotsInset = 18;
// Odd press counts shrink the pad and dots to this scale and even ones bring them back to 1, so
// each press flips the pulse.
constexpr double kPulseScale = 0.99;

// Recorders shown now; the matcher resumes only when none is left.
int s_openRecorders = 0;

// A strict Sequence with nothing in it, used both when a new capture starts and by Clear.
ClickPattern emptyPattern()
{
    return ClickPattern {ClickPattern::Kind::Sequence, {}, {}, false};
}

// The bordered button of the recorder's row: the theme's secondary capsule, faded while disabled.
class BorderedButton : public SecondaryButton
{
public:
    using SecondaryButton::SecondaryButton;

protected:
    void paintFace(QPainter &painter) override
    {
        // The opacity is set before the base class paints, so the whole face, label included, dims
        // to 45% while disabled.
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        SecondaryButton::paintFace(painter);
    }
};

// The prominent button of the row ("Use Rhythm"): the same capsule filled with the accent, white text.
class ProminentButton : public SecondaryButton
{
public:
    using SecondaryButton::SecondaryButton;

protected:
    QColor labelColor() const override { return Qt::white; }
    void paintFace(QPainter &painter) override
    {
        // The same dimming as the bordered button, applied before the fill so it covers the
        // accent, the label and the ring.
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        const QRectF face = faceRect();
        const QPainterPath capsule = Shapes::capsule(face);
        painter.fillPath(capsule, Theme::accent().resolve(this));
        // Pressing darkens the accent with black up to 12% alpha: pressProgress 0.5 gives 0.06,
        // and at 0 nothing extra is filled.
        const qreal shade = 0.12 * pressProgress();
        if (shade > 0)
            painter.fillPath(capsule, QColor::fromRgbF(0, 0, 0, float(shade)));
        // The label goes on after the fills so it stays on top, and the focus ring goes last.
        paintLabel(painter, face);
        paintFocusRing(painter);
    }
};

} // namespace

// The pad's surface: fill, border and prompt, scaled by the press pulse; the dots and the catcher lie on it.
class PatternRecorder::Pad : public QWidget
{
public:
    explicit Pad(PatternRecorder &recorder)
        : QWidget(&recorder)
        , m_recorder(recorder)
    {
        setFixedHeight(kPadHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setScale(double scale)
    {
        m_scale = scale;
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The dots are inset at both sides while the catcher covers the whole pad, so a press
        // anywhere on it counts: a 300-wide pad gives dots at x 18 with width 264.
        m_recorder.m_dots->setGeometry(kDotsInset, 0, std::max(0, width() - 2 * kDotsInset), height());
        m_recorder.m_catcher->setGeometry(rect());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF area(rect());
        // Translating to the centre, scaling and translating back makes the pulse shrink toward
        // the middle instead of toward the top-left corner.
        painter.translate(area.center());
        painter.scale(m_scale, m_scale);
        painter.translate(-area.center());

        painter.fillPath(Shapes::roundedRect(area, kPadCornerRadius), Theme::padFill().resolve(this));
        // While a capture is under way the border is a solid 1.5 accent line; otherwise it is a
        // 1-wide dashed line, 5 on and 4 off.
        if (m_recorder.isCapturing()) {
            painter.strokePath(
                Shapes::insetStroke(area, kPadCornerRadius, 1.5), QPen(Theme::accent().resolve(this), 1.5));
        } else {
            QPen dashed(Theme::boxStroke().resolve(this), 1);
            dashed.setDashPattern({5, 4});
            painter.strokePath(Shapes::insetStroke(area, kPadCornerRadius, 1), dashed);
        }
        // The prompt shows only for an empty rhythm, which is also when refresh hides the dots, so
        // the two never overlap.
        if (m_recorder.m_pattern.buttons.empty())
            paintPrompt(painter, area);
    }

private:
    void paintPrompt(QPainter &painter, const QRectF &area)
    {
        const QFont title = Theme::font(12, QFont::DemiBold);
        const QFont hint = Theme::font(11);
        const qreal side = Icons::sideForFontSize(16);
        const qreal titleHeight = QFontMetricsF(title).height();
        const qreal hintHeight = QFontMetricsF(hint).height();
        // The block is icon, 4, title, 4, hint stacked; starting half its height above the centre
        // puts the whole block in the middle.
        qreal y = area.center().y() - (side + 4 + titleHeight + 4 + hintHeight) / 2;
        Icons::paint(painter, QRectF(area.center().x() - side / 2, y, side, side),
            QStringLiteral("cursorarrow.click.2"), Theme::accent().resolve(this));
        y += side + 4;
        painter.setFont(title);
        painter.setPen(Theme::primary().resolve(this));
        painter.drawText(
            QRectF(area.left(), y, area.width(), titleHeight), Qt::AlignCenter, QStringLiteral("Click a rhythm here"));
        y += titleHeight + 4;
        painter.setFont(hint);
        painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
        painter.drawText(QRectF(area.left(), y, area.width(), hintHeight), Qt::AlignCenter,
            QStringLiteral("Any mouse buttons, up to six clicks"));
    }

    // The pad is a child of the recorder, so the recorder outlives every use of this reference.
    PatternRecorder &m_recorder;
    double m_scale = 1;
};

// The members are built in their declared order, which puts the pad before the dots and the
// catcher that are parented to it.
PatternRecorder::PatternRecorder(
    const ClickPattern &initial, Conflict conflict, Done done, Scheduler &scheduler, QWidget *parent)
    : QWidget(parent)
    , m_conflict(std::move(conflict))
    , m_done(std::move(done))
    , m_scheduler(scheduler)
    , m_pattern(initial)
    , m_playhead(new AnimatedValue(0, this))
    , m_pulse(new AnimatedValue(1, this))
    , m_pad(new Pad(*this))
    , m_dots(new PatternDots(PatternDots::Form::Large, m_pad))
    , m_catcher(new ClickCatcher(m_pad))
    , m_message(
          new TextLabel({}, Theme::font(11), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap, this))
    , m_play(new BorderedButton(QStringLiteral("Play"), this))
    , m_clear(new BorderedButton(QStringLiteral("Clear"), this))
    , m_cancel(new BorderedButton(QStringLiteral("Cancel"), this))
    , m_use(new ProminentButton(QStringLiteral("Use Rhythm"), this))
{
    // The count and the suspension start together, so clicks on the pad never run a shortcut;
    // dismiss undoes both, once.
    ++s_openRecorders;
    if (ClickShortcuts *matcher = ClickShortcuts::shared())
        matcher->setSuspended(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_pad);
    column->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_play->setSymbol(QStringLiteral("play.fill"));
    buttons->addWidget(m_play, 0, Qt::AlignVCenter);
    buttons->addWidget(m_clear, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel, 0, Qt::AlignVCenter);
    buttons->addWidget(m_use, 0, Qt::AlignVCenter);
    column->addLayout(buttons);

    // The initial rhythm appears in place, without the entry animation.
    m_dots->setPattern(m_pattern, false);
    m_catcher->setAccessibleName(QStringLiteral("Click a rhythm here"));
    m_catcher->onClick = [this](int button) { capture(button); };
    // Changes reach the dots only while playing, so a playhead animation still running after
    // playback has ended does not show progress again.
    m_playhead->onChange = [this] {
        if (m_playing)
            m_dots->setPlayhead(m_playhead->value());
    };
    // One value drives both the pad's surface and the dots, so they pulse together.
    m_pulse->onChange = [this] {
        m_pad->setScale(m_pulse->value());
        m_dots->setContentScale(m_pulse->value());
    };

    connect(m_play, &QAbstractButton::clicked, this, &PatternRecorder::play);
    connect(m_clear, &QAbstractButton::clicked, this, &PatternRecorder::clearPattern);
    // A panel on its way out answers no more: its row may already have opened another one.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_dismissed)
            return;
        stopListening();
        if (m_done)
            m_done(std::nullopt);
    });
    // Ending the capture first means refresh sees a settled state before the pattern is handed on.
    connect(m_use, &QAbstractButton::clicked, this, [this] {
        if (m_dismissed)
            return;
        stopListening();
        if (m_done)
            m_done(m_pattern);
    });
    // This sets the first message and the enabled state of each button.
    refresh();
}

PatternRecorder::~PatternRecorder()
{
    // This panel's own timers end with it (they are tied to it); only the matcher's resumption outlives it.
    m_finishWork = 0;
    // dismiss does nothing if the panel was already dismissed, so the open-recorder count drops
    // only once.
    dismiss();
}

// The animated value keeps its last value after playback, so the playing flag decides whether
// there is a playhead.
std::optional<double> PatternRecorder::playhead() const
{
    if (!m_playing)
        return std::nullopt;
    return m_playhead->value();
}

ScrollSound PatternRecorder::tickSound(int button)
{
    switch (button) {
    case 0:
        return ScrollSound::style(ScrollStyle::Fine);
    case 1:
        return ScrollSound::style(ScrollStyle::Detent);
    default:
        return ScrollSound::style(ScrollStyle::Bubble);
    }
}

QString PatternRecorder::messageFor(
    const ClickPattern &pattern, bool capturing, std::optional<ClickShortcutAction> conflict)
{
    // The checks run in a set order: capturing first, then empty, then the pattern's own problem,
    // and the summary last.
    if (capturing)
        return QStringLiteral("Keep going, or wait a moment to finish.");
    if (pattern.buttons.empty())
        return QStringLiteral("Tip: include a right, middle or side button so everyday clicking never sets it off.");
    if (const std::optional<QString> problem = pattern.problem())
        return *problem;

    QStringList names;
    for (const int button : pattern.buttons)
        names.append(ClickPattern::buttonName(button));
    // The names are joined, lowercased as a whole, and then only the first character is
    // uppercased, so "A, B" becomes "A, b".
    QString joined = names.join(QStringLiteral(", ")).toLower();
    joined[0] = joined[0].toUpper();
    const std::vector<double> offsets = pattern.offsets();
    // The duration is the last offset at one decimal: 0.42 shows as "0.4", and an empty offset
    // list shows "0.0".
    const QString duration = QString::number(offsets.empty() ? 0.0 : offsets.back(), 'f', 1);
    if (conflict)
        return QStringLiteral("%1 in %2 s. Replaces the shortcut for %3.")
            .arg(joined, duration, ClickShortcutActions::title(*conflict).toLower());
    return QStringLiteral("%1 in %2 s. Matched with a little leeway in timing.").arg(joined, duration);
}

QString PatternRecorder::message() const
{
    // The conflict callback is asked only for a settled rhythm (not capturing, not empty, no
    // problem), so a half-made or faulty rhythm never names a shortcut it would replace.
    const bool settled = !isCapturing() && !m_pattern.buttons.empty() && !m_pattern.problem();
    return messageFor(m_pattern, isCapturing(), settled && m_conflict ? m_conflict(m_pattern) : std::nullopt);
}

bool PatternRecorder::showsProblem() const
{
    // An empty rhythm is never shown as a problem, even if problem() would report one.
    return !m_pattern.buttons.empty() && m_pattern.problem().has_value();
}

void PatternRecorder::capture(int button)
{
    // A dismissed panel ignores presses, on top of dismiss disabling the catcher.
    if (m_dismissed)
        return;
    const double t = m_scheduler.now();
    // A press continues the capture only if it comes within kContinueWindow of the previous one
    // and fewer than six presses are held; otherwise it starts a new rhythm of its own, so a
    // seventh quick press starts over.
    const bool continues
        = !m_times.empty() && t - m_times.back() <= kContinueWindow && int(m_pattern.buttons.size()) < kMaxButtons;
    ClickPattern next = m_pattern;
    if (!continues) {
        m_times.clear();
        next = emptyPattern();
    }
    m_times.push_back(t);
    // The rhythm is rebuilt as a strict sequence on every press, with the gaps taken from all
    // press times: presses at 2.0, 2.25 and 2.7 s give gaps 0.25 and 0.45, one fewer than the
    // buttons.
    next.kind = ClickPattern::Kind::Sequence;
    next.loose = false;
    next.buttons.push_back(button);
    next.gaps.clear();
    for (size_t i = 1; i < m_times.size(); ++i)
        next.gaps.push_back(m_times[i] - m_times[i - 1]);
    setPattern(next, true);

    ++m_flash;
    // The flash count and the pulse target go together: flash 1 shrinks, flash 2 restores, and so
    // on.
    m_pulse->animateTo(m_flash % 2 == 1 ? kPulseScale : 1.0, Theme::press());
    tick(button);

    // Each press replaces the pending finish. setPattern has already added this press, so after
    // the sixth the capture ends 0.15 s later instead of 0.9 s.
    m_scheduler.cancel(m_finishWork);
    const double delay = int(m_pattern.buttons.size()) < kMaxButtons ? kFinishDelay : kFullFinishDelay;
    m_finishWork = m_scheduler.after(delay, this, [this] { stopListening(); });
    refresh();
}

void PatternRecorder::stopListening()
{
    // Clearing the press times is what makes isCapturing false; the rhythm itself stays.
    m_scheduler.cancelAndClear(m_finishWork);
    m_times.clear();
    refresh();
}

void PatternRecorder::clearPattern()
{
    m_scheduler.cancelAndClear(m_finishWork);
    m_times.clear();
    // The dots are replaced without animation, so Clear empties the pad at once.
    setPattern(emptyPattern(), false);
    refresh();
}

void PatternRecorder::setPattern(const ClickPattern &pattern, bool animated)
{
    m_pattern = pattern;
    // The recorder's copy and the dots are always set together, so what is shown matches
    // pattern().
    m_dots->setPattern(pattern, animated);
}

void PatternRecorder::tick(int button)
{
    if (onTick)
        onTick(tickSound(button));
}

void PatternRecorder::play()
{
    const std::vector<double> offsets = m_pattern.offsets();
    const double total = offsets.empty() ? 0.0 : offsets.back();
    // Presses are paired with offsets by position; a rhythm edited by hand may have fewer of one of them.
    const size_t count = std::min(offsets.size(), m_pattern.buttons.size());
    for (size_t i = 0; i < count; ++i) {
        const int button = m_pattern.buttons[i];
        m_scheduler.after(kPlaybackLead + offsets[i], this, [this, button] { tick(button); });
    }
    // The playing flag is set before the playhead is reset, so its changes reach the dots, which
    // are also given 0 directly.
    m_playing = true;
    m_playhead->setValue(0);
    m_dots->setPlayhead(0.0);
    // The playhead sweeps linearly from 0 to 1 over the rhythm plus 0.1 s. With offsets 0 and 0.3
    // the ticks sound at 0.05 and 0.35 s, and the sweep takes 0.4 s.
    m_playhead->animateTo(1, Motion::curve(CubicBezier::linear(), total + 0.1));
    // Playback is marked over 0.5 s after the rhythm's length, so the reached dots stay visible
    // for a moment after the last tick.
    m_scheduler.after(total + 0.5, this, [this] {
        m_playing = false;
        m_dots->setPlayhead(std::nullopt);
    });
}

void PatternRecorder::dismiss()
{
    if (m_dismissed)
        return;
    // The flag is set first, so the cancel and use handlers and capture stop responding from here
    // on.
    m_dismissed = true;
    if (m_finishWork != 0)
        m_scheduler.cancelAndClear(m_finishWork);
    m_times.clear();
    m_catcher->setEnabled(false);
    // The count drops now, but the resumption checks it only when it fires, so a recorder opened
    // within kResumeDelay keeps the matcher suspended.
    --s_openRecorders;
    // Timed on the matcher, not on this panel, which may be gone by then; the scheduler outlives the matcher.
    QPointer<ClickShortcuts> matcher = ClickShortcuts::shared();
    // With no shared matcher there is nothing to resume.
    if (matcher)
        m_scheduler.after(kResumeDelay, matcher, [matcher] {
            if (matcher && s_openRecorders == 0)
                matcher->setSuspended(false);
        });
}

void PatternRecorder::refresh()
{
    const bool hasButtons = !m_pattern.buttons.empty();
    m_message->setText(message());
    m_message->setColor(showsProblem() ? Theme::orange() : Theme::text(Theme::TextRole::Secondary));
    // Play and Use stay disabled while a capture is under way, and Use also while the rhythm has a
    // problem; Clear needs only a non-empty rhythm.
    m_play->setEnabled(hasButtons && !isCapturing());
    m_clear->setEnabled(hasButtons);
    m_use->setEnabled(hasButtons && !m_pattern.problem() && !isCapturing());
    // The dots are hidden for an empty rhythm so the pad's prompt shows.
    m_dots->setVisible(hasButtons);
    m_pad->update();
}

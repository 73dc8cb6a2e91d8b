// CountdownView.cpp: the ring (disc, track, arc and the crossing numbers) and the hint row, padded 20 all round
// with 14 between them.
#include "recorder/CountdownView.h"

#include "recorder/CountdownModel.h"
#include "recorder/HudBackground.h"
#include "recorder/RecorderStyle.h"
#include "theme/AnimatedValue.h"
#include "theme/HudMaterial.h"
#include "theme/Theme.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using RecorderStyle::white;

// The ring: only its inscribed circle takes clicks.
class RingButton : public QAbstractButton
{
public:
    // The arc starts at the model's progress and the crossing at 1 (done), so a new ring shows the
    // current number without animating.
    RingButton(CountdownModel &model, QWidget *parent)
        : QAbstractButton(parent)
        , m_model(model)
        , m_progress(new AnimatedValue(model.progress(), this))
        , m_transition(new AnimatedValue(1, this))
    {
        setObjectName(QStringLiteral("countdownRing"));
        setFixedSize(CountdownView::kRing, CountdownView::kRing);
        setFocusPolicy(Qt::NoFocus);
        setToolTip(QStringLiteral("Start now"));
        m_progress->onChange = [this] { update(); };
        m_transition->onChange = [this] { update(); };
        // Equal to the current number at first; the previous number is drawn only while a crossing
        // is under way.
        m_previous = model.number();
        QObject::connect(&model, &CountdownModel::progressChanged, this, [this] {
            // A positive duration glides linearly to the new progress over that many seconds, so
            // setProgress(1.0 / 3, 1) fills a third of the ring in one second; zero jumps there.
            if (m_model.progressDuration() > 0)
                m_progress->animateTo(
                    m_model.progress(), Motion::curve(CubicBezier::linear(), m_model.progressDuration()));
            else
                m_progress->setValue(m_model.progress());
        });
        QObject::connect(&model, &CountdownModel::numberChanged, this, [this](int previous, bool animated) {
            m_previous = previous;
            // Unanimated or under reduced motion the crossing ends at once, and only the new
            // number is drawn, at full size.
            if (animated && !Theme::reduceMotion()) {
                m_transition->setValue(0);
                m_transition->animateTo(1, RecorderStyle::spring());
            } else {
                m_transition->setValue(1);
            }
        });
    }

    double progress() const { return m_progress->value(); }
    double transition() const { return m_transition->value(); }

protected:
    // Clicks count only inside the inscribed circle, tested at the pixel's centre, so presses in
    // the square widget's corners don't start the recording.
    bool hitButton(const QPoint &pos) const override
    {
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        return circle.contains(QPointF(pos) + QPointF(0.5, 0.5));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF box(rect());
        QPainterPath disc;
        disc.addEllipse(box);
        // The disc is drawn see-through only when its window is translucent.
        const bool seeThrough = window()->testAttribute(Qt::WA_TranslucentBackground);
        HudMaterial::paint(painter, disc, seeThrough, RecorderStyle::hairline());

        // Track and arc on the circle inset by 9; the pen is centred on it.
        const QRectF track = box.adjusted(9, 9, -9, -9);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(white(0.12), 5));
        painter.drawEllipse(track);
        // Clamped so the arc never runs past a full turn or backwards.
        const double progress = std::clamp(m_progress->value(), 0.0, 1.0);
        if (progress > 0) {
            painter.setPen(QPen(RecorderStyle::red(), 5, Qt::SolidLine, Qt::RoundCap));
            // From the top, clockwise: Qt's angles run counter-clockwise from three o'clock in 1/16 degrees.
            painter.drawArc(track, 90 * 16, -int(std::round(progress * 360 * 16)));
        }

        // t runs 0 to 1 over a crossing: the old number fades out and shrinks from 1 to 0.6 while
        // the new one fades in and shrinks from 1.5 to 1; at t = 0.5 the old is half opaque at
        // 0.8, the new half opaque at 1.25.
        const double t = m_transition->value();
        // At rest (t = 1) the old number is not drawn at all.
        if (t < 1)
            drawNumber(painter, m_previous, 1 - t, 1 - 0.4 * t);
        drawNumber(painter, m_model.number(), t, 1.5 - 0.5 * t);
    }

private:
    void drawNumber(QPainter &painter, int number, double opacity, double scale)
    {
        // A fully faded number is skipped.
        if (opacity <= 0)
            return;
        painter.save();
        const QPointF centre = QRectF(rect()).center();
        // The text box is a kRing square centred on the origin, so the number stays centred in the
        // ring at any scale.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.setFont(Theme::font(64, QFont::DemiBold));
        painter.setPen(white(opacity));
        painter.drawText(
            QRectF(-kRingHalf, -kRingHalf, 2 * kRingHalf, 2 * kRingHalf), Qt::AlignCenter, QString::number(number));
        painter.restore();
    }

    // Half the ring's side: 68.
    static constexpr qreal kRingHalf = CountdownView::kRing / 2.0;
    CountdownModel &m_model;
    AnimatedValue *m_progress;
    AnimatedValue *m_transition;
    // The number before the last change, the one fading out during a crossing.
    int m_previous = 3;
};

// "Cancel": plain white text that acts when clicked.
class PlainButton : public QAbstractButton
{
public:
    PlainButton(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        // Never focused, so Esc still reaches the countdown view.
        setFocusPolicy(Qt::NoFocus);
        setFont(Theme::font(11, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
    }

    // Exactly the text's advance and line height, rounded up, with no padding, so the hint row's
    // own margins set the spacing.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Dims to 0.7 while held down.
        painter.setPen(white(isDown() ? 0.7 : 1.0));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// A hint-row label in white at `opacity`; it ignores the mouse, so presses go to the capsule
// beneath it.
QLabel *hintText(const QString &text, double opacity, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Theme::font(11, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, white(opacity));
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Ring above hint capsule in a fixed-size column; the model's callbacks are read at click time, so
// they may be set after the view is built.
CountdownView::CountdownView(CountdownModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_ring(new RingButton(model, this))
    , m_hint(new HudBackground(HudBackground::Shape::Capsule, false, 0, this))
    , m_cancel(new PlainButton(QStringLiteral("Cancel"), m_hint))
{
    setObjectName(QStringLiteral("countdown"));
    // The view itself takes focus so that Esc reaches keyPressEvent; neither button takes focus.
    setFocusPolicy(Qt::StrongFocus);
    connect(m_ring, &QAbstractButton::clicked, this, [this] {
        // With no callback set, the click does nothing.
        if (m_model.onSkip)
            m_model.onSkip();
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_model.onCancel)
            m_model.onCancel();
    });

    auto *hintRow = new QHBoxLayout(m_hint);
    hintRow->setContentsMargins(12, 6, 12, 6);
    hintRow->setSpacing(6);
    hintRow->addWidget(hintText(QStringLiteral("Click to start now"), 0.7, m_hint));
    // The middle dot between the two hints, dimmer than the text around it.
    hintRow->addWidget(hintText(QString(QChar(0x00B7)), 0.4, m_hint));
    hintRow->addWidget(m_cancel);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);
    // The view sizes itself to its content: the 136 ring, 14 of gap and the capsule, with 20 on
    // every side.
    stack->setSizeConstraint(QLayout::SetFixedSize);
    stack->addWidget(m_ring, 0, Qt::AlignHCenter);
    stack->addWidget(m_hint, 0, Qt::AlignHCenter);
}

QPainterPath CountdownView::outline() const
{
    QPainterPath path;
    // Built from the children's current geometry, so it matches what is drawn only once the layout
    // has placed them.
    path.addEllipse(QRectF(m_ring->geometry()));
    path.addPath(m_hint->shapePath(QRectF(m_hint->geometry())));
    return path;
}

double CountdownView::shownProgress() const
{
    // The cast holds because m_ring is the RingButton made in the constructor.
    return static_cast<RingButton *>(m_ring)->progress();
}

double CountdownView::numberTransition() const
{
    return static_cast<RingButton *>(m_ring)->transition();
}

void CountdownView::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels just as the Cancel button does; other keys go to QWidget's handling.
    if (event->key() == Qt::Key_Escape) {
        if (m_model.onCancel)
            m_model.onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

// RecordingPillView.cpp: the pill's row (7 and 6 of padding, 10 between items), its clock, which refreshes at
// each whole second of the recording rather than a second after the last refresh, and the dot's pulse, which
// repaints only the dot, and only as often as its opacity visibly changes.
#include "recorder/RecordingPillView.h"

#include "motion/Animation.h"
#include "motion/CubicBezier.h"
#include "recorder/BarDivider.h"
#include "recorder/HudButton.h"
#include "recorder/PillModel.h"
#include "recorder/RecorderStyle.h"
#include "theme/HudMaterial.h"
#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

namespace {

using RecorderStyle::white;

// The dot, 9 across, 4 in from its left. Its box lies inside the capsule's flat fill, away from the rim. In a
// translucent window the box is opaque: it paints that fill itself, exactly as the pill does over the cleared
// window, so that a pulse frame repaints these few pixels alone rather than the window and the capsule behind
// them as well.
class PillDot : public QWidget
{
public:
    PillDot(const RecordingPillView &pill, QWidget *parent)
        : QWidget(parent)
        , m_pill(pill)
    {
        setFixedSize(13, 9);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setPaintsFill(bool paintsFill)
    {
        m_paintsFill = paintsFill;
        setAttribute(Qt::WA_OpaquePaintEvent, paintsFill);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_paintsFill) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(rect(), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.fillRect(rect(), HudMaterial::fill(m_pill.isSeeThrough()));
        }
        painter.setRenderHint(QPainter::Antialiasing);
        QColor red = RecorderStyle::red();
        red.setAlphaF(float(m_pill.dotOpacity()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawEllipse(QRectF(4, 0, 9, 9));
    }

private:
    const RecordingPillView &m_pill;
    bool m_paintsFill = false;
};

// The pulse, 1 → 0.35 → 1 through an ease-in-out curve, as a loop of the animation toolkit: used for its
// values and its pacing (a frame once the opacity has moved by kPulseStep, or at a turn) by a dot that is a
// plain widget rather than a layer.
const BasicAnimation &pulseLoop()
{
    static const BasicAnimation loop = [] {
        BasicAnimation a(LayerProperty::Opacity, 1.0, 0.35, RecordingPillView::kPulseHalf, CubicBezier::easeInOut());
        a.autoreverses = true;
        a.repeatCount = std::numeric_limits<double>::infinity();
        a.preferredFrameRate = 1 / RecordingPillView::kPulseFrame;
        a.progressStep = RecordingPillView::kPulseStep / (1.0 - 0.35);
        return a;
    }();
    return loop;
}

} // namespace

RecordingPillView::RecordingPillView(PillModel &model, Scheduler &scheduler, QWidget *parent)
    : HudBackground(Shape::Capsule, true, 0, parent)
    , m_model(model)
    , m_scheduler(scheduler)
    , m_dot(new PillDot(*this, this))
    , m_elapsed(new QLabel(this))
    , m_dividerFrame(new QWidget(this))
    , m_divider(new BarDivider(this))
    , m_stop(new HudButton(QSize(28, 28), 14, this))
    , m_discard(new HudButton(QSize(28, 28), 14, this))
{
    setObjectName(QStringLiteral("recordingPill"));

    m_elapsed->setFont(Theme::font(13, QFont::DemiBold));
    m_elapsed->setMinimumWidth(40);
    m_elapsed->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = m_elapsed->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_elapsed->setPalette(palette);
    m_elapsed->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The divider keeps its 30 points, centred on a 20-point frame in the row.
    m_dividerFrame->setFixedSize(1, 20);
    m_dividerFrame->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The stop glyph keeps its red and white while disabled.
    m_stop->setLabel([](QPainter &painter, const QRectF &rect, double) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(RecorderStyle::red());
        painter.drawEllipse(rect);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect.center() - QPointF(5, 5), QSizeF(10, 10)), 2.5, 2.5);
        painter.fillPath(square, Qt::white);
    });
    m_stop->setToolTip(QStringLiteral("Stop and save"));
    m_discard->setLabel([](QPainter &painter, const QRectF &rect, double opacity) {
        const qreal side = Icons::sideForFontSize(12);
        Icons::paint(painter, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
            QStringLiteral("trash"), white(opacity));
    });
    m_discard->setToolTip(QStringLiteral("Stop and throw this recording away"));
    connect(m_stop, &QAbstractButton::clicked, this, [this] {
        if (m_model.onStop)
            m_model.onStop();
    });
    connect(m_discard, &QAbstractButton::clicked, this, [this] {
        if (m_model.onDiscard)
            m_model.onDiscard();
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(7, 6, 7, 6);
    row->setSpacing(10);
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_elapsed, 0, Qt::AlignVCenter);
    row->addWidget(m_dividerFrame, 0, Qt::AlignVCenter);
    row->addWidget(m_stop, 0, Qt::AlignVCenter);
    row->addWidget(m_discard, 0, Qt::AlignVCenter);

    connect(&m_model, &PillModel::changed, this, &RecordingPillView::refresh);
    refresh();
}

RecordingPillView::~RecordingPillView()
{
    m_scheduler.cancel(m_tick);
    m_scheduler.cancel(m_pulseFrame);
}

QString RecordingPillView::elapsedText() const
{
    return m_elapsed->text();
}

double RecordingPillView::dotOpacity() const
{
    return m_pulseStart < 0 ? 1.0 : pulseOpacity(m_scheduler.now() - m_pulseStart);
}

double RecordingPillView::pulseOpacity(double elapsed)
{
    return std::get<double>(pulseLoop().valueAt(std::max(0.0, elapsed)).value_or(1.0));
}

double RecordingPillView::nextPulseFrame(double elapsed)
{
    return 1 / pulseLoop().frameRateAt(std::max(0.0, elapsed));
}

QSize RecordingPillView::sizeHint() const
{
    return layout() ? layout()->sizeHint() : HudBackground::sizeHint();
}

void RecordingPillView::refresh()
{
    m_stop->setEnabled(!m_model.isStopping());
    m_discard->setEnabled(!m_model.isStopping());
    tick();
}

void RecordingPillView::tick()
{
    m_scheduler.cancel(m_tick);
    const double now = m_scheduler.now();
    m_elapsed->setText(m_model.elapsedText(now));
    m_tick = m_scheduler.after(m_model.nextRefresh(now) - now, this, [this] {
        m_tick = 0;
        tick();
    });
}

void RecordingPillView::pulse()
{
    m_dot->update();
    m_pulseFrame
        = m_scheduler.after(nextPulseFrame(m_scheduler.now() - m_pulseStart), this, [this] { pulse(); });
}

void RecordingPillView::showEvent(QShowEvent *event)
{
    HudBackground::showEvent(event);
    static_cast<PillDot *>(m_dot)->setPaintsFill(window()->testAttribute(Qt::WA_TranslucentBackground));
    if (m_pulseStart < 0)
        m_pulseStart = m_scheduler.now();
    if (!m_pulseFrame)
        pulse();
    if (!m_tick)
        tick();
}

void RecordingPillView::hideEvent(QHideEvent *event)
{
    HudBackground::hideEvent(event);
    // Nothing runs while nobody sees the pill.
    m_scheduler.cancelAndClear(m_pulseFrame);
    m_scheduler.cancelAndClear(m_tick);
}

void RecordingPillView::resizeEvent(QResizeEvent *event)
{
    HudBackground::resizeEvent(event);
    const QRect frame = m_dividerFrame->geometry();
    m_divider->move(frame.left(), frame.top() + (frame.height() - m_divider->height()) / 2);
}

// RecordingPillView.cpp: the pill's row (7 and 6 of padding, 10 between items), its clock, which refreshes at
// each whole second of the recording rather than a second after the last refresh, and the dot's pulse, which
// repaints only the dot.
#include "recorder/RecordingPillView.h"

#include "platform/CubicBezier.h"
#include "recorder/BarDivider.h"
#include "recorder/HudButton.h"
#include "recorder/PillModel.h"
#include "recorder/RecorderStyle.h"
#include "settings-ui/Icons.h"
#include "settings-ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using RecorderStyle::white;

// The dot, 9 across, 4 in from its left.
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

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor red = RecorderStyle::red();
        red.setAlphaF(float(m_pill.dotOpacity()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawEllipse(QRectF(4, 0, 9, 9));
    }

private:
    const RecordingPillView &m_pill;
};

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
    if (m_pulseStart < 0)
        return 1.0;
    // A triangle wave through an ease-in-out curve: 1 → 0.35 → 1, 0.9 s each way.
    const double phase = std::fmod(std::max(0.0, m_scheduler.now() - m_pulseStart), 2 * kPulseHalf) / kPulseHalf;
    const double towardDim = phase <= 1 ? phase : 2 - phase;
    return 1.0 - 0.65 * CubicBezier::easeInOut()(towardDim);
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
    m_pulseFrame = m_scheduler.after(kPulseFrame, this, [this] { pulse(); });
}

void RecordingPillView::showEvent(QShowEvent *event)
{
    HudBackground::showEvent(event);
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

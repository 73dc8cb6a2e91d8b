// PaneScrollArea.cpp: the column, and the overlay bar that mirrors the area's own (hidden) vertical bar.
#include "settings-ui/PaneScrollArea.h"

#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kEdgeGap = 2; // between the thumb and the pane's right edge
constexpr qreal kEndGap = 3; // above and below the thumb's travel
constexpr qreal kMinimumThumb = 24;

// Draws the thumb of `source` and drags it; the real scroll bar keeps the range and the value.
class OverlayBar : public QWidget
{
public:
    OverlayBar(QScrollBar *source, QWidget *parent)
        : QWidget(parent)
        , m_source(source)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(Qt::ArrowCursor);
        const auto follow = [this] { update(); };
        connect(source, &QScrollBar::valueChanged, this, follow);
        connect(source, &QScrollBar::rangeChanged, this, [this] { setVisible(m_source->maximum() > 0); });
    }

    QRectF thumb() const
    {
        const qreal track = height() - 2 * kEndGap;
        const qreal total = m_source->maximum() - m_source->minimum() + m_source->pageStep();
        const qreal length = std::clamp(track * m_source->pageStep() / std::max<qreal>(total, 1), kMinimumThumb, track);
        const qreal span = m_source->maximum() - m_source->minimum();
        const qreal fraction = span > 0 ? (m_source->value() - m_source->minimum()) / span : 0;
        const qreal w = PaneScrollArea::kThumbWidth;
        return QRectF(width() - kEdgeGap - w, kEndGap + (track - length) * fraction, w, length);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal opacity = (m_dragFrom >= 0 || m_hovered) ? 0.45 : 0.28;
        painter.fillPath(Shapes::capsule(thumb()), Theme::primary().withOpacity(opacity).resolve(this));
    }

    void enterEvent(QEnterEvent *) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        m_hovered = false;
        update();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QRectF t = thumb();
        if (!t.adjusted(-4, 0, 4, 0).contains(event->position())) {
            // A press on the track moves the thumb's centre there, then drags from it.
            moveThumbCentreTo(event->position().y());
        }
        m_dragFrom = event->position().y();
        m_valueAtPress = m_source->value();
        update();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_dragFrom < 0)
            return;
        const qreal travel = height() - 2 * kEndGap - thumb().height();
        if (travel <= 0)
            return;
        const qreal span = m_source->maximum() - m_source->minimum();
        m_source->setValue(int(std::lround(m_valueAtPress + (event->position().y() - m_dragFrom) * span / travel)));
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        m_dragFrom = -1;
        update();
    }

    void wheelEvent(QWheelEvent *event) override { QCoreApplication::sendEvent(m_source, event); }

private:
    void moveThumbCentreTo(qreal y)
    {
        const qreal length = thumb().height();
        const qreal travel = height() - 2 * kEndGap - length;
        if (travel <= 0)
            return;
        const qreal fraction = std::clamp((y - kEndGap - length / 2) / travel, 0.0, 1.0);
        m_source->setValue(
            m_source->minimum() + int(std::lround(fraction * (m_source->maximum() - m_source->minimum()))));
    }

    QScrollBar *m_source;
    qreal m_dragFrom = -1;
    int m_valueAtPress = 0;
    bool m_hovered = false;
};

} // namespace

PaneScrollArea::PaneScrollArea(const QMargins &padding, int spacing, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area's own bar stays hidden (it would take width from the rows); it still holds the range and
    // takes the wheel, and the overlay draws it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // The column fits the pane's width: a sideways wheel or touchpad scroll never moves it.
    horizontalScrollBar()->setEnabled(false);

    auto *content = new QWidget(this);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(padding);
    m_column->setSpacing(spacing);
    m_column->addStretch(1);
    setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on; the pane's background shows through

    m_bar = new OverlayBar(verticalScrollBar(), this);
    m_bar->setVisible(false);
    placeBar();
}

bool PaneScrollArea::focusNextPrevChild(bool next)
{
    // A focused control that an action hides ("Turn On" under a section that is off) hands the focus on.
    // It stays with the pane rather than jumping to the next control, which would scroll the column there.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused) && !focused->isVisible()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QScrollArea::focusNextPrevChild(next);
}

void PaneScrollArea::addPiece(QWidget *piece, int topPadding)
{
    QWidget *placed = piece;
    if (topPadding > 0) {
        // The padding belongs to the piece: a holder carries both.
        placed = new QWidget;
        auto *holder = new QVBoxLayout(placed);
        holder->setContentsMargins(0, topPadding, 0, 0);
        holder->setSpacing(0);
        holder->addWidget(piece);
    }
    m_column->insertWidget(m_column->count() - 1, placed);
}

void PaneScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeBar();
}

void PaneScrollArea::placeBar()
{
    m_bar->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
    m_bar->raise();
}

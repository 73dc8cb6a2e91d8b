// AreaView.h: the area overlay's view on one screen: dims the screen except the chosen area, draws the area's
// dashed outline, its corner handles and its size, and turns drags into a new, moved or resized area. From the
// start of a recording it draws only the outline, outside the area. Without a compositing manager it draws a
// still of the screen taken when the overlay opened under the dimming. The drag maths are pure functions.
// All rectangles are in global logical pixels, top-left origin, unless called local. Main thread only.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class AreaView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMinimumSide = 40; // a smaller area counts as none
    static constexpr double kCornerReach = 14; // a press this close to a corner resizes from it
    static constexpr double kHandInset = 8; // the open hand shows this far inside the area

    // The gesture between a press and its release.
    struct Drag
    {
        enum class Kind { Create, Move, Resize };
        Kind kind = Kind::Create;
        // Create: the corner it started from; Move: the pointer's offset from the area's top-left corner;
        // Resize: the opposite corner, which stays put.
        QPointF point;

        bool operator==(const Drag &) const = default;
    };

    // `selection` reads the overlay's area; `choose` sets it. `still`: the screen as it looked when the overlay
    // opened, drawn under the dimming when there is no compositing manager (null: none).
    AreaView(const QRect &screenFrame, std::function<std::optional<QRectF>()> selection,
        std::function<void(const std::optional<QRectF> &)> choose, const QImage &still = {}, QWidget *parent = nullptr);

    QRect screenFrame() const { return m_screenFrame; }
    bool outlineOnly() const { return m_outlineOnly; }
    void setOutlineOnly(bool outlineOnly);
    // What the view draws: the whole screen while choosing, the outline's ring around the area when outline
    // only (empty when the area is on another screen), in local coordinates.
    QPainterPath outline() const;

    QSize sizeHint() const override { return m_screenFrame.size(); }

    // The gesture a press at `point` begins: a resize from the first corner of `selection` within
    // kCornerReach (bottom-left, bottom-right, top-left, top-right as seen), a move inside it, else a new area
    // from the point clamped into `frame`.
    static Drag beginDrag(const std::optional<QRectF> &selection, QPointF point, const QRectF &frame);
    // The area while the pointer is at `point`, clamped into `frame`, made whole outwards; none for a move
    // without a selection.
    static std::optional<QRectF> dragTo(
        const Drag &drag, const std::optional<QRectF> &selection, QPointF point, const QRectF &frame);
    // Edges moved outwards to whole pixels.
    static QRectF integral(const QRectF &rect);
    // Narrower or lower than kMinimumSide.
    static bool isTooSmall(const QRectF &rect);
    // "640 × 480": the whole numbers of the size, cut.
    static QString sizeText(const QRectF &rect);
    // Where the size label's centre goes for a local area on a view `height` high: 20 below the area while
    // its bottom is more than 30 above the view's bottom, else 20 inside it.
    static QPointF labelCentre(const QRectF &local, double height);
    // The dash pattern of the outline (6 on, 4 off) in widths of its 1.5-wide pen, as Qt takes it.
    static QList<qreal> dashPattern();

    static constexpr const char *kHint = "Drag to choose the area to record";

Q_SIGNALS:
    // The drawn outline changed (the area moved or the view became outline only).
    void outlineChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QRectF> localSelection() const;
    void updateCursor(QPointF local);
    static void drawLabel(QPainter &painter, const QString &text, QPointF centre, bool large);

    QRect m_screenFrame;
    std::function<std::optional<QRectF>()> m_selection;
    std::function<void(const std::optional<QRectF> &)> m_choose;
    QImage m_still;
    bool m_outlineOnly = false;
    std::optional<Drag> m_drag;
};

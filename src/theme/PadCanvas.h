// PadCanvas.h: what every try pad shares: the rounded face in the pad colour with its 1-px rim, the dot grid
// that slides when scrolled over, a glow under every press that fades after its release, and the surface that
// takes the mouse. The settings window's pad and the tour's pad place their own prompt, chips or tiles on top
// (children made after the canvas's surface lie above it and take their own clicks). It only draws: sounds
// and counts come from the event tap like any other click. Main thread only.
#pragma once

#include "theme/TouchList.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class PadSurface;
class Scheduler;
class TouchSpot;

class PadCanvas : public QWidget
{
    Q_OBJECT

public:
    // Removals are timed on `scheduler`, which must outlive the canvas.
    explicit PadCanvas(Scheduler &scheduler, QWidget *parent = nullptr);
    ~PadCanvas() override;

    static constexpr qreal kCorner = 18;
    // A glow is taken away this long after its release.
    static constexpr double kRemovalDelay = 0.45;

    const TouchList &touches() const { return m_touches; }
    const TouchSpot *spot(std::uint64_t id) const;
    qreal gridOffset() const { return m_gridOffset; }
    // Set by the first press or scroll, never cleared.
    bool isTouched() const { return m_touched; }
    PadSurface *surface() const { return m_surface; }

    // The grid's offset after a scroll of `dy` from `offset`: the remainder of the sum by 14, keeping its sign.
    static qreal scrolledOffset(qreal offset, qreal dy);

    // The colour of a button's glow, asked at every paint; unset, the theme's colour of that button.
    std::function<QColor(Button)> tint;

    // What the surface reports; public so that tests can drive the pad without a mouse.
    void press(QPointF point, Button button);
    void release(Button button);
    void scroll(qreal dy);

Q_SIGNALS:
    // A press was added to the touch list.
    void pressed(Button button);
    // The first press or scroll.
    void touchedChanged();
    // A touch was added or taken away.
    void touchesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void markTouched();
    void forget(std::uint64_t id);
    // Drops the spots of touches the list no longer holds.
    void syncSpots();

    Scheduler &m_scheduler;
    PadSurface *m_surface;
    TouchList m_touches;
    std::map<std::uint64_t, std::unique_ptr<TouchSpot>> m_spots;
    qreal m_gridOffset = 0;
    bool m_touched = false;
};

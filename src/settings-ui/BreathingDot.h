// BreathingDot.h: the small round dot of the listening status. While breathing its opacity eases from 1 to
// 0.4 and back, 1.2 s each way, for as long as it breathes; it repaints at most 30 times a second and only
// while it is on screen, so a hidden or closed window costs nothing. The colour is resolved at each paint,
// so a change of appearance recolours it at once. Main thread only.
#pragma once

#include "theme/DynamicColor.h"

#include <QWidget>

class Scheduler;

class BreathingDot : public QWidget
{
    Q_OBJECT

public:
    explicit BreathingDot(qreal diameter = 7, QWidget *parent = nullptr);
    ~BreathingDot() override;

    const DynamicColor &color() const { return m_color; }
    void setColor(const DynamicColor &color);

    bool isBreathing() const { return m_breathing; }
    // Starts or stops the breathing; the same value again changes nothing (a breath under way keeps its phase).
    void setBreathing(bool breathing);

    // The dot's opacity now.
    double currentOpacity() const;
    // Whether a repaint is scheduled.
    bool isStepping() const { return m_frame != 0; }

    // The opacity `elapsed` seconds into the breathing.
    static double opacityAt(double elapsed);

    static constexpr double kHalfBreath = 1.2; // seconds from 1 down to 0.4, and back again
    static constexpr double kLowest = 0.4;
    static constexpr double kFrameInterval = 1.0 / 30.0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleFrame();
    void cancelFrame();

    qreal m_diameter;
    DynamicColor m_color;
    bool m_breathing = false;
    double m_start = 0;
    quint64 m_frame = 0;
    Scheduler *m_frameScheduler = nullptr;
};

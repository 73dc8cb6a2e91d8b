// RecordingPillView.h: the pill shown while a recording runs: a red dot pulsing between full strength and 0.35
// (0.9 s each way), the elapsed time counted in whole seconds from the model's start, a hairline, and the stop
// and discard buttons, which take no clicks while a stop is under way. A draggable capsule; always dark. Its
// timers run on the Scheduler it is given (tests step it in virtual time). Main thread only.
#pragma once

#include "platform/Scheduler.h"
#include "recorder/HudBackground.h"

class BarDivider;
class HudButton;
class PillModel;
class QLabel;

class RecordingPillView : public HudBackground
{
    Q_OBJECT

public:
    RecordingPillView(PillModel &model, Scheduler &scheduler, QWidget *parent = nullptr);
    ~RecordingPillView() override;

    HudButton *stopButton() const { return m_stop; }
    HudButton *discardButton() const { return m_discard; }
    QString elapsedText() const;
    // The dot's opacity now: 1 until the pill is first shown, then pulsing.
    double dotOpacity() const;

    QSize sizeHint() const override;

    static constexpr double kPulseHalf = 0.9; // seconds from full strength to 0.35, and back
    static constexpr double kPulseFrame = 1.0 / 30; // the dot is small and slow: 30 steps a second suffice

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void tick();
    void pulse();

    PillModel &m_model;
    Scheduler &m_scheduler;
    QWidget *m_dot;
    QLabel *m_elapsed;
    QWidget *m_dividerFrame;
    BarDivider *m_divider;
    HudButton *m_stop;
    HudButton *m_discard;
    double m_pulseStart = -1; // when the dot was first shown; -1: not yet
    Scheduler::TaskId m_tick = 0;
    Scheduler::TaskId m_pulseFrame = 0;
};

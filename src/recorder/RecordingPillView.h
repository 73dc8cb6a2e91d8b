// RecordingPillView.h: the pill shown while a recording runs: a red dot pulsing between full strength and 0.35
// (0.9 s each way), the elapsed time counted in whole seconds from the model's start, a hairline, and the stop
// and discard buttons, which take no clicks while a stop is under way. A draggable capsule; always dark. Its
// timers run on the Scheduler it is given (tests step it in virtual time). Main thread only.
#pragma once

#include "base/Scheduler.h"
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
    const QWidget *dot() const { return m_dot; }
    QString elapsedText() const;
    // The dot's opacity now: 1 until the pill is first shown, then pulsing.
    double dotOpacity() const;
    // The dot's opacity `elapsed` seconds into its pulse.
    static double pulseOpacity(double elapsed);
    // Seconds from `elapsed` into the pulse to the dot's next frame: once its opacity has moved by kPulseStep,
    // or at the pulse's next turn (so its full strength and its dimmest are shown), never sooner than
    // kPulseFrame.
    static double nextPulseFrame(double elapsed);

    QSize sizeHint() const override;

    static constexpr double kPulseHalf = 0.9; // seconds from full strength to 0.35, and back
    // The dot is small and slow: a frame when its opacity has changed by 0.04, at most 30 a second. That is
    // the largest step 30 even frames a second make where the fade is steepest, and about 19 frames a second
    // on average, since the ease dwells near either end.
    static constexpr double kPulseStep = 0.04;
    static constexpr double kPulseFrame = 1.0 / 30;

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

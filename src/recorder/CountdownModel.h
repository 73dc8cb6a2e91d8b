// CountdownModel.h: what the countdown before a recording shows: the number in the ring (3, 2, 1) and how much
// of the ring is red. The recorder controller owns the one model, steps it once a second and sets the
// callbacks; the countdown view only shows it. Main thread only.
#pragma once

#include <QObject>

#include <functional>

class CountdownModel : public QObject
{
    Q_OBJECT

public:
    explicit CountdownModel(QObject *parent = nullptr);

    int number() const { return m_number; }
    // The part of the ring drawn in red, 0 (none) to 1 (the full circle): the value being moved to.
    double progress() const { return m_progress; }
    // Seconds the view takes to move the ring to progress(), linearly; 0: at once.
    double progressDuration() const { return m_progressDuration; }

    // A new number; `animated`: the old one leaves shrinking and fading while the new one shrinks into place
    // with the recorder's spring, else it is replaced at once.
    void setNumber(int number, bool animated = false);
    void setProgress(double progress, double duration = 0);

    std::function<void()> onSkip; // the ring was clicked: start now
    std::function<void()> onCancel; // Cancel was clicked: give up the recording

Q_SIGNALS:
    void numberChanged(int previous, bool animated);
    void progressChanged();

private:
    int m_number = 3;
    double m_progress = 0;
    double m_progressDuration = 0;
};

// PillModel.cpp: the pill's fields and its once-a-second clock, counted from the start so that every tick
// lands on a whole second of the recording rather than drifting with the timer.
#include "recorder/PillModel.h"

#include "base/Clock.h"
#include "recorder/ScreenRecorder.h"

#include <cmath>

PillModel::PillModel(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_startedAt(clock.now())
{
}

QString PillModel::elapsedText(double now) const
{
    // A refresh due at startedAt + k can run a hair early on the timer: 1e-6 s counts as on time.
    const double passed = now - m_startedAt + 1e-6;
    return ScreenRecorder::elapsedText(passed < 0 ? 0 : std::floor(passed));
}

double PillModel::nextRefresh(double now) const
{
    if (now < m_startedAt)
        return m_startedAt;
    return m_startedAt + std::floor(now - m_startedAt + 1e-6) + 1;
}

void PillModel::setStartedAt(double startedAt)
{
    if (startedAt == m_startedAt)
        return;
    m_startedAt = startedAt;
    Q_EMIT changed();
}

void PillModel::setStopping(bool stopping)
{
    if (stopping == m_stopping)
        return;
    m_stopping = stopping;
    Q_EMIT changed();
}

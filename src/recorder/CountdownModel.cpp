// CountdownModel.cpp: the countdown's two fields.
#include "recorder/CountdownModel.h"

#include <algorithm>
#include <cmath>

CountdownModel::CountdownModel(QObject *parent)
    : QObject(parent)
{
}

void CountdownModel::setNumber(int number, bool animated)
{
    // A repeated number emits nothing, so the view's crossing isn't restarted.
    if (number == m_number)
        return;
    const int previous = m_number;
    m_number = number;
    Q_EMIT numberChanged(previous, animated);
}

void CountdownModel::setProgress(double progress, double duration)
{
    // NaN or infinity becomes 0, anything else is clamped (1.3 shows a full ring); a negative
    // duration means at once.
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    m_progressDuration = std::max(duration, 0.0);
    Q_EMIT progressChanged();
}

// LabeledSlider.cpp: the end words, the detent and the value's words.
#include "settings-ui/LabeledSlider.h"

#include "settings-ui/PercentSlider.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"

#include <QHBoxLayout>

#include <cmath>

// This snaps to the middle within 4% of the range: for −1 to 1 the middle is 0 and the window is
// 0.08, so 0.05 becomes 0 while 0.09 stays.
double LabeledSlider::detented(double value, double lower, double upper, bool centreDetent)
{
    const double mid = (lower + upper) / 2;
    if (centreDetent && std::abs(value - mid) < 0.04 * (upper - lower))
        return mid;
    return value;
}

QString LabeledSlider::valueWords(double value)
{
    // Only exactly 0 reads Neutral; on a range centred on 0, the detent is what lands values there
    // exactly.
    if (value == 0)
        return QStringLiteral("Neutral");
    if (value > 0)
        return QString::number(PercentSlider::wholePercent(value)) + QStringLiteral(" percent brighter");
    // Negative values use their magnitude, so −0.25 is worded from wholePercent(0.25) plus
    // "percent deeper".
    return QString::number(PercentSlider::wholePercent(-value)) + QStringLiteral(" percent deeper");
}

LabeledSlider::LabeledSlider(const DoubleSetting &binding, double lower, double upper, const QString &low,
    const QString &high, bool centreDetent, const QString &accessibility, QWidget *parent)
    : QWidget(parent)
    , m_binding(binding)
    , m_slider(new ThemeSlider(lower, upper, kTrackWidth, this))
{
    const QFont words = Theme::font(kWordSize);
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    auto *lowLabel = new TextLabel(low, words, secondary, TextLabel::Lines::One, this);
    auto *highLabel = new TextLabel(high, words, secondary, TextLabel::Lines::One, this);
    // Fixed policies keep the end words at their natural width beside the slider's fixed track
    // width.
    lowLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    highLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(lowLabel, 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 0, Qt::AlignVCenter);
    row->addWidget(highLabel, 0, Qt::AlignVCenter);
    m_slider->setAccessibleName(accessibility);
    m_slider->valueText = [](double v) { return valueWords(v); };

    connect(m_slider, &ThemeSlider::moved, this, [this, lower, upper, centreDetent](double v) {
        // Each drag step writes the detented value at once; the thumb jumps onto the detent only
        // when a settings change runs refresh.
        m_binding.write(detented(v, lower, upper, centreDetent));
    });
    connect(m_slider, &ThemeSlider::letGo, this, [this] {
        // onRelease may be left empty; it is checked before being called.
        if (onRelease)
            onRelease();
    });
    connect(&m_binding.settings, &Settings::changed, this, &LabeledSlider::refresh);
    // The first refresh places the thumb at the stored value before any change signal arrives.
    refresh();
}

void LabeledSlider::refresh()
{
    m_slider->setDoubleValue(m_binding.read());
}

// PercentSlider.cpp: the slider, its percentage and the let-go call.
#include "settings-ui/PercentSlider.h"

#include "theme/AccessibleRole.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"

#include <QHBoxLayout>

#include <cmath>

int PercentSlider::wholePercent(double level)
{
    // The level is scaled before rounding, so 0.7 gives 70.
    return int(std::round(level * 100));
}

PercentSlider::PercentSlider(const DoubleSetting &binding, const QString &label, double lower, QWidget *parent)
    : QWidget(parent)
    , m_binding(binding)
    , m_slider(new ThemeSlider(lower, 1, kTrackWidth, this))
    , m_percentage(new TextLabel(QString(), Theme::font(11, QFont::Medium), Theme::text(Theme::TextRole::Secondary),
          TextLabel::Lines::One, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_slider);
    row->addWidget(m_percentage);
    m_percentage->setFixedWidth(kValueWidth);
    m_percentage->setTabularDigits(true); // the number keeps its place as it changes
    m_percentage->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    AccessibleRole::setHidden(m_percentage, true); // the slider speaks the value
    m_slider->setAccessibleName(label);
    m_slider->valueText = [](double v) { return percentWords(v); };

    // Each move writes the setting. The label is not set here: it follows through the settings'
    // changed signal and refresh.
    connect(m_slider, &ThemeSlider::moved, this, [this](double v) { m_binding.write(v); });
    connect(m_slider, &ThemeSlider::letGo, this, [this] {
        if (onRelease)
            onRelease();
    });
    // The slider and label reread on every settings change, so a change made elsewhere shows here
    // too.
    connect(&m_binding.settings, &Settings::changed, this, &PercentSlider::refresh);
    refresh();
}

void PercentSlider::refresh()
{
    // The value is read back from the setting, not taken from the slider, so both show what is
    // stored.
    const double v = m_binding.read();
    m_slider->setDoubleValue(v);
    m_percentage->setText(percentText(v));
}

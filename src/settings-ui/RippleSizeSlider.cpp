// RippleSizeSlider.cpp: the word, the slider, the circle and the size.
#include "settings-ui/RippleSizeSlider.h"

#include "model/Settings.h"
#include "theme/AccessibleRole.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"

#include <QHBoxLayout>

#include <cmath>

// Rounds with std::round, so a half goes away from zero: 71.5 gives "72 pt" and 71.4 gives "71
// pt". This short form is what the value label beside the slider shows.
QString RippleSizeSlider::sizeText(double diameter)
{
    return QString::number(int(std::round(diameter))) + QStringLiteral(" pt");
}

// The same rounding as sizeText but with the whole word; the slider speaks it through valueText.
QString RippleSizeSlider::sizeWords(double diameter)
{
    return QString::number(int(std::round(diameter))) + QStringLiteral(" points");
}

RippleSizeSlider::RippleSizeSlider(Settings &settings, int width, bool showsValue, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_slider(new ThemeSlider(kSmallest, kLargest, width, this))
{
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *tiny = new TextLabel(QStringLiteral("Tiny"), Theme::font(10.5), secondary, TextLabel::Lines::One, this);
    tiny->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(tiny, 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 0, Qt::AlignVCenter);
    row->addWidget(new SymbolImage(QStringLiteral("circle"), 12, secondary, 0, this), 0, Qt::AlignVCenter);
    // Without showsValue, m_value stays null, and refresh checks for that before writing any text.
    if (showsValue) {
        m_value = new TextLabel(QString(), Theme::font(11, QFont::Medium), secondary, TextLabel::Lines::One, this);
        m_value->setFixedWidth(kValueWidth);
        m_value->setTabularDigits(true); // the number keeps its place as it changes
        m_value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        // The slider already speaks the size through valueText, so the label is kept out of the
        // accessibility tree.
        AccessibleRole::setHidden(m_value, true);
        row->addWidget(m_value, 0, Qt::AlignVCenter);
    }
    m_slider->setAccessibleName(QStringLiteral("Ripple size"));
    m_slider->valueText = [](double v) { return sizeWords(v); };
    // Each move writes the diameter at once. The Settings::changed connection below then brings
    // the slider and label back in line through refresh.
    connect(m_slider, &ThemeSlider::moved, this, [this](double v) { m_settings.setRippleDiameter(v); });
    // Any change to the settings reruns refresh, not only a change to the diameter.
    connect(&m_settings, &Settings::changed, this, &RippleSizeSlider::refresh);
    // Run once here so the slider and the label show the stored diameter before any change
    // arrives.
    refresh();
}

void RippleSizeSlider::refresh()
{
    const double d = m_settings.rippleDiameter();
    m_slider->setDoubleValue(d);
    if (m_value)
        m_value->setText(sizeText(d));
}

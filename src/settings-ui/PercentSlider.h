// PercentSlider.h: a level up to 1 (from 0 unless told otherwise) in a settings row: a 170-point slider and the whole percentage
// beside it ("70%", 36 wide, so the track never shifts). Each move writes the setting; `onRelease` runs
// once when the user lets go, so a preview sounds once, after the move. Main thread only.
#pragma once

#include "settings-ui/SettingBinding.h"

#include <QWidget>

#include <functional>

class TextLabel;
class ThemeSlider;

class PercentSlider : public QWidget
{
    Q_OBJECT

public:
    // `lower` raises the low end of the track for a level that must not reach 0 (the ripples' opacity).
    PercentSlider(const DoubleSetting &binding, const QString &label, double lower = 0, QWidget *parent = nullptr);

    ThemeSlider *slider() const { return m_slider; }
    TextLabel *percentage() const { return m_percentage; }

    // Called when the user lets go.
    std::function<void()> onRelease;

    // The whole number of percent a level shows: halves round away from zero (0.125 shows 13).
    static int wholePercent(double level);
    static QString percentText(double level) { return QString::number(wholePercent(level)) + QLatin1Char('%'); }
    static QString percentWords(double level) { return QString::number(wholePercent(level)) + QStringLiteral(" percent"); }

    static constexpr int kTrackWidth = 170;
    static constexpr int kValueWidth = 36;

private:
    void refresh();

    DoubleSetting m_binding;
    ThemeSlider *m_slider;
    TextLabel *m_percentage;
};

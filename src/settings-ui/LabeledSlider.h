// LabeledSlider.h: a value over any range between two end words ("Deeper" … "Brighter"): the words in
// 10.5 points around a 130-point slider. With a centre detent, a move that lands within 4 % of the range's
// width of its middle writes the middle. Each move writes the setting; `onRelease` runs once when the user
// lets go. Its accessible value reads "Neutral" at 0, else "N percent brighter" or "N percent deeper", the
// words of a range centred on 0. Main thread only.
#pragma once

#include "settings-ui/SettingBinding.h"

#include <QWidget>

#include <functional>

class ThemeSlider;

class LabeledSlider : public QWidget
{
    Q_OBJECT

public:
    LabeledSlider(const DoubleSetting &binding, double lower, double upper, const QString &low, const QString &high,
        bool centreDetent, const QString &accessibility, QWidget *parent = nullptr);

    ThemeSlider *slider() const { return m_slider; }

    // Called when the user lets go.
    std::function<void()> onRelease;

    // What a move to `value` writes.
    static double detented(double value, double lower, double upper, bool centreDetent);
    static QString valueWords(double value);

    static constexpr int kTrackWidth = 130;
    static constexpr qreal kWordSize = 10.5;

private:
    void refresh();

    DoubleSetting m_binding;
    ThemeSlider *m_slider;
};

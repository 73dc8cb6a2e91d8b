// RippleSizeSlider.h: the ripple's diameter from 12 to 140 points, between the word "Tiny" and a circle
// symbol, optionally followed by the size ("72 pt", 40 wide). Each move writes "rippleDiameter"; letting go
// does nothing more (the try-it pad replays its sample on the change). Main thread only.
#pragma once

#include <QWidget>

class Settings;
class TextLabel;
class ThemeSlider;

class RippleSizeSlider : public QWidget
{
    Q_OBJECT

public:
    RippleSizeSlider(Settings &settings, int width, bool showsValue, QWidget *parent = nullptr);

    ThemeSlider *slider() const { return m_slider; }
    // The size text, null when not shown.
    TextLabel *valueLabel() const { return m_value; }

    // "N pt" and "N points", N the diameter rounded half away from zero.
    static QString sizeText(double diameter);
    static QString sizeWords(double diameter);

    static constexpr double kSmallest = 12;
    static constexpr double kLargest = 140;
    static constexpr int kValueWidth = 40;

private:
    void refresh();

    Settings &m_settings;
    ThemeSlider *m_slider;
    TextLabel *m_value = nullptr;
};

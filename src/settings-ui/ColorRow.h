// ColorRow.h: one ripple colour in the Ripple section: its title, eight ready-made swatches (the stored
// colour's swatch ringed) and a well for any other colour. A swatch writes its text; a colour from the
// well's dialog is written as "#RRGGBB" only when that text differs from the stored one, so confirming the
// colour already stored publishes no change. Main thread only.
#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class ColorWell;
class Settings;
class SwatchButton;

class ColorRow : public QWidget
{
    Q_OBJECT

public:
    using Getter = QString (Settings::*)() const;
    using Setter = void (Settings::*)(const QString &);

    ColorRow(const QString &title, Settings &settings, Getter get, Setter set, QWidget *parent = nullptr);

    // The ready-made colours, in order; the first three are the default left, right and other colours.
    static const std::array<QString, 8> &swatchColors();
    // What the well shows for a stored text: its colour, or the ripples' fallback blue when it names none.
    static QColor wellColor(const QString &stored);

    const std::array<SwatchButton *, 8> &swatches() const { return m_swatches; }
    ColorWell *well() const { return m_well; }

    // A colour the user confirmed in the well's dialog.
    void pick(const QColor &color);

    static constexpr int kTitleWidth = 44;
    static constexpr int kSpacing = 10;
    static constexpr int kGapMinimum = 4; // the least room between the title and the swatches, beyond the spacing
    static constexpr int kSwatchSpacing = 5;
    static constexpr int kMinimumHeight = 40;

private:
    void refresh();

    Settings &m_settings;
    Getter m_get;
    Setter m_set;
    std::array<SwatchButton *, 8> m_swatches {};
    ColorWell *m_well;
};

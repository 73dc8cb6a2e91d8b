// ThemeStyle.h: the application's widget style: Qt's Fusion drawn with the theme where the desktop's own
// widgets show: tooltips in the theme's panel colours with its rim, the theme's symbols in alerts (the
// warning triangle, the information circle), destructive buttons with red titles, and menus that scroll in
// one column rather than splitting into columns. Installed by ApplicationLook; main thread only.
#pragma once

#include <QProxyStyle>

class QWidget;

class ThemeStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ThemeStyle();

    // Marks a push button as one that destroys something ("Reset", "Reset Stats"): its title is drawn red.
    static void markDestructive(QWidget *button);
    static bool isDestructive(const QWidget *button);
    // Whether `style`, or the style a proxy stands in front of, is Fusion (which this style is made of).
    static bool isFusion(const QStyle *style);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
        QStyleHintReturn *returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};

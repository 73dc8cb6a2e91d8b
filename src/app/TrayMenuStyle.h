// TrayMenuStyle.h: how the tray menu draws its items when Qt's own Fusion style draws it (trays that embed the
// icon pop the menu up themselves). Fusion shows a checked item that has an icon only as a sunken frame
// around the icon, which hardly reads as checked; this style gives every item a check-mark column before the
// icon column, as menus elsewhere have, and leaves the rest to Fusion. It also draws the one symbol a menu
// text carries inline (the today line's streak flame): where an item's text holds the object replacement
// character, the symbol stands in its place. Main thread only.
#pragma once

#include <QProxyStyle>

class TrayMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    TrayMenuStyle();

    // Whether the application draws its widgets with Fusion (alone or under the theme's style), the only style
    // this one is made for. It stands in front of the theme's style (ThemeStyle).
    static bool suits();

    // Where an item's text holds this character, the streak symbol is drawn inline.
    static constexpr QChar kInlineSymbol = QChar(0xFFFC);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget = nullptr) const override;
};

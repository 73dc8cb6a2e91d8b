// MenuHeightLimit.h: keeps a long menu (the sound lists) one column that scrolls, at most two thirds of its
// screen high, opened centred on what opened it (the button, or the item of the menu it hangs from) and
// scrolled so its checked item is in view. A menu short enough for the limit opens as any other. The menu's
// style must be the theme's (ThemeStyle, alone or under a proxy): it lets menus scroll, and it keeps the
// screen margin set here, without which the menu's scrolling would grow the menu instead. Main thread only.
#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QAction;
class QMenu;
class QRect;
class QWidget;

class MenuHeightLimit : public QObject
{
    Q_OBJECT

public:
    // Limits `menu`, of which it becomes a child.
    explicit MenuHeightLimit(QMenu *menu);

    // Opens the menu as QMenu::popup(pos, atAction) does while its list fits; a longer one opens at `pos.x()`
    // with its middle at `centreY` (global).
    void popup(const QPoint &pos, QAction *atAction, int centreY);

    // Whether this opening of the menu is limited (set as it opens).
    bool isLimited() const { return m_height > 0; }

    // The tallest a limited menu is on a screen with this free area.
    static int limitFor(const QRect &area);
    // The margin to keep between `menu` and its screen's edges, or -1 where the style's own applies.
    static int screenMargin(const QWidget *menu);

    static constexpr double kScreenShare = 2.0 / 3.0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare();
    void place();

    QMenu *m_menu;
    std::optional<QPoint> m_pos;
    std::optional<int> m_centreY;
    int m_height = 0; // of this opening; 0 while the list fits
};

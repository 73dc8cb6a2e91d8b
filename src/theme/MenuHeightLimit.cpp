// MenuHeightLimit.cpp: measuring the list as the menu opens, the screen margin that keeps its scrolling a
// scroll, and the placement and scrolling once it shows.
#include "theme/MenuHeightLimit.h"

#include <QEvent>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kMarginProperty = "zinnetMenuScreenMargin";

QAction *checkedAction(const QMenu &menu)
{
    const QList<QAction *> actions = menu.actions();
    const auto found = std::find_if(
        actions.cbegin(), actions.cend(), [](const QAction *a) { return a->isVisible() && a->isChecked(); });
    return found == actions.cend() ? nullptr : *found;
}

} // namespace

MenuHeightLimit::MenuHeightLimit(QMenu *menu)
    : QObject(menu)
    , m_menu(menu)
{
    menu->installEventFilter(this);
    // Connected before anyone opens the menu, so it runs before Qt measures and places it.
    connect(menu, &QMenu::aboutToShow, this, &MenuHeightLimit::prepare);
}

void MenuHeightLimit::popup(const QPoint &pos, QAction *atAction, int centreY)
{
    m_pos = pos;
    m_centreY = centreY;
    m_menu->popup(pos, atAction);
    m_pos.reset();
    m_centreY.reset();
}

int MenuHeightLimit::limitFor(const QRect &area)
{
    return int(std::floor(area.height() * kScreenShare));
}

int MenuHeightLimit::screenMargin(const QWidget *menu)
{
    bool ok = false;
    const int margin = menu ? menu->property(kMarginProperty).toInt(&ok) : 0;
    return ok ? margin : -1;
}

void MenuHeightLimit::prepare()
{
    m_menu->setProperty(kMarginProperty, QVariant());
    m_height = 0;
    const QScreen *screen = m_menu->screen();
    if (!screen)
        return;
    const int limit = limitFor(screen->availableGeometry());
    if (m_menu->sizeHint().height() <= limit)
        return;
    m_height = limit;
    // A scrolling menu shorter than its screen less twice this margin grows as it scrolls down, one step at a
    // time, rather than moving its items; with the limit filling all but the margins it only scrolls. The
    // whole screen's height, not just its free area: some desktops let menus cover the panels.
    m_menu->setProperty(kMarginProperty, (screen->geometry().height() - limit + 1) / 2);
}

bool MenuHeightLimit::eventFilter(QObject *watched, QEvent *event)
{
    // The menu is shown with the place Qt chose, before it is mapped: setting its own here shows no jump.
    if (watched == m_menu && event->type() == QEvent::Show && isLimited())
        place();
    return QObject::eventFilter(watched, event);
}

void MenuHeightLimit::place()
{
    const QScreen *screen = m_menu->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect chosen = m_menu->geometry();
    int left = chosen.left();
    int centre = chosen.center().y();
    if (m_centreY) {
        left = std::clamp(m_pos->x(), area.left(), std::max(area.left(), area.right() + 1 - chosen.width()));
        centre = *m_centreY;
    } else if (const auto *parent = qobject_cast<QMenu *>(m_menu->parentWidget());
               parent && parent->isVisible() && parent->activeAction() == m_menu->menuAction()) {
        centre = parent->mapToGlobal(parent->actionGeometry(parent->activeAction()).center()).y();
    }
    const int top = std::clamp(centre - m_height / 2, area.top(), area.bottom() + 1 - m_height);
    m_menu->setGeometry(left, top, chosen.width(), m_height);
    // Scrolling to an item makes it the active one too; the list opens with none active, as it does when
    // it fits.
    if (QAction *checked = checkedAction(*m_menu)) {
        m_menu->setActiveAction(checked);
        m_menu->setActiveAction(nullptr);
    }
}

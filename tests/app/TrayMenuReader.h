// TrayMenuReader.h: reads a QMenu the way a desktop shows it: the visible items in order, with their titles,
// check marks, enabled states and submenus; widget rows are named by their widget's kind.
#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QWidgetAction>
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"

#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace TrayMenuReader {

// "[header]" and "[volume]" for the widget rows, "-" for a separator, else the item's title.
inline QString titleOf(const QAction *action)
{
    if (const auto *row = qobject_cast<const QWidgetAction *>(action)) {
        if (qobject_cast<MenuHeaderView *>(row->defaultWidget()))
            return QStringLiteral("[header]");
        if (qobject_cast<MenuVolumeView *>(row->defaultWidget()))
            return QStringLiteral("[volume]");
        return QStringLiteral("[widget]");
    }
    return action->isSeparator() ? QStringLiteral("-") : action->text();
}

inline QList<QAction *> visibleItems(const QMenu *menu)
{
    QList<QAction *> shown;
    for (QAction *action : menu->actions())
        if (action->isVisible())
            shown.append(action);
    return shown;
}

inline QStringList titles(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : visibleItems(menu))
        out.append(titleOf(action));
    return out;
}

// The visible item with this title, searched through submenus too; null when there is none.
inline QAction *find(const QMenu *menu, const QString &title)
{
    for (QAction *action : visibleItems(menu)) {
        if (titleOf(action) == title)
            return action;
        if (action->menu())
            if (QAction *inner = find(action->menu(), title))
                return inner;
    }
    return nullptr;
}

} // namespace TrayMenuReader

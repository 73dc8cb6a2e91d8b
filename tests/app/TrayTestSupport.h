// TrayTestSupport.h: what the tray's tests share: reading a QMenu the way a desktop shows it (the visible items
// in order, with their titles, check marks, enabled states and submenus; widget rows named by their widget's
// kind), a stand-in for the application's menu actions that counts what they were asked, and waiting for
// something while the event loop runs.
#pragma once

#include "app/MenuBarActions.h"
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"
#include "base/Scheduler.h"
#include "model/AppModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QStringList>
#include <QWidgetAction>

#include <functional>
#include <vector>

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

// The application as the tray menu sees it; remembers every request (previews with their virtual time).
class FakeMenuActions : public QObject, public MenuBarActions
{
public:
    FakeMenuActions(Settings &settings, LaunchAtLogin &login, Scheduler &scheduler)
        : m_model(settings, login, scheduler)
    {
    }

    void showSettings() override { ++settingsShown; }
    void showAbout() override { ++aboutShown; }
    void showPermissionHelp() override { ++permissionHelpShown; }
    AppModel &model() const override { return m_model; }
    void previewClick() override { previews.push_back(m_model.scheduler().now()); }

    int settingsShown = 0;
    int aboutShown = 0;
    int permissionHelpShown = 0;
    std::vector<double> previews;

private:
    mutable AppModel m_model;
};

// Runs the event loop until `done` answers true or the time is up; whether it did.
inline bool waitUntil(const std::function<bool()> &done, int milliseconds = 5000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

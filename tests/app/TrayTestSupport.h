// TrayTestSupport.h: what the tray's tests share: reading a QMenu the way a desktop shows it (the visible items
// in order, with their titles, check marks, enabled states and submenus; widget rows named by their widget's
// kind), a stand-in for the application's menu actions that counts what they were asked, waiting for
// something while the event loop runs, and how well a tray icon's picture reads on a tray.
#pragma once

#include "app/MenuBarActions.h"
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"
#include "base/Scheduler.h"
#include "model/AppModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStringList>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace TrayContrast {

// A dark and a light panel.
inline const QColor kDarkTray(0x23, 0x23, 0x26);
inline const QColor kLightTray(0xf2, 0xf2, 0xf2);

// WCAG's contrast ratio of two opaque colours, 1 to 21.
inline double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the picture's solid pixels that stand out from `tray` by at least `ratio`, drawn over it.
inline double shareReading(const QImage &picture, const QColor &tray, double ratio)
{
    QImage onTray(picture.size(), QImage::Format_RGB32);
    onTray.fill(tray);
    QPainter(&onTray).drawImage(0, 0, picture);
    int solid = 0;
    int reading = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y).alpha() < 200)
                continue;
            ++solid;
            if (contrast(onTray.pixelColor(x, y), tray) >= ratio)
                ++reading;
        }
    }
    return solid ? double(reading) / solid : 0;
}

} // namespace TrayContrast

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

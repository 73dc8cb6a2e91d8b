// TrayPanel.h: a desktop panel that draws tray menus itself, as tests see it. It runs the stand-in
// StatusNotifierWatcher on the test desktop's session bus (so Qt exports tray icons over D-Bus), and from a
// bus connection of its own reads the exported menu of the item that registered (com.canonical.dbusmenu
// GetLayout), clicks its items (Event "clicked") and reads the item's properties. Main thread only; it
// serves the event loop while it waits, so the tray of the same process answers too.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QDBusArgument;

// One node of an exported menu layout, (ia{sv}av).
struct MenuNode
{
    int id = 0;
    QVariantMap properties;
    QList<MenuNode> children;

    bool visible() const { return properties.value(QStringLiteral("visible"), true).toBool(); }
    bool enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
    bool separator() const { return properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"); }
    QString title() const;
    std::optional<bool> checked() const;
    QList<MenuNode> shown() const;
    // The visible item titled `wanted`, searched through submenus too; null when there is none.
    const MenuNode *find(const QString &wanted) const;
};

const QDBusArgument &operator>>(const QDBusArgument &arg, MenuNode &node);

class TrayPanel
{
public:
    TrayPanel();
    ~TrayPanel();

    // Starts the watcher; whether it took its name on the bus.
    bool start();
    // Waits for a tray icon to register with the watcher.
    bool waitForItem(int milliseconds = 5000);

    // Calls the tray over the bus from the panel's own connection, serving the event loop meanwhile.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &args);
    QVariant itemProperty(const QString &name);
    QString menuPath();
    MenuNode layout();
    // Whether the item titled `title` is checked (none for an item without a check mark, or no such item).
    std::optional<bool> checkedState(const QString &title);
    // Clicks an item as a panel does; false when there is none.
    bool click(const MenuNode *node);
    // Clicks the first item whose title starts with `prefix`; false when there is none.
    bool clickStartingWith(const QString &prefix);
    // The tooltip's title as a panel shows it.
    QString toolTipTitle();

private:
    QStringList readWatcher();

    QProcess m_watcher;
    QStringList m_lines;
    QString m_service;
    QDBusConnection m_panel;
};

// TrayPanel.cpp: the watcher process and the panel's calls over its own bus connection.
#include "TrayPanel.h"
#include "support/BuildTree.h"

#include "TrayTestSupport.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <gtest/gtest.h>

namespace {

const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kDbusMenuInterface = QStringLiteral("com.canonical.dbusmenu");

} // namespace

QString MenuNode::title() const
{
    // Separators are titled "-", as TrayMenuReader titles them, so both kinds of test compare the
    // same strings; other nodes use the "label" property, empty when it is absent.
    return separator() ? QStringLiteral("-") : properties.value(QStringLiteral("label")).toString();
}

std::optional<bool> MenuNode::checked() const
{
    // No toggle-type means no check mark at all; otherwise only toggle-state 1 counts as checked,
    // and a missing state reads as 0.
    if (!properties.contains(QStringLiteral("toggle-type")))
        return std::nullopt;
    return properties.value(QStringLiteral("toggle-state")).toInt() == 1;
}

QList<MenuNode> MenuNode::shown() const
{
    QList<MenuNode> out;
    for (const MenuNode &child : children)
        if (child.visible())
            out.append(child);
    return out;
}

// Depth-first: a child's own title is checked before its subtree, and that subtree before the next
// child; hidden children are skipped with their whole subtree. The pointer returned points into
// this node's children.
const MenuNode *MenuNode::find(const QString &wanted) const
{
    for (const MenuNode &child : children) {
        if (!child.visible())
            continue;
        if (child.title() == wanted)
            return &child;
        if (const MenuNode *inner = child.find(wanted))
            return inner;
    }
    return nullptr;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, MenuNode &node)
{
    arg.beginStructure();
    arg >> node.id >> node.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        MenuNode inner;
        // Each child arrives as a variant wrapping another (ia{sv}av) structure, so it is parsed
        // by this same operator, recursively.
        qvariant_cast<QDBusArgument>(child.variant()) >> inner;
        node.children.append(inner);
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

// A separate session-bus connection named "panel", so the panel's calls do not go out over the
// connection the tray itself uses.
TrayPanel::TrayPanel()
    : m_panel(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel")))
{
}

TrayPanel::~TrayPanel()
{
    if (m_watcher.state() == QProcess::NotRunning)
        return;
    // Ends the watcher's input first; if it has not finished within 3 seconds it is killed.
    m_watcher.closeWriteChannel();
    if (!m_watcher.waitForFinished(3000))
        m_watcher.kill();
}

bool TrayPanel::start()
{
    // Only the error channel is forwarded; standard output stays readable for readWatcher.
    m_watcher.setProgram(BuildTree::path(SNI_WATCHER));
    m_watcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_watcher.start();
    return waitUntil([this] { return readWatcher().contains(QStringLiteral("ready")); });
}

bool TrayPanel::waitForItem(int milliseconds)
{
    return waitUntil(
        [this] {
            // Scans every line read so far, so the last "registered " line wins; mid(11) drops
            // that 11-character prefix, e.g. "registered abc" gives "abc".
            for (const QString &line : readWatcher())
                if (line.startsWith(QStringLiteral("registered ")))
                    m_service = line.mid(11);
            // Once a service is known, later waits return at once.
            return !m_service.isEmpty();
        },
        milliseconds);
}

QDBusMessage TrayPanel::call(const QString &path, const QString &interface, const QString &method, const QVariantList &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, path, interface, method);
    message.setArguments(args);
    // The bus timeout of 5000 ms is shorter than the 6000 ms wait, so a silent tray gives an error
    // reply rather than an unfinished call.
    const QDBusPendingCall pending = m_panel.asyncCall(message, 5000);
    EXPECT_TRUE(waitUntil([&] { return pending.isFinished(); }, 6000));
    const QDBusMessage reply = pending.reply();
    // A failed call is reported but still returned; callers then read empty arguments.
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply;
}

QVariant TrayPanel::itemProperty(const QString &name)
{
    const QDBusMessage reply = call(QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), {kItemInterface, name});
    // Properties.Get wraps the value in a variant; an error reply yields an invalid QVariant here.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QString TrayPanel::menuPath()
{
    return itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
}

MenuNode TrayPanel::layout()
{
    const QDBusMessage reply
        = call(menuPath(), kDbusMenuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    MenuNode root;
    // The reply carries the revision and then the layout; with any other shape the root stays
    // empty.
    if (reply.arguments().size() == 2)
        qvariant_cast<QDBusArgument>(reply.arguments().at(1)) >> root;
    return root;
}

// The layout is a value: a pointer into it must not outlive it, so the lookup and the reading are one.
std::optional<bool> TrayPanel::checkedState(const QString &title)
{
    const MenuNode root = layout();
    const MenuNode *node = root.find(title);
    return node ? node->checked() : std::nullopt;
}

bool TrayPanel::click(const MenuNode *node)
{
    if (!node)
        return false;
    call(menuPath(), kDbusMenuInterface, QStringLiteral("Event"),
        {node->id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
    return true;
}

bool TrayPanel::clickStartingWith(const QString &prefix)
{
    const MenuNode root = layout();
    // Only top-level visible items are searched, in menu order; root is still alive when click
    // reads the pointer.
    for (const MenuNode &item : root.shown())
        if (item.title().startsWith(prefix))
            return click(&item);
    return false;
}

// ToolTip is (s a(iiay) s s).
QString TrayPanel::toolTipTitle()
{
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(itemProperty(QStringLiteral("ToolTip")));
    QString icon, title, text;
    arg.beginStructure();
    arg >> icon;
    arg.beginArray();
    // Each icon pixmap is read and discarded only to reach the title that follows the array.
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray data;
        arg.beginStructure();
        arg >> w >> h >> data;
        arg.endStructure();
    }
    arg.endArray();
    arg >> title >> text;
    arg.endStructure();
    return title;
}

QStringList TrayPanel::readWatcher()
{
    m_lines += QString::fromUtf8(m_watcher.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Returns the whole history, so callers re-scan earlier lines each time.
    return m_lines;
}

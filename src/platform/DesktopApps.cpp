// DesktopApps.cpp: reading desktop files (only the keys we use) and matching window classes.
#include "platform/DesktopApps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSet>
#include <QStandardPaths>

namespace {

// Larger files are skipped as if unreadable.
constexpr qint64 kMaxFileSize = 256 * 1024;
// Counted per directory root and for every listed file, including duplicates that are passed over.
constexpr int kMaxFiles = 10000;

QString unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        out.append(next == QLatin1Char('s')   ? QChar(u' ')
                       : next == QLatin1Char('n') ? QChar(u'\n')
                       : next == QLatin1Char('t') ? QChar(u'\t')
                       : next == QLatin1Char('r') ? QChar(u'\r')
                                                  : next);
    }
    return out;
}

struct Parsed {
    bool application = false;
    bool hidden = false;
    bool noDisplay = false;
    QString name;
    QString icon;
    QString startupWMClass;
};

// The keys of the [Desktop Entry] group that matter here; localized keys are left out.
Parsed parse(const QByteArray &data)
{
    Parsed out;
    bool inEntry = false;
    // trimmed() also drops the carriage return of CRLF line ends.
    for (const QByteArray &rawLine : data.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only keys inside [Desktop Entry] count; lines outside it, or with nothing before the
        // '=', are ignored.
        if (!inEntry || eq <= 0)
            continue;
        // Localized keys such as Name[fr] never equal the plain key and are skipped; a repeated
        // key keeps its last value.
        const QString key = line.left(eq).trimmed();
        const QString value = unescape(QStringView(line).mid(eq + 1).trimmed());
        // Only the exact values Application and true count; anything else leaves the flag false.
        if (key == QLatin1String("Type"))
            out.application = value == QLatin1String("Application");
        else if (key == QLatin1String("Hidden"))
            out.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("NoDisplay"))
            out.noDisplay = value == QLatin1String("true");
        else if (key == QLatin1String("Name"))
            out.name = value;
        else if (key == QLatin1String("Icon"))
            out.icon = value;
        else if (key == QLatin1String("StartupWMClass"))
            out.startupWMClass = value;
    }
    return out;
}

} // namespace

DesktopApps::DesktopApps(QStringList directories) : m_directories(std::move(directories)) { }

DesktopApps::~DesktopApps() = default;

QStringList DesktopApps::standardDirectories()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

void DesktopApps::load()
{
    // Starts from nothing, so the indices in the maps always point into the current m_entries.
    m_entries.clear();
    m_byID.clear();
    m_byWMClass.clear();
    m_byLowerID.clear();
    QSet<QString> seen; // ids an earlier folder settled, shown or hidden
    QStringList watched;
    // Directory order sets precedence: the first folder to hold an id decides it.
    for (const QString &root : std::as_const(m_directories)) {
        if (!QFileInfo(root).isDir())
            continue;
        watched.append(root);
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        for (int files = 0; it.hasNext() && files < kMaxFiles; ++files) {
            const QString path = it.next();
            // The id is the path below the root with slashes turned into dashes: kde4/kate.desktop
            // gives kde4-kate.
            QString id = QDir(root).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // The id is settled before the file is read, so an unreadable or oversized file still
            // hides the same id in later folders.
            seen.insert(id);
            // Only a regular file is opened: the application in front is named from start on, and the open of
            // a named pipe (the listing leaves those out, not a link to one) would wait for a writer, for ever.
            const QFileInfo info = it.fileInfo();
            QFile file(path);
            if (!info.isFile() || info.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
                continue;
            const Parsed parsed = parse(file.readAll());
            // Non-applications and Hidden entries are dropped here but keep their id in seen.
            if (!parsed.application || parsed.hidden)
                continue;
            const qsizetype index = m_entries.size();
            m_entries.append(Entry {id, parsed.name, parsed.icon, parsed.startupWMClass, parsed.noDisplay});
            m_byID.insert(id, index);
            if (!parsed.startupWMClass.isEmpty())
                m_byWMClass.insert(parsed.startupWMClass.toLower(), index);
            const QString lower = id.toLower();
            m_byLowerID.insert(lower, index);
            // "org.gnome.Nautilus" is also found by the class "Nautilus"; the first such entry wins.
            const QString last = lower.section(QLatin1Char('.'), -1);
            if (last != lower && !m_byLowerID.contains(last))
                m_byLowerID.insert(last, index);
        }
    }
    m_loaded = true;

    // Applications installed or removed later show up at the next question.
    m_watcher = std::make_unique<QFileSystemWatcher>();
    if (!watched.isEmpty())
        m_watcher->addPaths(watched);
    // The slot only marks the cache stale; the rescan waits for the next ensureLoaded, and the
    // connection ends with the watcher that owns it.
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     [this] { m_loaded = false; });
}

void DesktopApps::ensureLoaded()
{
    if (!m_loaded)
        load();
}

// The pointer is into m_entries and lasts only until the next load, which any later call that runs
// ensureLoaded may start after a directory change.
const DesktopApps::Entry *DesktopApps::find(const QString &id)
{
    ensureLoaded();
    const auto it = m_byID.constFind(id);
    return it == m_byID.constEnd() ? nullptr : &m_entries[*it];
}

QString DesktopApps::displayName(const QString &id)
{
    const Entry *entry = find(id);
    // Unknown ids and entries without a Name show the id itself.
    return entry && !entry->name.isEmpty() ? entry->name : id;
}

QList<DesktopApps::Entry> DesktopApps::applications()
{
    ensureLoaded();
    QList<Entry> shown;
    for (const Entry &entry : std::as_const(m_entries)) {
        // NoDisplay and nameless entries stay findable through find but are left out of this list.
        if (!entry.noDisplay && !entry.name.trimmed().isEmpty())
            shown.append(entry);
    }
    return shown;
}

// Does not load: callers run ensureLoaded first, as identify does.
const DesktopApps::Entry *DesktopApps::matchWMClass(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    const QString lower = name.toLower();
    if (const auto it = m_byWMClass.constFind(lower); it != m_byWMClass.constEnd())
        return &m_entries[*it];
    return nullptr;
}

// A toolkit id wins outright; then StartupWMClass is tried for class and instance, then the
// desktop-file id in full or by its last dotted part. Class Nautilus with only
// org.gnome.Nautilus.desktop and no StartupWMClass fails the first loop and matches nautilus in
// the second.
QString DesktopApps::identify(const QString &toolkitAppID, const QString &wmInstance, const QString &wmClass)
{
    if (!toolkitAppID.isEmpty())
        return toolkitAppID;
    ensureLoaded();
    for (const QString &name : {wmClass, wmInstance}) {
        if (const Entry *entry = matchWMClass(name))
            return entry->id;
    }
    for (const QString &name : {wmClass, wmInstance}) {
        if (name.isEmpty())
            continue;
        if (const auto it = m_byLowerID.constFind(name.toLower()); it != m_byLowerID.constEnd())
            return m_entries[*it].id;
    }
    // When nothing matched, the raw class is returned, or the instance when the class is empty.
    return wmClass.isEmpty() ? wmInstance : wmClass;
}

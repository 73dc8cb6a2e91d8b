// DesktopApps.h: the installed applications as their desktop files describe them, and the rule that
// names a window's application: its desktop-file id when one can be found (the id the toolkit
// publishes, or a desktop file whose StartupWMClass or file name matches the window's class), else the
// window's class. Quiet rules and statistics keep that identifier. The list is read on first use and
// again after an applications folder changes. Main thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFileSystemWatcher;

class DesktopApps
{
public:
    struct Entry {
        QString id; // the desktop-file id: its path below the applications folder, '/' as '-', no ".desktop"
        QString name;
        QString icon;
        QString startupWMClass;
        bool noDisplay = false; // NoDisplay=true: names windows, but is kept out of application lists
    };

    // `directories` in order of precedence: an id found in an earlier folder hides later ones.
    explicit DesktopApps(QStringList directories = standardDirectories());
    ~DesktopApps();
    DesktopApps(const DesktopApps &) = delete;
    DesktopApps &operator=(const DesktopApps &) = delete;

    // The "applications" folders of the XDG data folders, the user's first.
    static QStringList standardDirectories();

    // The entry of an id, or null.
    const Entry *find(const QString &id);
    // The name an application is shown by: its entry's Name=, else the id itself.
    QString displayName(const QString &id);
    // The applications a user can pick from a list: entries with a name that are not NoDisplay, in the order
    // the folders were read.
    QList<Entry> applications();
    // The identifier of a window's application from what the window says of itself: the toolkit's
    // application id, and the instance and class names of WM_CLASS. Empty when all three are empty.
    QString identify(const QString &toolkitAppID, const QString &wmInstance, const QString &wmClass);

    // Reads the folders now unless they were read and have not changed since (otherwise done on first use).
    void ensureLoaded();

private:
    void load();
    void readFolder(const QString &root);
    const Entry *matchWMClass(const QString &name) const;

    QStringList m_directories;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    bool m_loaded = false;
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_byID;
    QHash<QString, qsizetype> m_byWMClass; // lower case
    QHash<QString, qsizetype> m_byLowerID; // lower case id, and its last dotted part
};

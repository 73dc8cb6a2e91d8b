// RecordingLibrary.h: where recordings live. Keeps the recordings folder setting and the folders used
// before, lists the recordings found there (newest first), watches the current folder while the
// recordings window is open, and renames, trashes and copies a movie together with its pointer-track
// file. The application owns one and installs it as shared(); main thread only, except copy() and the
// scan, which run anywhere.
#pragma once

#include "base/Expected.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QFileSystemWatcher;
class QWidget;
class UserDefaults;

class RecordingLibrary : public QObject
{
    Q_OBJECT

public:
    // One recording in the list; its identity is its path.
    struct Item
    {
        QString path; // the movie, as the folder listing gave it
        QDateTime date; // birth time, else modification time; kDistantPast when neither can be read
        qint64 size = 0;
        QDateTime modified = {}; // the modification time (a movie being written changes it), UTC

        bool operator==(const Item &) const = default;
    };

    static constexpr int kMaxPreviousFolders = 8;
    static const QDateTime kDistantPast;

    // Reads the folder setting; creates, scans and watches nothing. `defaults` must outlive the library.
    explicit RecordingLibrary(UserDefaults &defaults, QObject *parent = nullptr);
    ~RecordingLibrary() override;

    static RecordingLibrary *shared();
    static void setShared(RecordingLibrary *library);

    // The user's videos folder (XDG_VIDEOS_DIR, else ~/Videos) and the default recordings folder in it.
    static QString moviesFolder();
    static QString defaultFolder();

    // Where new recordings are saved (an absolute path, not checked to exist).
    QString folder() const { return m_folder; }
    bool isDefaultFolder() const;
    // The recordings found by the last finished refresh, newest first; empty until then.
    const QList<Item> &items() const { return m_items; }
    // The folders a refresh looks in: the current one, the default one, the videos folder and the
    // folders used before (oldest first), each once.
    QStringList searchFolders() const;
    bool isWatching() const;

    // Makes `path` the recordings folder, remembering the folder it replaces, creates it, refreshes and
    // watches it.
    void setFolder(const QString &path);
    // Back to the default folder, forgetting the choice.
    void resetFolder();
    // Lets the user pick the folder in a dialog; cancelling changes nothing.
    void chooseFolder(QWidget *parent = nullptr);
    // Rescans on a pool thread; only the newest request's result is published, and only when it differs.
    void refresh();
    // Refreshes whenever the current folder's contents change; replaces an earlier watch.
    void watch();
    void stopWatching();

    // Renames the movie (keeping its extension) and, when it is the movie's (RecordingTrack::belongsTo), its
    // pointer-track file, in which only the "video" field changes; returns the new path or a sentence for the
    // user.
    Expected<QString> rename(const QString &moviePath, const QString &newName);
    // Moves the movie to the trash and then its pointer-track file when it is the movie's; fails, keeping
    // both, when the movie could not be moved. A movie already gone counts as moved.
    Expected<void> trash(const QString &moviePath);
    // Copies a movie (and its pointer-track file when it is the movie's and the destination is a MOV), replacing the
    // destination only once the copy is complete. A `cancelled` flag set before then stops it there: it
    // fails and the destination stays as it was. Any thread.
    static Expected<void> copy(
        const QString &source, const QString &destination, const std::atomic<bool> *cancelled = nullptr);
    // Whether both paths reach one file (the same device and inode), through a linked folder or a hard
    // link too; false when either can't be looked at. Any thread.
    static bool sameFile(const QString &a, const QString &b);

    // The recordings in `folders`; entries outside `current` count only when named like a recording. Any thread.
    static QList<Item> scan(const QStringList &folders, const QString &current);
    // Later dates first; equal dates keep their order (folder order, then the listing's).
    static void sortNewestFirst(QList<Item> &items);

Q_SIGNALS:
    void folderChanged();
    void itemsChanged();

private:
    QStringList previousFolders() const;
    void publish(quint64 generation, const QList<Item> &items);
    void folderTouched();

    UserDefaults &m_defaults;
    QString m_folder;
    QList<Item> m_items;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    quint64 m_generation = 0; // counts refresh requests
    bool m_touchQueued = false;
};

// StatsFile.h: the statistics file, "stats.json" in the program's folder: its JSON format (compact, keys
// sorted at every level, zero counters and empty parts left out), the lenient reader, the set-aside of a
// file that can't be read, the one-time backup of a first-format file, atomic saves (through a symbolic
// link to its target, never over anything but a regular file), the removal of what a killed save left,
// and the indented export. The store loads through it on the main thread and saves through it on its save
// thread.
#pragma once

#include "base/Expected.h"
#include "stats/StatsStorage.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class StatsFile final : public StatsStorage
{
public:
    // What the file does to the world, replaceable in tests.
    struct Hooks
    {
        // Whole seconds since 1970, for the set-aside file's name.
        std::function<qint64()> unixSeconds;
        // Moves a file to a name that must not exist yet; never replaces anything.
        std::function<Expected<void>(const QString &from, const QString &to)> move;
    };

    // The program's statistics file: <program folder>/stats.json.
    static QString defaultPath();

    explicit StatsFile(QString path, Hooks hooks = {});

    QString path() const { return m_path; }

    // The record as the file gives it: a missing file gives a fresh record silently; one that can't be
    // read or decoded is moved aside as "stats-unreadable-<seconds>.json" and gives a fresh record; one of
    // a newer format is read as far as this version understands it and never saved over. Temporary files
    // left by a save that was killed are deleted first. [main]
    StatsData load() override;
    // Backs up a first-format file once, then replaces the file with the snapshot at once. A symbolic link
    // stays a link and its target is replaced; anything else that is not a regular file fails the save
    // and is left as it is. [save]
    Expected<void> write(Save &save) override;

    // The JSON of a record: compact for the file, indented for the export. [any]
    static QByteArray encode(const StatsData &data, bool indented = false);
    // The record in `bytes`, or why they don't hold one. All-time counts below the sum of the days held are
    // raised to it. [any]
    static Expected<StatsData> decode(const QByteArray &bytes);

private:
    QString siblingPath(const QString &name) const;
    // Where saves go: the file itself, or the end of its chain of symbolic links.
    QString writePath() const;
    // The temporary files killed saves left beside the file, or beside its link's target.
    QStringList temporaryLeftovers() const;
    Expected<void> setAside(); // moves the file to the next free set-aside name
    Expected<void> removeLeftovers(); // deletes the backup, the set-aside files and the temporary files

    QString m_path;
    Hooks m_hooks;
    // Why the file at m_path must not be saved over (it couldn't be read and the move aside failed), or
    // the format of a newer version that the file holds. Set by load(), then touched only by write().
    std::optional<QString> m_unreadableKept;
    std::optional<qint64> m_newerFormat;
};

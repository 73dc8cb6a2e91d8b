// UserDefaults.h: the user's preferences file with two layers over it, as the settings and every other
// stored preference expect: registered defaults that live in memory and are never written, and values
// given on the command line as "-key value" that win for this run without being written.
// Persistent values live in an INI file (QSettings); main thread only.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class UserDefaults
{
public:
    // Over the INI file at `filePath`, created on the first write. Anything but a regular file there, or where
    // QSettings keeps its lock file beside it, is left alone and never opened: the run goes on with the
    // defaults (with what the file holds when only the lock is odd), and every write fails and is logged.
    explicit UserDefaults(const QString &filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The standard preferences file, $XDG_CONFIG_HOME/Zinnet/Zinnet.conf, or the file of the suite that the
    // developer default "testDefaultsSuite" names ($XDG_CONFIG_HOME/Zinnet/<suite>.conf), with the argument
    // layer parsed from `arguments` (the program's command line, its first entry being the program).
    static std::unique_ptr<UserDefaults> standard(const QStringList &arguments);
    static QString standardFilePath();

    QString filePath() const;

    // Values used while a key holds nothing; kept in memory only.
    void registerDefaults(const QVariantMap &defaults);
    // Parses "-key value" pairs; later pairs win.
    void setArguments(const QStringList &arguments);

    // The value of `key` from the arguments, else the file, else the registered defaults; invalid if none.
    QVariant object(const QString &key) const;
    // True when the file or the arguments hold a value for `key` (registered defaults do not count).
    bool hasValue(const QString &key) const;

    // Typed readings in the manner of a preferences store: nothing reads as false, 0 or none;
    // text that reads as a number or Boolean counts as one (the INI file keeps everything as text).
    bool boolValue(const QString &key) const;
    double doubleValue(const QString &key) const;
    qint64 integerValue(const QString &key) const;
    // Text, or none when the value is absent or is not text (a list, a map, binary data).
    std::optional<QString> stringValue(const QString &key) const;
    // A dictionary stored with setValue(QVariantMap), or none.
    std::optional<QVariantMap> mapValue(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Writes pending changes to disk now (QSettings also does it on its own shortly after a write); a write
    // that fails is logged.
    void sync();

    // The Boolean and number readings of one value, shared with other readers of stored values.
    static bool toBool(const QVariant &value);
    static double toDouble(const QVariant &value);

private:
    // Before the first write over a file that had lines QSettings could not read (and drops when it
    // writes), keeps a copy of it beside it.
    void keepUnreadable();

    QString m_path;
    std::unique_ptr<QSettings> m_file;
    // The file had lines that could not be read and has not been written over yet.
    bool m_unreadable = false;
    // Values were set or removed since the last sync that reached the file.
    bool m_pending = false;
    QVariantMap m_registered;
    QVariantMap m_arguments;
};

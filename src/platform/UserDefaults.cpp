// UserDefaults.cpp: the layered preferences over a QSettings INI file.
#include "platform/UserDefaults.h"

#include "base/AtomicFile.h"
#include "base/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Which file a path names now and when it last changed; equal stamps mean nothing was written there.
struct FileStamp
{
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    static FileStamp of(const QString &path)
    {
        struct stat info
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        return {true, info.st_ino, info.st_size, info.st_mtim};
    }
    friend bool operator==(const FileStamp &a, const FileStamp &b)
    {
        return a.exists == b.exists && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec
            && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

bool isThereButNotAFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

// QSettings over the file. It opens the file to read it and, before each write, the lock file it keeps
// beside it (the file's name and ".lock"); the open of a named pipe in either place waits for a writer, for
// ever without one, and the program would never start. Such a file is left alone: QSettings is given a path
// inside it, which no open can reach, so every write fails and is said to, as when a file stands where the
// settings folder should be.
std::unique_ptr<QSettings> openSettings(const QString &filePath)
{
    if (isThereButNotAFile(filePath)) {
        qCWarning(lcApp).noquote() << QStringLiteral(
            "The settings file %1 is not a regular file; Zinnet uses its defaults and leaves it as it is")
                                          .arg(filePath);
        return std::make_unique<QSettings>(filePath + QStringLiteral("/Zinnet.conf"), QSettings::IniFormat);
    }
    const QString lock = filePath + QStringLiteral(".lock");
    if (isThereButNotAFile(lock)) {
        qCWarning(lcApp).noquote() << QStringLiteral(
            "The settings file's lock %1 is not a regular file; Zinnet leaves it as it is and can't save changes")
                                          .arg(lock);
        // A read takes no lock: the settings are read as they are and held where no write reaches.
        const QSettings stored(filePath, QSettings::IniFormat);
        auto held = std::make_unique<QSettings>(lock + QStringLiteral("/Zinnet.conf"), QSettings::IniFormat);
        for (const QString &key : stored.allKeys())
            held->setValue(key, stored.value(key));
        return held;
    }
    return std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath)
    : m_path(filePath)
    , m_file(openSettings(filePath))
{
    // QSettings has read the file by now; lines it could not parse are left out of what it holds.
    if (m_file->status() == QSettings::FormatError) {
        m_unreadable = true;
        qCWarning(lcApp).noquote() << QStringLiteral(
            "Some lines of the settings file %1 can't be read; Zinnet uses its defaults for them")
                                          .arg(filePath);
    }
}

UserDefaults::~UserDefaults()
{
    m_file->sync();
}

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Zinnet/Zinnet.conf");
}

std::unique_ptr<UserDefaults> UserDefaults::standard(const QStringList &arguments)
{
    auto defaults = std::make_unique<UserDefaults>(standardFilePath());
    defaults->setArguments(arguments);
    const std::optional<QString> suite = defaults->stringValue(QStringLiteral("testDefaultsSuite"));
    if (suite && !suite->isEmpty()) {
        // The suite name becomes a file name: accept plain names only, so it can't point elsewhere.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
        if (plainName.match(*suite).hasMatch()) {
            auto other = std::make_unique<UserDefaults>(
                QFileInfo(standardFilePath()).absolutePath() + QLatin1Char('/') + *suite + QStringLiteral(".conf"));
            other->m_arguments = defaults->m_arguments;
            // The suite's own file does not hold the name; its readers still learn that a suite runs, wherever
            // it was named (the command line or the standard file).
            other->m_arguments.insert(QStringLiteral("testDefaultsSuite"), *suite);
            return other;
        }
        qCWarning(lcApp).noquote() << "Ignoring testDefaultsSuite" << *suite << "(not a plain name)";
    }
    return defaults;
}

QString UserDefaults::filePath() const
{
    return m_path;
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

void UserDefaults::setArguments(const QStringList &arguments)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg.size() > 1 && arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QStringLiteral("--"))) {
            m_arguments.insert(arg.mid(1), arguments.at(i + 1));
            ++i;
        }
    }
}

QVariant UserDefaults::object(const QString &key) const
{
    if (auto it = m_arguments.constFind(key); it != m_arguments.constEnd())
        return *it;
    const QVariant stored = m_file->value(key);
    if (stored.isValid())
        return stored;
    return m_registered.value(key);
}

bool UserDefaults::hasValue(const QString &key) const
{
    return m_arguments.contains(key) || m_file->contains(key);
}

bool UserDefaults::toBool(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number != 0;
    }
    default:
        return false;
    }
}

double UserDefaults::toDouble(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok)
            return number;
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        return 0;
    }
    default:
        return 0;
    }
}

bool UserDefaults::boolValue(const QString &key) const
{
    return toBool(object(key));
}

double UserDefaults::doubleValue(const QString &key) const
{
    return toDouble(object(key));
}

qint64 UserDefaults::integerValue(const QString &key) const
{
    const double number = doubleValue(key);
    if (!std::isfinite(number))
        return 0;
    if (number >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (number <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(number);
}

std::optional<QString> UserDefaults::stringValue(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        return std::nullopt;
    }
}

std::optional<QVariantMap> UserDefaults::mapValue(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    return std::nullopt;
}

void UserDefaults::keepUnreadable()
{
    if (!m_unreadable)
        return;
    m_unreadable = false;
    const QString copy = m_file->fileName() + QStringLiteral(".unreadable");
    QFile original(m_file->fileName());
    if (!original.open(QIODevice::ReadOnly)) {
        qCCritical(lcApp).noquote() << QStringLiteral("Could not keep a copy of the settings file %1: %2")
                                           .arg(m_file->fileName(), original.errorString());
        return;
    }
    if (const Expected<void> kept = AtomicFile::write(copy, original.readAll()); !kept) {
        qCCritical(lcApp).noquote()
            << QStringLiteral("Could not keep a copy of the settings file at %1: %2").arg(copy, kept.error().message);
        return;
    }
    qCInfo(lcApp).noquote() << QStringLiteral("Kept the settings file as it was in %1").arg(copy);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    keepUnreadable();
    m_pending = true;
    m_arguments.remove(key);
    m_file->setValue(key, value);
    // Written at once: a program that ends abruptly (the X server going away ends every X client) must
    // not lose what the user just chose.
    sync();
}

void UserDefaults::remove(const QString &key)
{
    keepUnreadable();
    m_pending = true;
    m_arguments.remove(key);
    m_file->remove(key);
    sync();
}

void UserDefaults::sync()
{
    // QSettings keeps the first error it met for the rest of its life (a line it could not read at start, a
    // write that failed an hour ago), so its status alone can't tell whether this write failed. The file
    // can: QSettings writes a new file and renames it into place, so a write that happened changed it.
    const QSettings::Status before = m_file->status();
    const FileStamp stampBefore = FileStamp::of(m_path);
    m_file->sync();
    const QSettings::Status after = m_file->status();
    const bool wrote = std::exchange(m_pending, false);
    if (after == QSettings::NoError)
        return;
    const bool newAccessError = after == QSettings::AccessError && before != QSettings::AccessError;
    if (!newAccessError && !(wrote && FileStamp::of(m_path) == stampBefore))
        return;
    m_pending = true; // still to be written
    qCCritical(lcApp).noquote() << "Could not write the settings file" << m_path;
}

// RecordingLibrary.cpp: the folder setting, the background scan, the folder watch and the file
// operations that keep a movie and its pointer track together.
#include "recordings/RecordingLibrary.h"

#include "base/AtomicFile.h"
#include "base/Background.h"
#include "base/Log.h"
#include "platform/Paths.h"
#include "platform/Trash.h"
#include "platform/UserDefaults.h"
#include "recorder/RecordingTrack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFolderKey = QStringLiteral("recorder.folder");
const QString kPreviousFoldersKey = QStringLiteral("recorder.previousFolders");
const QString kRecordingPrefix = QStringLiteral("Zinnet Recording");

QPointer<RecordingLibrary> s_shared;

bool isMovieExtension(const QString &suffix)
{
    const QString lower = suffix.toLower();
    return lower == QLatin1String("mov") || lower == QLatin1String("mp4") || lower == QLatin1String("m4v");
}

QString standardized(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// Something is at `path`, a dangling symbolic link included.
bool occupied(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

Error systemError(int code)
{
    return Error {QString::fromLocal8Bit(std::strerror(code))};
}

// Copies `source` to a hidden temporary file beside `destination`, then renames it over the
// destination unless `cancelled` was set meanwhile: until the copy is complete the old destination stays
// as it was, and a failed or cancelled copy leaves no temporary file behind.
Expected<void> copyReplacing(const QString &source, const QString &destination, const std::atomic<bool> *cancelled)
{
    const QFileInfo target(destination);
    QByteArray temp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return systemError(errno);
    ::close(fd);
    const std::filesystem::path tempPath(temp.constData());
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(source).constData()), tempPath,
        std::filesystem::copy_options::overwrite_existing, error);
    if (!error && cancelled && cancelled->load())
        error = std::make_error_code(std::errc::operation_canceled);
    if (!error)
        std::filesystem::rename(tempPath, std::filesystem::path(QFile::encodeName(destination).constData()), error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(tempPath, ignored);
        return Error {QString::fromLocal8Bit(error.message().c_str())};
    }
    return {};
}

} // namespace

const QDateTime RecordingLibrary::kDistantPast(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());

RecordingLibrary::RecordingLibrary(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // A name with a NUL can't be a folder's: the system reads a path only up to its first NUL, so movies
    // would be written to a file named after what comes before it, beside wherever Zinnet was started.
    const std::optional<QString> stored = m_defaults.stringValue(kFolderKey);
    if (!stored || stored->isEmpty()) {
        m_folder = defaultFolder();
    } else if (stored->contains(QChar(0))) {
        qCWarning(lcScreenRecording, "The recordings folder setting holds a NUL; recording to the default folder");
        m_folder = defaultFolder();
    } else {
        m_folder = QDir(*stored).absolutePath();
    }
}

RecordingLibrary::~RecordingLibrary() = default;

RecordingLibrary *RecordingLibrary::shared()
{
    return s_shared.data();
}

void RecordingLibrary::setShared(RecordingLibrary *library)
{
    s_shared = library;
}

QString RecordingLibrary::moviesFolder()
{
    return Paths::videosFolder();
}

QString RecordingLibrary::defaultFolder()
{
    return Paths::defaultRecordingsFolder();
}

bool RecordingLibrary::isDefaultFolder() const
{
    return standardized(m_folder) == standardized(defaultFolder());
}

QStringList RecordingLibrary::previousFolders() const
{
    // INI files can't tell a one-entry list from text, so text reads as a list of one.
    const QVariant value = m_defaults.object(kPreviousFoldersKey);
    QStringList list;
    switch (value.typeId()) {
    case QMetaType::QStringList:
        list = value.toStringList();
        break;
    case QMetaType::QString:
        list = QStringList {value.toString()};
        break;
    case QMetaType::QVariantList:
        for (const QVariant &entry : value.toList()) {
            if (entry.typeId() != QMetaType::QString)
                return {};
            list.append(entry.toString());
        }
        break;
    default:
        return {};
    }
    // The program only ever stores absolute folders; an empty or relative entry (a hand-edited list) would be
    // searched from wherever Zinnet was started.
    list.removeIf([](const QString &folder) { return !QDir::isAbsolutePath(folder); });
    return list;
}

QStringList RecordingLibrary::searchFolders() const
{
    QStringList candidates {m_folder, defaultFolder(), moviesFolder()};
    candidates += previousFolders();
    QStringList result;
    QStringList seen;
    for (const QString &folder : std::as_const(candidates)) {
        const QString key = standardized(folder);
        if (seen.contains(key))
            continue;
        seen.append(key);
        result.append(folder);
    }
    return result;
}

bool RecordingLibrary::isWatching() const
{
    return m_watcher != nullptr;
}

void RecordingLibrary::setFolder(const QString &path)
{
    QStringList previous = previousFolders();
    if (!previous.contains(m_folder))
        previous.append(m_folder);
    if (previous.size() > kMaxPreviousFolders)
        previous = previous.mid(previous.size() - kMaxPreviousFolders);
    m_defaults.setValue(kPreviousFoldersKey, previous);

    m_folder = QDir(path).absolutePath();
    Q_EMIT folderChanged();
    m_defaults.setValue(kFolderKey, m_folder);
    QDir().mkpath(m_folder); // a folder that can't be made yields no recordings until it can
    refresh();
    watch();
}

void RecordingLibrary::resetFolder()
{
    setFolder(defaultFolder());
    m_defaults.remove(kFolderKey);
}

void RecordingLibrary::chooseFolder(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Save Recordings To"), m_folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    dialog.setDirectory(m_folder);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty() && !chosen.first().isEmpty())
        setFolder(chosen.first());
}

QList<RecordingLibrary::Item> RecordingLibrary::scan(const QStringList &folders, const QString &current)
{
    QList<Item> items;
    for (const QString &folder : folders) {
        const bool isCurrent = standardized(folder) == current;
        // Hidden entries are left out; only regular files, not links, count.
        const QFileInfoList entries
            = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            if (!isMovieExtension(entry.suffix()))
                continue;
            if (!isCurrent && !entry.fileName().startsWith(kRecordingPrefix, Qt::CaseSensitive))
                continue;
            if (!entry.exists() || !entry.isFile())
                continue;
            // Filesystems without birth times give the modification time, so newest-first still holds.
            QDateTime date = entry.birthTime();
            if (!date.isValid())
                date = entry.lastModified();
            items.append(
                {entry.filePath(), date.isValid() ? date.toUTC() : kDistantPast, entry.size(), entry.lastModified().toUTC()});
        }
    }
    sortNewestFirst(items);
    return items;
}

void RecordingLibrary::sortNewestFirst(QList<Item> &items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.date > b.date; });
}

void RecordingLibrary::refresh()
{
    const quint64 generation = ++m_generation;
    const QStringList folders = searchFolders();
    const QString current = standardized(m_folder);
    Background::run(
        this, [folders, current] { return scan(folders, current); },
        [this, generation](const QList<Item> &items) { publish(generation, items); });
}

void RecordingLibrary::publish(quint64 generation, QList<Item> items)
{
    if (generation != m_generation)
        return;
    if (isBeingWritten)
        items.removeIf([this](const Item &item) { return isBeingWritten(item.path); });
    if (items == m_items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

void RecordingLibrary::watch()
{
    stopWatching();
    if (!QFileInfo(m_folder).isDir())
        return;
    auto watcher = std::make_unique<QFileSystemWatcher>();
    if (!watcher->addPath(m_folder))
        return;
    connect(watcher.get(), &QFileSystemWatcher::directoryChanged, this, &RecordingLibrary::folderTouched);
    m_watcher = std::move(watcher);
}

void RecordingLibrary::stopWatching()
{
    m_watcher.reset();
}

void RecordingLibrary::folderTouched()
{
    // A burst of changes (a movie and its track written together) makes one refresh.
    if (m_touchQueued)
        return;
    m_touchQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_touchQueued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

Expected<QString> RecordingLibrary::rename(const QString &moviePath, const QString &newName)
{
    QString name = newName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    // A lone surrogate can't be a file name's character (it would be written as something else).
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || !QStringView(name).isValidUtf16())
        return Error {QStringLiteral("That name can't be used for a file.")};

    const QFileInfo movie(moviePath);
    const QString suffix = movie.suffix();
    const QString target
        = movie.absolutePath() + QLatin1Char('/') + name + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    if (standardized(target) == standardized(moviePath))
        return moviePath;
    // The name is free only when neither the movie nor a track of that name is there: a leftover track
    // would otherwise be taken for the renamed movie's.
    const QString targetTrack = RecordingTrack::trackPath(target);
    if (occupied(target) || occupied(targetTrack))
        return Error {QStringLiteral("There is already a recording called “%1”.").arg(name)};

    // The track beside the movie goes with it only when it is the movie's (an MP4 saved beside its recording
    // shares the recording's track file name).
    const QString track = RecordingTrack::trackPath(moviePath);
    const bool hasTrack = occupied(track);
    const std::optional<QByteArray> trackData = hasTrack ? RecordingTrack::readFile(track) : std::nullopt;
    const bool moveTrack = hasTrack && RecordingTrack::belongsTo(trackData, moviePath);

    QFile file(moviePath);
    if (!file.rename(target))
        return Error {file.errorString()};

    if (moveTrack && QFile::rename(track, targetTrack) && trackData) {
        // Only the "video" field changes: every other byte of the file stays as it was.
        if (const std::optional<QByteArray> renamed = RecordingTrack::withVideoName(*trackData, QFileInfo(target).fileName()))
            AtomicFile::write(targetTrack, *renamed); // a failure leaves the moved file as it was
    }
    refresh();
    return target;
}

Expected<void> RecordingLibrary::trash(const QString &moviePath)
{
    Expected<void> result;
    if (const Expected<void> moved = Trash::move(moviePath); !moved) {
        const QString reason = moved.error().message;
        qCCritical(lcScreenRecording).noquote()
            << QStringLiteral("Could not trash %1: %2").arg(QFileInfo(moviePath).fileName(), reason);
        if (occupied(moviePath))
            result = Error {reason};
    }
    // The track goes only with its movie: a movie that stayed keeps its track, and so does another movie
    // of the same base name whose track it is.
    if (result) {
        const QString track = RecordingTrack::trackPath(moviePath);
        if (QFile::exists(track) && RecordingTrack::belongsTo(RecordingTrack::readFile(track), moviePath)) {
            if (const Expected<void> moved = Trash::move(track); !moved)
                qCWarning(lcScreenRecording).noquote()
                    << QStringLiteral("Could not trash %1: %2").arg(QFileInfo(track).fileName(), moved.error().message);
        }
    }
    refresh();
    return result;
}

Expected<void> RecordingLibrary::copy(
    const QString &source, const QString &destination, const std::atomic<bool> *cancelled)
{
    struct stat from
    {
    };
    if (::stat(QFile::encodeName(source).constData(), &from) != 0)
        return systemError(errno);
    if (sameFile(source, destination))
        return Error {QStringLiteral("A recording can't be copied onto itself.")};
    if (Expected<void> copied = copyReplacing(source, destination, cancelled); !copied)
        return copied;

    const QString sourceTrack = RecordingTrack::trackPath(source);
    if (QFileInfo(destination).suffix().toLower() == QLatin1String("mov") && QFile::exists(sourceTrack)
        && RecordingTrack::belongsTo(RecordingTrack::readFile(sourceTrack), source))
        copyReplacing(
            sourceTrack, RecordingTrack::trackPath(destination), nullptr); // a track that can't follow is left
    return {};
}

bool RecordingLibrary::sameFile(const QString &a, const QString &b)
{
    struct stat first
    {
    };
    struct stat second
    {
    };
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

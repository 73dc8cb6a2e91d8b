// StatsFile.cpp: encoding, lenient decoding, and the file's life on disk.
#include "stats/StatsFile.h"

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace {

// The first format's counts, copied aside before the file is first saved in the current one.
const QString kBackupName = QStringLiteral("stats-v1-backup.json");

// The two arrays are parallel: key i in the file holds counter kind i, and every loop over
// counters walks both by the same index, so a new counter must go into both at the same position.
const char *const kCounterKeys[] = {"left", "right", "other", "scroll", "drags", "doubles", "dragMillis"};
constexpr StatsKind kCounterKinds[] = {StatsKind::Left, StatsKind::Right, StatsKind::Other, StatsKind::Scroll,
    StatsKind::Drags, StatsKind::Doubles, StatsKind::DragMillis};

// --- Encoding ---

void putCounts(QJsonObject &object, const StatsCounts &counts)
{
    // Only nonzero counters are written. decodeCounts reads a missing key as 0, so leaving zeros
    // out loses nothing; a negative value is written as it is and raised to 0 when read back.
    for (std::size_t i = 0; i < std::size(kCounterKinds); ++i) {
        if (const qint64 value = counts.counter(kCounterKinds[i]))
            object.insert(QLatin1String(kCounterKeys[i]), value);
    }
}

// Each entry becomes a key with its integer value. An empty tally gives an empty object: encode
// still writes that for the top-level "apps", while dayObject leaves it out.
QJsonObject tallyObject(const StatsTally &tally)
{
    QJsonObject object;
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        object.insert(it.key(), *it);
    return object;
}

// Builds one entry of "days" in this order: counters, apps, hours, sounds, recordings. Each part
// is left out when it holds nothing, which matches what decodeDay reads as absent.
QJsonObject dayObject(const StatsDay &day)
{
    QJsonObject object;
    putCounts(object, day.counts);
    if (!day.apps.isEmpty())
        object.insert(QLatin1String("apps"), tallyObject(day.apps));
    // Hours are written only when at least one is nonzero, and then the whole list is written at
    // whatever length it has; decodeHours keeps only arrays of exactly 24 entries.
    if (std::any_of(day.hours.cbegin(), day.hours.cend(), [](qint64 h) { return h != 0; })) {
        QJsonArray hours;
        for (const qint64 h : day.hours)
            hours.append(h);
        object.insert(QLatin1String("hours"), hours);
    }
    if (!day.sounds.isEmpty())
        object.insert(QLatin1String("sounds"), tallyObject(day.sounds));
    // Whether recordings are written depends on the count alone: a day with a count of 0 drops its
    // seconds and clicks too, as decodeRecordingDay does when reading.
    if (day.recordings.count != 0) {
        object.insert(QLatin1String("recordings"),
            QJsonObject {{QLatin1String("count"), day.recordings.count},
                {QLatin1String("seconds"), day.recordings.seconds}, {QLatin1String("clicks"), day.recordings.clicks}});
    }
    return object;
}

// --- Decoding ---

// Why a part could not be decoded; the whole file fails only where the format says so.
struct Failure
{
    // The message names the failing value by its dotted path, such as "days.<key>.apps.<name>", so
    // the reader can find it in the file.
    QString reason;
};
// Either the decoded value or the reason it failed; callers test with failed() before taking
// either alternative with std::get.
template <class T> using Decoded = std::variant<T, Failure>;

// For example, wrongType("allTime.left", "an integer") gives “allTime.left” is not an integer.
Failure wrongType(const QString &where, const char *expected)
{
    return {QStringLiteral("“%1” is not %2").arg(where, QLatin1String(expected))};
}

// The format holds only integers; 1.5, "2" and numbers past the 64-bit range are of the wrong type.
std::optional<qint64> integer(const QJsonValue &value)
{
    // QJsonValue holds every JSON number as a double, so strings, booleans, null and missing
    // values all fail here.
    if (!value.isDouble())
        return std::nullopt;
    // toInteger returns its default when the value is not a whole number that fits in qint64.
    // Asking twice with two different defaults tells a real result from the default: 1.5 gives 0
    // and then 1, so it fails, while 7 gives 7 both times.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

// Narrows to int by clamping instead of wrapping: a version of 5000000000 becomes the largest int.
int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <class T> bool failed(const Decoded<T> &d)
{
    return std::holds_alternative<Failure>(d);
}

// Counters: missing or negative gives 0; a value of the wrong type fails the enclosing object.
Decoded<StatsCounts> decodeCounts(const QJsonObject &object, const QString &where)
{
    // Counters whose keys are missing keep the value they start with in a fresh StatsCounts.
    StatsCounts counts;
    for (std::size_t i = 0; i < std::size(kCounterKinds); ++i) {
        const QJsonValue value = object.value(QLatin1String(kCounterKeys[i]));
        if (value.isUndefined())
            continue;
        const auto number = integer(value);
        if (!number)
            return wrongType(where + QLatin1Char('.') + QLatin1String(kCounterKeys[i]), "an integer");
        // A negative number is stored as 0; only a non-integer fails.
        counts.counter(kCounterKinds[i]) = std::max<qint64>(*number, 0);
    }
    return counts;
}

// A map of integers; a negative count gives 0, as counters do (shares of a tally must not pass 100 %).
Decoded<StatsTally> decodeTally(const QJsonValue &value, const QString &where)
{
    // `where` is used only for the message. lenientTally passes an empty one, because it discards
    // the failure anyway.
    if (!value.isObject())
        return wrongType(where, "an object");
    StatsTally tally;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const auto number = integer(it.value());
        if (!number)
            return wrongType(where + QLatin1Char('.') + it.key(), "an integer");
        // Each value is clamped the same way as a counter, for example -3 becomes 0.
        tally.insert(it.key(), std::max<qint64>(*number, 0));
    }
    return tally;
}

// A tally that only drops itself when it can't be read.
StatsTally lenientTally(const QJsonValue &value)
{
    // A missing tally gives an empty one without calling decodeTally.
    if (value.isUndefined())
        return {};
    auto tally = decodeTally(value, {});
    // Any failure, whether the value is not an object or a single entry is not an integer, drops
    // the whole tally, not just the bad entry.
    return failed(tally) ? StatsTally() : std::get<StatsTally>(std::move(tally));
}

// Every value read is one the writer writes back: what it leaves out (hours that are all 0, recordings of
// a day without any) is read as absent, so the first save of an edited file changes nothing shown.
QList<qint64> decodeHours(const QJsonValue &value)
{
    // toArray on a value that is not an array gives an empty array, so the size check alone would
    // also catch it; both are tested.
    const QJsonArray array = value.toArray();
    // Any length other than 24 drops the hours, which keeps StatsDay's rule that hours is either
    // empty or holds 24 entries.
    if (!value.isArray() || array.size() != 24)
        return {};
    QList<qint64> hours;
    hours.reserve(24);
    for (const QJsonValue &entry : array) {
        const auto number = integer(entry);
        // One entry that is not an integer drops all 24 hours.
        if (!number)
            return {};
        hours.append(std::max<qint64>(*number, 0));
    }
    // All zeros, including entries that were negative and clamped to 0, read as absent; this
    // matches dayObject, which writes no hours in that case.
    if (std::all_of(hours.cbegin(), hours.cend(), [](qint64 h) { return h == 0; }))
        return {};
    return hours;
}

// toObject on a value that is not an object gives an empty object. Its missing keys make integer()
// fail, so a missing or malformed entry gives an empty recording day.
StatsRecordingDay decodeRecordingDay(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const auto count = integer(object.value(QLatin1String("count")));
    const auto seconds = integer(object.value(QLatin1String("seconds")));
    const auto clicks = integer(object.value(QLatin1String("clicks")));
    // Only a day with recordings holds them, and no recording lasts or hears less than nothing.
    if (!count || !seconds || !clicks || *count <= 0)
        return {};
    // By this point the count is at least 1; seconds and clicks are clamped to 0 or more.
    return {*count, std::max<qint64>(*seconds, 0), std::max<qint64>(*clicks, 0)};
}

// A bad counter or apps tally fails the day, and with it the whole file. Hours, sounds and
// recordings never fail: they fall back to empty.
Decoded<StatsDay> decodeDay(const QJsonValue &value, const QString &key)
{
    const QString where = QStringLiteral("days.") + key;
    if (!value.isObject())
        return wrongType(where, "an object");
    const QJsonObject object = value.toObject();
    StatsDay day;
    // The counter keys sit directly in the day's own object, not in a nested one.
    auto counts = decodeCounts(object, where);
    if (failed(counts))
        return std::get<Failure>(counts);
    day.counts = std::get<StatsCounts>(counts);
    if (const QJsonValue apps = object.value(QLatin1String("apps")); !apps.isUndefined()) {
        auto tally = decodeTally(apps, where + QStringLiteral(".apps"));
        if (failed(tally))
            return std::get<Failure>(tally);
        day.apps = std::get<StatsTally>(std::move(tally));
    }
    day.hours = decodeHours(object.value(QLatin1String("hours")));
    day.sounds = lenientTally(object.value(QLatin1String("sounds")));
    day.recordings = decodeRecordingDay(object.value(QLatin1String("recordings")));
    return day;
}

// Day, hour and clicks must all be present and of the right type, or there is no best hour. The
// day string is kept as given and the hour is only narrowed to int; StatsInsights turns the day
// into a date or drops the record.
std::optional<StatsBestHour> decodeBestHour(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue day = object.value(QLatin1String("day"));
    const auto hour = integer(object.value(QLatin1String("hour")));
    const auto clicks = integer(object.value(QLatin1String("clicks")));
    if (!day.isString() || !hour || !clicks)
        return std::nullopt;
    return StatsBestHour {day.toString(), toInt(*hour), *clicks};
}

// Unlike the counters, a field of the wrong type here drops every total, apps included, instead of
// failing the file. A missing field keeps its default.
StatsRecordingTotals decodeTotals(const QJsonValue &value)
{
    if (!value.isObject())
        return {};
    const QJsonObject object = value.toObject();
    StatsRecordingTotals totals;
    // Pairs each key with the member it fills, so one loop reads all six.
    const std::pair<const char *, qint64 *> fields[] = {
        {"count", &totals.count},
        {"seconds", &totals.seconds},
        {"clicks", &totals.clicks},
        {"longest", &totals.longest},
        {"area", &totals.area},
        {"microphone", &totals.microphone},
    };
    for (const auto &[key, field] : fields) {
        const QJsonValue entry = object.value(QLatin1String(key));
        if (entry.isUndefined())
            continue;
        const auto number = integer(entry);
        if (!number)
            return {};
        *field = std::max<qint64>(*number, 0);
    }
    // Recordings of an area, or with the microphone, are some of all recordings.
    totals.area = std::min(totals.area, totals.count);
    totals.microphone = std::min(totals.microphone, totals.count);
    // The apps tally is read only after every integer field has been read successfully; an early
    // return above gives totals with no apps.
    totals.apps = lenientTally(object.value(QLatin1String("apps")));
    return totals;
}

// For example, "could not back up stats.json: <the system's error text>".
Error systemError(const QString &what, const QFileDevice &file)
{
    return Error {QStringLiteral("%1: %2").arg(what, file.errorString())};
}

// Links followed before a chain counts as a loop, as the system counts them.
constexpr int kMostLinks = 40;

// What a file that isn't a regular one is, for the message.
QString kindOf(mode_t mode)
{
    // A link can reach this function only when writePath stopped after kMostLinks hops with the
    // path still a link; lstat in write() then sees the link itself.
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISLNK(mode))
        return QStringLiteral("a link in a loop");
    return QStringLiteral("not a regular file");
}

} // namespace

QString StatsFile::defaultPath()
{
    return Paths::programFolder() + QStringLiteral("/stats.json");
}

StatsFile::StatsFile(QString path, Hooks hooks)
    : m_path(std::move(path))
    , m_hooks(std::move(hooks))
{
    // Hooks left empty get real behaviour: the wall clock, and a rename through QFile. Tests pass
    // their own.
    if (!m_hooks.unixSeconds)
        m_hooks.unixSeconds = [] { return QDateTime::currentSecsSinceEpoch(); };
    if (!m_hooks.move) {
        m_hooks.move = [](const QString &from, const QString &to) -> Expected<void> {
            // QFile::rename fails when `to` exists, which keeps the Hooks rule that a move never
            // replaces anything.
            QFile file(from);
            // QFile refuses to replace an existing file, unlike rename(2).
            if (!file.rename(to))
                return Error {file.errorString()};
            return {};
        };
    }
}

QString StatsFile::siblingPath(const QString &name) const
{
    // The name is resolved in the folder of m_path itself, not of a link's target, so set-aside
    // and backup files sit beside the link.
    return QFileInfo(m_path).dir().filePath(name);
}

// Follows the chain one link at a time. It stops at the first path that is not a link, which can
// be the missing target of a dangling link, or after kMostLinks hops, in which case a loop is left
// as a link path.
QString StatsFile::writePath() const
{
    QString path = QFileInfo(m_path).absoluteFilePath();
    for (int hops = 0; hops < kMostLinks && QFileInfo(path).isSymLink(); ++hops)
        path = QFileInfo(path).symLinkTarget();
    return path;
}

QStringList StatsFile::temporaryLeftovers() const
{
    QStringList found = AtomicFile::leftovers(m_path);
    // When m_path is not a link, both paths are the same and its folder is searched only once.
    if (const QString target = writePath(); target != QFileInfo(m_path).absoluteFilePath())
        found += AtomicFile::leftovers(target);
    return found;
}

// QJsonObject keeps its keys sorted, so the output is sorted at every level. allTime, apps, days
// and version are always written, even when empty; bestHour, recordings, since and sounds only
// when they hold something.
QByteArray StatsFile::encode(const StatsData &data, bool indented)
{
    QJsonObject top;
    QJsonObject allTime;
    putCounts(allTime, data.allTime);
    top.insert(QLatin1String("allTime"), allTime);
    top.insert(QLatin1String("apps"), tallyObject(data.apps));
    if (data.bestHour) {
        top.insert(QLatin1String("bestHour"),
            QJsonObject {{QLatin1String("day"), data.bestHour->day}, {QLatin1String("hour"), data.bestHour->hour},
                {QLatin1String("clicks"), data.bestHour->clicks}});
    }
    QJsonObject days;
    for (auto it = data.days.cbegin(); it != data.days.cend(); ++it)
        days.insert(it.key(), dayObject(*it));
    top.insert(QLatin1String("days"), days);
    if (!data.recordings.isZero()) {
        const StatsRecordingTotals &r = data.recordings;
        top.insert(QLatin1String("recordings"),
            QJsonObject {{QLatin1String("count"), r.count}, {QLatin1String("seconds"), r.seconds},
                {QLatin1String("clicks"), r.clicks}, {QLatin1String("longest"), r.longest},
                {QLatin1String("area"), r.area}, {QLatin1String("microphone"), r.microphone},
                {QLatin1String("apps"), tallyObject(r.apps)}});
    }
    if (data.since)
        top.insert(QLatin1String("since"), *data.since);
    if (!data.sounds.isEmpty())
        top.insert(QLatin1String("sounds"), tallyObject(data.sounds));
    top.insert(QLatin1String("version"), data.version);
    return QJsonDocument(top).toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact);
}

// Parts whose type is required are decoded first, and the first wrong one aborts the decode with
// its message. Sounds, bestHour and recordings are read last and leniently, so they never fail the
// file.
Expected<StatsData> StatsFile::decode(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Error {QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset)};
    if (!document.isObject())
        return Error {QStringLiteral("the file does not hold a JSON object")};
    const QJsonObject top = document.object();
    auto fail = [](const Failure &f) { return Error {f.reason}; };

    StatsData data;
    if (const QJsonValue version = top.value(QLatin1String("version")); !version.isUndefined()) {
        const auto number = integer(version);
        if (!number)
            return fail(wrongType(QStringLiteral("version"), "an integer"));
        // A file without a version keeps StatsData's default version.
        data.version = toInt(*number);
    }
    if (const QJsonValue since = top.value(QLatin1String("since")); !since.isUndefined()) {
        if (!since.isString())
            return fail(wrongType(QStringLiteral("since"), "a string"));
        data.since = since.toString();
    }
    if (const QJsonValue allTime = top.value(QLatin1String("allTime")); !allTime.isUndefined()) {
        if (!allTime.isObject())
            return fail(wrongType(QStringLiteral("allTime"), "an object"));
        auto counts = decodeCounts(allTime.toObject(), QStringLiteral("allTime"));
        if (failed(counts))
            return fail(std::get<Failure>(counts));
        data.allTime = std::get<StatsCounts>(counts);
    }
    if (const QJsonValue apps = top.value(QLatin1String("apps")); !apps.isUndefined()) {
        auto tally = decodeTally(apps, QStringLiteral("apps"));
        if (failed(tally))
            return fail(std::get<Failure>(tally));
        data.apps = std::get<StatsTally>(std::move(tally));
    }
    if (const QJsonValue days = top.value(QLatin1String("days")); !days.isUndefined()) {
        if (!days.isObject())
            return fail(wrongType(QStringLiteral("days"), "an object"));
        const QJsonObject object = days.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // One bad day fails the whole file, which load then sets aside.
            auto day = decodeDay(it.value(), it.key());
            if (failed(day))
                return fail(std::get<Failure>(day));
            data.days.insert(it.key(), std::get<StatsDay>(std::move(day)));
        }
    }
    // Every count goes to its day and to all time together, so all time holds at least the days kept (more
    // once old days are pruned). A file without all-time counts, or with lower ones, is raised to its days.
    StatsCounts days;
    for (const StatsDay &day : std::as_const(data.days))
        days = days + day.counts;
    for (const StatsKind kind : kCounterKinds)
        data.allTime.counter(kind) = std::max(data.allTime.counter(kind), days.counter(kind));
    data.sounds = lenientTally(top.value(QLatin1String("sounds")));
    data.bestHour = decodeBestHour(top.value(QLatin1String("bestHour")));
    data.recordings = decodeTotals(top.value(QLatin1String("recordings")));
    return data;
}

Expected<void> StatsFile::setAside()
{
    // The clock is read once, so every name tried shares one stamp: "stats-unreadable-<s>.json",
    // then "stats-unreadable-<s>-1.json", and so on up to -999.
    const qint64 seconds = m_hooks.unixSeconds();
    // Two set-asides in one second must not lose the first: take the next free name.
    for (int n = 0; n < 1000; ++n) {
        const QString name = n == 0 ? QStringLiteral("stats-unreadable-%1.json").arg(seconds)
                                    : QStringLiteral("stats-unreadable-%1-%2.json").arg(seconds).arg(n);
        const QString target = siblingPath(name);
        // exists() follows links and is false for a dangling one, so isSymLink also counts a
        // leftover link as taken.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // Only the first free name is tried; if that move fails, its error is returned and no
        // later name is tried.
        return m_hooks.move(m_path, target);
    }
    return Error {QStringLiteral("no free name to set it aside")};
}

StatsData StatsFile::load()
{
    // A save killed between writing its temporary file and renaming it left a whole record there.
    for (const QString &leftover : temporaryLeftovers()) {
        // Each leftover is deleted, or a warning is logged; load carries on either way.
        if (QFile::remove(leftover))
            qCInfo(lcStats).noquote() << QStringLiteral("Deleted %1, left by a save that was cut short").arg(leftover);
        else
            qCWarning(lcStats).noquote() << QStringLiteral("Could not delete %1, left by a save that was cut short").arg(leftover);
    }

    const QFileInfo info(m_path);
    // A path with nothing at all gives a fresh record and sets no flag. A dangling link gets past
    // this check and is stopped by the next one.
    if (!info.exists() && !info.isSymLink())
        return {};
    // Anything but a regular file (a folder) is left alone; saves fail until it is gone.
    if (!info.isFile())
        return {};

    QString reason;
    QFile file(m_path);
    // Failing to open, failing to read and failing to decode all lead to the set-aside below, each
    // with its own reason.
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            reason = file.errorString();
        } else {
            Expected<StatsData> decoded = decode(bytes);
            if (decoded) {
                // A newer file's record is still returned, so its counts are shown; m_newerFormat
                // is what stops write() from replacing it.
                if (decoded->version > StatsData::kCurrentVersion) {
                    m_newerFormat = decoded->version;
                    qCWarning(lcStats).noquote() << QStringLiteral(
                        "stats.json is from a newer version of Zinnet (format %1); it is kept as it is and new "
                        "counts are not saved")
                                                        .arg(decoded->version);
                }
                return std::move(decoded).value();
            }
            reason = decoded.error().message;
        }
    }
    // The file is closed before it is moved aside, so it is not held open while it is renamed.
    file.close();
    // If the move fails, m_unreadableKept keeps the reason and write() refuses to save over the
    // file. If the move succeeds, nothing is flagged and the next save creates a new file.
    if (const Expected<void> moved = setAside(); !moved)
        m_unreadableKept = moved.error().message;
    qCCritical(lcStats).noquote() << QStringLiteral("stats.json was unreadable (%1); starting over").arg(reason);
    return {};
}

// Gathers the set-aside files in m_path's folder, the backup and the temporary leftovers. Missing
// ones are skipped, and the first delete that fails stops the removal with the rest left in place.
Expected<void> StatsFile::removeLeftovers()
{
    const QFileInfo file(m_path);
    QStringList paths;
    for (const QString &name : QDir(file.absolutePath()).entryList({QStringLiteral("stats-unreadable-*.json")}, QDir::Files))
        paths.append(siblingPath(name));
    paths.append(siblingPath(kBackupName));
    paths += temporaryLeftovers();
    for (const QString &path : std::as_const(paths)) {
        QFile leftover(path);
        if (leftover.exists() && !leftover.remove())
            return systemError(QStringLiteral("could not delete %1").arg(QFileInfo(path).fileName()), leftover);
    }
    return {};
}

// The steps run in a fixed order: the unreadable guard, the newer-format guard, removal of
// leftovers, the one-time backup, then the atomic write. Each flag in `save` is cleared only after
// its step succeeds, so a failed step is tried again by the next save.
Expected<void> StatsFile::write(Save &save)
{
    // A file that couldn't be read is never saved over: try the move again first.
    if (m_unreadableKept) {
        // If nothing regular is left at m_path, because it was deleted or replaced, there is
        // nothing to protect and the flag is dropped.
        if (const QFileInfo info(m_path); info.isFile()) {
            if (const Expected<void> moved = setAside(); !moved) {
                m_unreadableKept = moved.error().message;
                return Error {
                    QStringLiteral("stats.json could not be read and is kept as it is (%1)").arg(*m_unreadableKept)};
            }
        }
        // Reached both after a successful move and when no regular file is left at m_path.
        m_unreadableKept.reset();
    }
    // A newer version's file stays as it is, unless the user reset the statistics.
    if (m_newerFormat) {
        // Returns success without writing: the save counts as done and the file stays untouched.
        if (!save.replaceKept)
            return {};
        // Once the user has chosen to replace it, later saves write normally.
        m_newerFormat.reset();
    }

    if (save.removeLeftovers) {
        if (Expected<void> removed = removeLeftovers(); !removed)
            return removed;
        save.removeLeftovers = false;
    }

    if (save.backupPending) {
        const QString backup = siblingPath(kBackupName);
        // An existing backup is never overwritten. With no regular file there is nothing to back
        // up, but the flag is still cleared below.
        if (QFileInfo(m_path).isFile() && !QFileInfo::exists(backup)) {
            QFile original(m_path);
            if (!original.copy(backup))
                return systemError(QStringLiteral("could not back up stats.json"), original);
        }
        save.backupPending = false;
    }

    // The compact form is always used for the file.
    const QByteArray bytes = encode(save.data);
    const QString folder = QFileInfo(m_path).absolutePath();
    // This creates m_path's folder, never the folder of a link's target.
    if (!QDir().mkpath(folder))
        return Error {QStringLiteral("could not create the folder %1").arg(folder)};
    // Through a link into another folder (a synced one), the link stays and its target is replaced; the
    // target's folder is not created. Only a regular file, or none, is ever replaced.
    const QString target = writePath();
    struct stat status
    {
    };
    // lstat does not follow links, so a path still a link after writePath, meaning a loop, is
    // reported through kindOf instead of being replaced.
    if (::lstat(QFile::encodeName(target).constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            const QString what = target == QFileInfo(m_path).absoluteFilePath()
                ? QStringLiteral("stats.json")
                : QStringLiteral("the target of stats.json, %1,").arg(target);
            return Error {QStringLiteral("%1 is %2; it is left as it is").arg(what, kindOf(status.st_mode))};
        }
    } else if (const int code = errno; code != ENOENT) {
        return Error {QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(code)))};
    }
    return AtomicFile::write(target, bytes);
}

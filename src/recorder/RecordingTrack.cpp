// RecordingTrack.cpp: the track file's writer (our own, for byte-exact output that doesn't depend on the
// locale) and its lenient reader.
#include "recorder/RecordingTrack.h"

#include "base/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// decode accepts only a file whose "format" string is exactly this, and encoded writes it back.
constexpr char kFormat[] = "zinnet.recording-track";
// UTF-8's byte order mark, which some editors put before the text they save.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// `text` as a JSON string. A lone surrogate (the file may hold one) is written as its escape, so that
// what was read is written back unchanged; so is a U+FEFF that begins the text, which Qt's reader would take
// for a byte order mark and drop.
QByteArray quoted(const QString &text)
{
    QByteArray out;
    // The two extra bytes are the quotes; characters that become several UTF-8 bytes or an escape
    // make the array grow past this.
    out.reserve(text.size() + 2);
    out.append('"');
    // Writes a UTF-16 unit as a backslash, a u and four lowercase hex digits: six characters plus
    // the terminator fit the buffer of 8.
    const auto escape = [&out](unsigned unit) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unit);
        out.append(escaped);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only a U+FEFF at index 0 is escaped; one later in the text is written as its UTF-8
        // bytes.
        if (i == 0 && c.unicode() == 0xfeff) {
            escape(c.unicode());
            continue;
        }
        if (c.isSurrogate()) {
            // A high surrogate followed by a low one is converted as a pair into one four-byte
            // UTF-8 character and the low half is skipped; a high half with nothing valid after
            // it, or a low half alone, has no UTF-8 form and is escaped.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out.append(QStringView(text).mid(i, 2).toUtf8());
                ++i;
            } else {
                escape(c.unicode());
            }
            continue;
        }
        switch (c.unicode()) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                escape(c.unicode());
            else
                out.append(QStringView(&c, 1).toUtf8());
        }
    }
    out.append('"');
    return out;
}

// Appends JSON pieces in the order called; a non-finite number turns ok() false for good but
// writing goes on, and encoded() checks ok() once at the end.
class Writer
{
public:
    explicit Writer(std::size_t reserve) { m_out.reserve(qsizetype(reserve)); }

    bool ok() const { return m_ok; }
    QByteArray take() { return std::move(m_out); }

    Writer &raw(const char *text)
    {
        m_out.append(text);
        return *this;
    }
    Writer &key(const char *name)
    {
        // Key names are written as given, unescaped, so callers pass plain ASCII literals.
        m_out.append('"').append(name).append("\":");
        return *this;
    }
    Writer &number(double value, int places)
    {
        // NaN and infinity have no JSON form; their text is still appended, and only ok() records
        // the failure.
        if (!std::isfinite(value))
            m_ok = false;
        m_out.append(RecordingTrack::formatNumber(value, places));
        return *this;
    }
    Writer &integer(long long value)
    {
        char buffer[24];
        // 24 characters hold any long long: at most 19 digits and a sign.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr - buffer);
        return *this;
    }
    Writer &string(const QString &text)
    {
        m_out.append(quoted(text));
        return *this;
    }

private:
    QByteArray m_out;
    bool m_ok = true;
};

// A JSON number (true and false count as 1 and 0); text is not a number.
std::optional<double> numberOf(const QJsonValue &value)
{
    // JSON booleans are accepted as numbers here, so a hand-edited true reads as 1.
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return std::nullopt;
}

// The integer part of a number, kept within [low, high] (the file may hold anything).
long long integerPart(double value, long long low, long long high)
{
    const double whole = std::trunc(value);
    // Written as a negated comparison so that NaN also falls to `low`: NaN gives low, 1e30 gives
    // high, -3.7 gives -3.
    if (!(whole >= double(low)))
        return low;
    // The upper bound is checked before the cast, so the conversion never goes out of the range of
    // long long.
    if (whole >= double(high))
        return high;
    return static_cast<long long>(whole);
}

long long integerOr(const QJsonObject &object, const char *name, long long fallback, long long low, long long high)
{
    const std::optional<double> value = numberOf(object.value(QLatin1String(name)));
    // A member that is missing or not a number gives the fallback as it is, unclamped; a number is
    // clamped to [low, high].
    return value ? integerPart(*value, low, high) : fallback;
}

double numberOr(const QJsonObject &object, const char *name, double fallback)
{
    return numberOf(object.value(QLatin1String(name))).value_or(fallback);
}

// ISO 8601 internet date-time with whole seconds: a fraction of a second is not accepted.
std::optional<QDateTime> parseDate(const QJsonValue &value)
{
    // The pattern fixes the exact shape before Qt parses it, so a fraction after the seconds, or a
    // missing offset, fails.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    // Text of the right shape can still name no real time, such as month 13; Qt rejects it here.
    if (!date.isValid())
        return std::nullopt;
    // Whatever offset the text carried, the time comes back in UTC.
    return date.toUTC();
}

std::optional<RecordingTrack::Kind> kindNamed(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString name = value.toString();
    // Kind names match exactly and are case-sensitive; any other name drops the event.
    if (name == QLatin1String("move"))
        return RecordingTrack::Kind::Move;
    if (name == QLatin1String("down"))
        return RecordingTrack::Kind::Down;
    if (name == QLatin1String("up"))
        return RecordingTrack::Kind::Up;
    return std::nullopt;
}

std::optional<RecordingTrack::Event> eventOf(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    // An event is [t, kind, x, y] with an optional fifth button element; an array shorter than
    // four, or with a wrong type in any of the four, is dropped.
    if (array.size() < 4)
        return std::nullopt;
    const std::optional<double> t = numberOf(array.at(0));
    const std::optional<RecordingTrack::Kind> kind = kindNamed(array.at(1));
    const std::optional<double> x = numberOf(array.at(2));
    const std::optional<double> y = numberOf(array.at(3));
    if (!t || !kind || !x || !y)
        return std::nullopt;
    // A move keeps button -1, and a fifth element on a move is ignored; a down or up with only
    // four elements also keeps -1.
    RecordingTrack::Event event {*t, *kind, *x, *y, -1};
    if (*kind != RecordingTrack::Kind::Move && array.size() > 4) {
        const std::optional<double> button = numberOf(array.at(4));
        // A down or up whose fifth element is not a number gets button 0; a number is cut to its
        // integer part within -128...127.
        event.button = button ? int(integerPart(*button, -128, 127)) : 0;
    }
    return event;
}

} // namespace

const char *kindName(RecordingTrack::Kind kind)
{
    switch (kind) {
    case RecordingTrack::Kind::Move:
        return "move";
    case RecordingTrack::Kind::Down:
        return "down";
    case RecordingTrack::Kind::Up:
        return "up";
    }
    // Reached only for a value outside the enumeration, which is then written as a move.
    return "move";
}

std::vector<RecordingTrack::Event> RecordingTrack::clicks() const
{
    std::vector<Event> result;
    // Keeps only the Down events, in their order in the track.
    std::copy_if(
        events.begin(), events.end(), std::back_inserter(result), [](const Event &e) { return e.kind == Kind::Down; });
    return result;
}

QByteArray RecordingTrack::formatNumber(double value, int places)
{
    // Fixed notation with exact rounding of the binary value, as printf's "%.*f" does, but never with
    // the locale's decimal comma.
    char buffer[400];
    // Fails only when the fixed text doesn't fit the buffer; Qt's formatter takes over then.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    if (result.ec != std::errc())
        return QByteArray::number(value, 'f', places);
    char *end = result.ptr;
    // Trailing zeros are cut only after a decimal point, so 1.500 becomes 1.5 and 2.000 becomes 2,
    // while 100 written with no places keeps its zeros.
    if (std::find(buffer, end, '.') != end) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    QByteArray text(buffer, end - buffer);
    // A small negative value rounds to -0.000 with 3 places, which trims to -0 and is written as
    // 0.
    if (text == "-0")
        return QByteArrayLiteral("0");
    return text;
}

Expected<QByteArray> RecordingTrack::encoded() const
{
    // 256 bytes for the fixed members and about 32 per event, as a first reservation only.
    Writer w(256 + events.size() * 32);
    const QRectF &r = capture.rect;
    // Members go in alphabetical order with no spaces, so the same track always gives the same
    // bytes; lengths keep one decimal, scale and times three.
    w.raw("{").key("capture").raw("{");
    w.key("display").integer(capture.display).raw(",");
    w.key("height").number(r.height(), 1).raw(",");
    w.key("scale").number(capture.scale, 3).raw(",");
    w.key("videoHeight").integer(capture.videoHeight).raw(",");
    w.key("videoWidth").integer(capture.videoWidth).raw(",");
    w.key("width").number(r.width(), 1).raw(",");
    w.key("x").number(r.x(), 1).raw(",");
    w.key("y").number(r.y(), 1).raw("},");
    // createdAt goes out in UTC with whole seconds and a Z, the shape parseDate accepts.
    w.key("createdAt").string(createdAt.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))).raw(",");
    w.key("duration").number(duration, 3).raw(",");
    w.key("events").raw("[");
    bool first = true;
    for (const Event &e : events) {
        w.raw(first ? "[" : ",[");
        first = false;
        // A down at 1.25 s at (10, 20) with button 1 becomes [1.25,"down",10,20,1], since 1.250
        // and 10.0 lose their trailing zeros.
        w.number(e.t, 3).raw(",\"").raw(kindName(e.kind)).raw("\",").number(e.x, 1).raw(",").number(e.y, 1);
        if (e.kind != Kind::Move)
            w.raw(",").integer(e.button);
        w.raw("]");
    }
    w.raw("],");
    w.key("format").string(QString::fromLatin1(kFormat)).raw(",");
    w.key("fps").integer(fps).raw(",");
    w.key("version").integer(kVersion).raw(",");
    w.key("video").string(video).raw("}");
    // One non-finite number anywhere fails the whole encoding, not just its member.
    if (!w.ok())
        return Error {QStringLiteral("The pointer track holds a number that can't be written.")};
    return w.take();
}

std::optional<RecordingTrack> RecordingTrack::decode(const QByteArray &data, const QDateTime &now)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Any parse error, or a top level that is not an object, rejects the whole file.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    const QJsonValue format = top.value(QLatin1String("format"));
    if (!format.isString() || format.toString() != QLatin1String(kFormat))
        return std::nullopt;
    const std::optional<double> version = numberOf(top.value(QLatin1String("version")));
    // The version must be a whole number no higher than kVersion: older versions are read, while
    // 1.5 or a newer version is refused.
    if (!version || std::trunc(*version) != *version || *version > kVersion)
        return std::nullopt;
    const QJsonValue captureValue = top.value(QLatin1String("capture"));
    if (!captureValue.isObject())
        return std::nullopt;
    const QJsonObject c = captureValue.toObject();
    const std::optional<double> width = numberOf(c.value(QLatin1String("width")));
    const std::optional<double> height = numberOf(c.value(QLatin1String("height")));
    // Width and height are the only capture members that must be present; either one below
    // kMinimumCaptureSide rejects the file.
    if (!width || !height || !(*width >= kMinimumCaptureSide) || !(*height >= kMinimumCaptureSide))
        return std::nullopt;

    RecordingTrack track;
    // The other capture members are lenient: x and y default to 0 and scale to 1.
    track.capture.rect = QRectF(numberOr(c, "x", 0), numberOr(c, "y", 0), *width, *height);
    // Clamped to the range of a 32-bit display id; a missing one is 0.
    track.capture.display = std::uint32_t(integerOr(c, "display", 0, 0, 4294967295LL));
    track.capture.scale = numberOr(c, "scale", 1);
    // A missing video width or height falls back to the whole part of the capture width or height.
    track.capture.videoWidth = int(integerOr(c, "videoWidth", integerPart(*width, 0, INT_MAX), 0, INT_MAX));
    track.capture.videoHeight = int(integerOr(c, "videoHeight", integerPart(*height, 0, INT_MAX), 0, INT_MAX));

    const QJsonValue videoValue = top.value(QLatin1String("video"));
    track.video = videoValue.isString() ? videoValue.toString() : QString();
    // A missing or malformed createdAt takes the `now` given by the caller.
    track.createdAt = parseDate(top.value(QLatin1String("createdAt"))).value_or(now);
    track.duration = numberOr(top, "duration", 0);
    track.fps = int(integerOr(top, "fps", kDefaultFps, 0, INT_MAX));

    const QJsonValue eventsValue = top.value(QLatin1String("events"));
    // A missing or non-array events member gives no events; each bad element is skipped alone, and
    // the good ones keep their order.
    if (eventsValue.isArray()) {
        const QJsonArray array = eventsValue.toArray();
        track.events.reserve(std::size_t(array.size()));
        for (const QJsonValue &element : array) {
            if (std::optional<Event> event = eventOf(element))
                track.events.push_back(*event);
        }
    }
    return track;
}

QString RecordingTrack::trackPath(const QString &moviePath)
{
    // Only the last dot after the last slash counts: a dot in a folder name, or one that starts
    // the file name as in a hidden file, leaves the whole path and appends the suffix.
    const qsizetype slash = moviePath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = moviePath.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    const bool hasExtension = dot > slash + 1;
    return (hasExtension ? moviePath.left(dot) : moviePath) + QStringLiteral(".zinnet.json");
}

std::optional<QByteArray> RecordingTrack::readFile(const QString &path)
{
    // Only a regular file is opened: the open of a named pipe of that name would wait for a writer.
    QFile file(path);
    // The regular-file check comes before the open, so a pipe or device is refused without opening
    // it.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file over kMaxFileBytes is logged by file name only and not read.
    if (file.size() > kMaxFileBytes) {
        qCWarning(lcScreenRecording, "The pointer track %s is larger than %lld MiB and is not read",
            qUtf8Printable(QFileInfo(path).fileName()), static_cast<long long>(kMaxFileBytes >> 20));
        return std::nullopt;
    }
    // The read is capped at the same limit, in case the file grew after its size was checked.
    return file.read(kMaxFileBytes);
}

std::optional<RecordingTrack> RecordingTrack::readBeside(const QString &moviePath)
{
    const std::optional<QByteArray> data = readFile(trackPath(moviePath));
    if (!data)
        return std::nullopt;
    // The current UTC time stands in for a missing creation time.
    return decode(*data, QDateTime::currentDateTimeUtc());
}

std::optional<QString> RecordingTrack::videoName(const QByteArray &data)
{
    // Parse errors are not checked: bytes that don't parse as an object give no string member and
    // so no name.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    const QJsonValue video = document.object().value(QLatin1String("video"));
    if (!video.isString())
        return std::nullopt;
    const QString name = video.toString();
    // An empty name, or one holding a lone surrogate, counts as no name.
    if (name.isEmpty() || !QStringView(name).isValidUtf16())
        return std::nullopt;
    return name;
}

bool RecordingTrack::belongsTo(const std::optional<QByteArray> &data, const QString &moviePath)
{
    const QFileInfo movie(moviePath);
    // A track naming this movie's file belongs to it; one naming another file that exists in the
    // same folder belongs to that one; otherwise, including no data or no usable name, a track
    // belongs to a .mov movie of any letter case. A track naming an existing b.mov beside a.mp4
    // doesn't belong to a.mp4.
    if (const std::optional<QString> video = data ? videoName(*data) : std::nullopt) {
        if (*video == movie.fileName())
            return true;
        if (!video->contains(QLatin1Char('/')) && QFileInfo(movie.dir(), *video).isFile())
            return false; // the track of the other movie it names
    }
    return movie.suffix().compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0;
}

std::optional<QByteArray> RecordingTrack::withVideoName(const QByteArray &data, const QString &video)
{
    QJsonParseError error {};
    // Only bytes Qt parses as an object without error are edited, so the scan below meets
    // well-formed JSON.
    if (!QJsonDocument::fromJson(data, &error).isObject() || error.error != QJsonParseError::NoError)
        return std::nullopt;
    // The bytes are an object as Qt's reader takes it, so the scan below only has to find its top-level members
    // the way that reader does: past a UTF-8 byte order mark, with its four spaces between tokens. Every step
    // stops at the end of the bytes.
    const qsizetype size = data.size();
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto skipSpace = [&](qsizetype i) {
        while (i < size && isSpace(data[i]))
            ++i;
        return i;
    };
    // A backslash skips the byte after it, so an escaped quote doesn't end the string; an
    // unterminated string runs to the end.
    const auto skipString = [&](qsizetype i) { // from the opening quote to past the closing one
        for (++i; i < size; ++i) {
            if (data[i] == '"')
                return i + 1;
            if (data[i] == '\\')
                ++i;
        }
        return size;
    };
    // A string ends after its closing quote; any other value ends at a comma or closing bracket at
    // depth 0, the end of a number or literal, or just past the bracket that closes an object or
    // array that began here.
    const auto skipValue = [&](qsizetype i) {
        if (i < size && data[i] == '"')
            return skipString(i);
        int depth = 0;
        for (; i < size; ++i) {
            const char c = data[i];
            if (c == '"')
                i = skipString(i) - 1;
            else if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0)
                    return i;
                if (--depth == 0)
                    return i + 1;
            } else if (c == ',' && depth == 0)
                return i;
        }
        return size;
    };
    const auto past = [&](qsizetype i) { return std::min(i + 1, size); }; // past one byte: a brace, a colon

    struct Span
    {
        qsizetype begin;
        qsizetype end;
    };
    std::vector<Span> videoValues;
    bool hasMembers = false;
    // Starts past a three-byte byte order mark if there is one, then past spaces and the opening
    // brace.
    qsizetype i = past(skipSpace(data.startsWith(kByteOrderMark) ? 3 : 0)); // past the opening brace
    qsizetype closing = -1;
    while (i < size) {
        i = skipSpace(i);
        if (i >= size)
            break;
        // The top-level closing brace ends the scan; its index is where a missing video member is
        // inserted.
        if (data[i] == '}') {
            closing = i;
            break;
        }
        if (data[i] == ',') {
            ++i;
            continue;
        }
        const qsizetype keyBegin = i;
        i = skipString(i);
        const QByteArray key = data.mid(keyBegin, i - keyBegin);
        // Skips the spaces before the colon, the colon, then the spaces after it.
        i = skipSpace(past(skipSpace(i))); // past the colon
        const qsizetype valueBegin = i;
        i = skipValue(i);
        qsizetype valueEnd = i; // without the spaces before the next comma or the brace
        // Spaces after the value are left in place, so a replacement keeps the file's layout.
        while (valueEnd > valueBegin && isSpace(data[valueEnd - 1]))
            --valueEnd;
        hasMembers = true;
        // Qt's reader looks a key up by what it spells after its escapes ("vid\u0065o" is "video"), else byte
        // for byte: a key that begins with a byte order mark is not "video", though keys() shows it without one.
        const bool isVideo = key.contains('\\')
            ? QJsonDocument::fromJson("{" + key + ":0}").object().contains(QLatin1String("video"))
            : key == "\"video\"";
        if (isVideo)
            videoValues.push_back({valueBegin, valueEnd});
    }
    // Without a closing brace found, the bytes are left alone.
    if (closing < 0)
        return std::nullopt;

    QByteArray result = data;
    const QByteArray value = quoted(video);
    if (videoValues.empty())
        result.insert(closing, (hasMembers ? QByteArrayLiteral(",\"video\":") : QByteArrayLiteral("\"video\":")) + value);
    // Replacing from the last span back keeps the offsets of the earlier ones valid as lengths
    // change.
    for (auto span = videoValues.rbegin(); span != videoValues.rend(); ++span)
        result.replace(span->begin, span->end - span->begin, value);
    return result;
}

QString RecordingTrack::firstFreeMoviePath(const std::function<QString(int n)> &candidate)
{
    const auto taken
        = [](const QString &path) { return QFileInfo::exists(path) || QFileInfo::exists(trackPath(path)); };
    QString path = candidate(1);
    // Tries candidates 1, 2, 3 and so on until neither the movie nor its track file exists: if
    // candidate 1's movie exists and candidate 2's track exists, candidate 3 is returned.
    for (int n = 2; taken(path); ++n)
        path = candidate(n);
    return path;
}

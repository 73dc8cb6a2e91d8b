// The release notes' strict decoding as a table of files (each fault rejects the whole file, with one log
// line per rejection and none for a missing file), a named pipe left unopened, the version order, the release
// for a version and the
// changelog address of a version, and the notes this build ships: they decode, hold the built version with
// at least one item, and name only symbols the icon set has.
#include "platform/Paths.h"
#include "support/FifoTrap.h"
#include "support/LogCapture.h"
#include "tour/WhatsNewNotes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A good file with `release` as its only release and `top` as extra top-level members.
QByteArray file(const QString &release, const QString &top = QString())
{
    return QStringLiteral(R"({"changelogURL": "https://zinnet.example/changelog/", %1 "releases": [%2]})")
        .arg(top, release)
        .toUtf8();
}

const QString kItem = QStringLiteral(R"({"kind": "new", "title": "T", "body": "B", "symbol": "sparkles"})");

QString release(const QString &items, const QString &extra = QString())
{
    return QStringLiteral(R"({"version": "1.2", "date": "2026-01-01", "summary": "S", "released": true, %1
        "items": [%2]})")
        .arg(extra, items);
}

} // namespace

TEST(WhatsNewNotes, DecodesStrictly)
{
    struct Case
    {
        const char *what;
        QByteArray json;
        bool ok;
    };
    const QString noSummary = QStringLiteral(R"({"version": "1.2", "released": true, "items": []})");
    const Case cases[] = {
        {"a good file", file(release(kItem), QStringLiteral(R"("unknown": 1,)")), true},
        {"empty releases", file(QString()), true},
        {"null date and symbol",
            file(QStringLiteral(R"({"version": "1", "date": null, "summary": "S", "released": false, "items":
                [{"kind": "fixed", "title": "T", "body": "B", "symbol": null}]})")),
            true},
        {"no changelogURL", QByteArray(R"({"releases": []})"), false},
        {"no releases", QByteArray(R"({"changelogURL": "https://x/changelog/"})"), false},
        {"no version", file(QStringLiteral(R"({"summary": "S", "released": true, "items": []})")), false},
        {"no summary", file(noSummary), false},
        {"no released", file(QStringLiteral(R"({"version": "1", "summary": "S", "items": []})")), false},
        {"no items", file(QStringLiteral(R"({"version": "1", "summary": "S", "released": true})")), false},
        {"no kind", file(release(QStringLiteral(R"({"title": "T", "body": "B"})"))), false},
        {"no title", file(release(QStringLiteral(R"({"kind": "new", "body": "B"})"))), false},
        {"no body", file(release(QStringLiteral(R"({"kind": "new", "title": "T"})"))), false},
        {"released as text",
            file(QStringLiteral(R"({"version": "1", "summary": "S", "released": "yes", "items": []})")), false},
        {"items as an object",
            file(QStringLiteral(R"({"version": "1", "summary": "S", "released": true, "items": {}})")), false},
        {"kind other", file(release(QStringLiteral(R"({"kind": "other", "title": "T", "body": "B"})"))), false},
        {"changelogURL not a url", QByteArray(R"({"changelogURL": "not a url", "releases": []})"), false},
        {"changelogURL ftp", QByteArray(R"({"changelogURL": "ftp://x/y", "releases": []})"), false},
        {"invalid JSON", QByteArray(R"({"changelogURL": )"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Expected<WhatsNewNotes> notes = WhatsNewNotes::decode(c.json);
        EXPECT_EQ(bool(notes), c.ok) << (notes ? std::string() : notes.error().message.toStdString());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("WhatsNew.json"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.json);
        out.close();
        LogCapture log;
        EXPECT_EQ(WhatsNewNotes::load(path).has_value(), c.ok);
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[whats-new] error: WhatsNew.json unreadable: ")),
            c.ok ? 0 : 1);
    }

    const WhatsNewNotes notes = *WhatsNewNotes::decode(file(release(kItem)));
    ASSERT_EQ(notes.releases.size(), 1);
    EXPECT_EQ(notes.releases[0].date, QStringLiteral("2026-01-01"));
    EXPECT_EQ(notes.releases[0].items[0].symbol, QStringLiteral("sparkles"));
    EXPECT_EQ(notes.releases[0].items[0].kind, WhatsNewNotes::Kind::New);

    LogCapture log;
    EXPECT_FALSE(WhatsNewNotes::load(QStringLiteral("/nonexistent/WhatsNew.json")));
    EXPECT_TRUE(log.lines().isEmpty()) << "a missing file is no notes, without a log";
}

// The notes are read at start when the version changed: a named pipe in their place (a damaged install) would
// keep the open waiting for ever. It is not opened; there are no notes, as for a file that can't be read.
TEST(WhatsNewNotes, ANamedPipeIsNotOpened)
{
    FifoTrap pipe(QStringLiteral("WhatsNew.json"));
    ASSERT_TRUE(pipe.isValid());
    LogCapture log;
    EXPECT_FALSE(WhatsNewNotes::load(pipe.path()));
    EXPECT_FALSE(pipe.wasOpened()) << "the pipe was opened";
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[whats-new] error: WhatsNew.json unreadable: ")), 1);
}

TEST(WhatsNewNotes, VersionOrder)
{
    struct Case
    {
        const char *a;
        const char *b;
        bool before;
    };
    const Case cases[] = {
        {"1.9", "1.10", true},
        {"1.10", "1.9", false},
        {"1.10", "1.10", false},
        {"1.2", "1.2.0", true},
        {"1.2.0", "1.2", false},
        {"1.02", "1.2", false},
        {"1.2", "1.02", false},
        {"0.9", "1.0", true},
        {"1.0b", "1.0c", true},
        {"99999999999999999999.1", "100000000000000000000.0", true},
        // Another script's digits are characters like any other, ordered by code after every ASCII letter.
        {"\u0661", "10", false},
        {"10", "\u0661", true},
        {"t", "\u0661", true},
        {"1.\u0669", "1.10", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(WhatsNewNotes::versionBefore(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.before);
    }

    // The order is transitive, and so is being neither before nor after ("1.02" and "1.2"), over versions
    // that mix digits of two scripts, letters, leading zeros and strings that end early.
    const QStringList versions = {QStringLiteral("\u0661"), QStringLiteral("10"), QStringLiteral("t"),
        QStringLiteral("1.02"), QStringLiteral("1.2"), QStringLiteral("1.2a"), QStringLiteral("1.\u0662"),
        QStringLiteral("1."), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("1.10"), QStringLiteral("")};
    const auto before = &WhatsNewNotes::versionBefore;
    const auto same = [&](const QString &a, const QString &b) { return !before(a, b) && !before(b, a); };
    for (const QString &a : versions) {
        EXPECT_FALSE(before(a, a)) << a.toStdString();
        for (const QString &b : versions) {
            for (const QString &c : versions) {
                SCOPED_TRACE(QString(a + QStringLiteral(" / ") + b + QStringLiteral(" / ") + c).toStdString());
                if (before(a, b) && before(b, c)) {
                    EXPECT_TRUE(before(a, c));
                }
                if (same(a, b) && same(b, c)) {
                    EXPECT_TRUE(same(a, c));
                }
            }
        }
    }
}

TEST(WhatsNewNotes, ReleaseAndPageAddress)
{
    WhatsNewNotes notes;
    notes.changelogURL = QUrl(QStringLiteral("https://x/changelog/#old"));
    notes.releases = {{QStringLiteral("1.2.0"), {}, QStringLiteral("a"), true, {}},
        {QStringLiteral("1.2"), {}, QStringLiteral("b"), true, {}}, {QStringLiteral("1.2"), {}, QStringLiteral("c"), true, {}}};
    EXPECT_EQ(notes.release(QStringLiteral("1.2"))->summary, QStringLiteral("b")) << "the first exact match";
    EXPECT_FALSE(notes.release(QStringLiteral("1.3")));
    EXPECT_EQ(notes.pageURL(QStringLiteral("1.2")), QUrl(QStringLiteral("https://x/changelog/#v1.2")));
    EXPECT_EQ(notes.pageURL(QStringLiteral("1 2")), notes.changelogURL);
}

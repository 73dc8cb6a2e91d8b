// ReleaseNotesFuzz.cpp: the release notes as the what's-new window reads them, and the version order that
// decides whether to show them. The input is read as a notes file, and each of its lines as a stored
// "last seen" version. Promises checked: notes are refused with a reason or read whole (each release found
// by its version, every changelog address an http or https address); the order is a strict weak order over
// the lines and the notes' versions (never before itself, never both ways, transitive, and so is being
// neither before nor after).
#include "FuzzSupport.h"

#include "tour/WhatsNewNotes.h"

#include <QStringList>

namespace {

void checkNotes(const QByteArray &bytes, QStringList &versions)
{
    const Expected<WhatsNewNotes> notes = WhatsNewNotes::decode(bytes);
    if (!notes) {
        FUZZ_CHECK(!notes.error().message.isEmpty(), QStringLiteral("notes refused without a reason"));
        return;
    }
    const QString scheme = notes->changelogURL.scheme();
    FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https"), notes->changelogURL.toString());
    for (const WhatsNewNotes::Release &release : notes->releases) {
        const std::optional<WhatsNewNotes::Release> found = notes->release(release.version);
        FUZZ_CHECK(found && found->version == release.version, release.version);
        const QUrl page = notes->pageURL(release.version);
        FUZZ_CHECK(page.isValid() && page.scheme() == scheme, page.toString());
        if (versions.size() < 24)
            versions << release.version;
    }
}

void checkOrder(const QStringList &versions)
{
    const auto before = &WhatsNewNotes::versionBefore;
    const auto same = [&](const QString &a, const QString &b) { return !before(a, b) && !before(b, a); };
    const auto show = [](const QString &a, const QString &b, const QString &c) {
        return QStringLiteral("\"%1\", \"%2\", \"%3\"").arg(a, b, c);
    };
    for (const QString &a : versions) {
        FUZZ_CHECK(!before(a, a), show(a, a, a));
        for (const QString &b : versions) {
            FUZZ_CHECK(!(before(a, b) && before(b, a)), show(a, b, b));
            for (const QString &c : versions) {
                if (before(a, b) && before(b, c))
                    FUZZ_CHECK(before(a, c), show(a, b, c));
                if (same(a, b) && same(b, c))
                    FUZZ_CHECK(same(a, c), show(a, b, c));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    QStringList versions;
    for (const QByteArray &line : bytes.split('\n')) {
        if (versions.size() >= 24)
            break;
        versions << QString::fromUtf8(line);
    }
    checkNotes(bytes, versions);
    checkOrder(versions);
    return 0;
}

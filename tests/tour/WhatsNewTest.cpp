// What's new and updates offscreen in virtual time: the check after start-up as a table (no version, first
// install, absent key, equal/newer/older stored version, no notes, no release, no items, a tour open when the
// notes are due), the on-demand choice of release and the web fallback, the window's heights, title and the
// Return key, the rows' symbol fallback, the notes this build ships (linking to the changelog at the build's web
// address), the alert when nothing opens the changes' address, and the updater that never checks: its one log
// line, its alert in the program's own look, and the settings row that says so. The installed program's window
// and its sockets are
// the desktop test's.
#include "tour/UpdatesRow.h"
#include "tour/Updater.h"
#include "tour/WhatsNew.h"
#include "tour/WhatsNewRow.h"
#include "tour/WhatsNewView.h"

#include "TourTestSupport.h"
#include "platform/Paths.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "theme/ApplicationLook.h"
#include "theme/BrandImages.h"
#include "theme/Icons.h"
#include "theme/PrimaryButton.h"
#include "theme/QuietButton.h"
#include "theme/SecondaryButton.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Settings key under which WhatsNew records the version whose notes were last due; the tests read
// and preset it through the fixture's `defaults`.
const QString kKey = QStringLiteral("whatsNew.lastSeenVersion");

// Uses `defaults`, `scheduler`, `coordinator` and `advance` from TourFixture, so the delay after
// start-up runs in virtual time rather than wall time.
class WhatsNewTest : public TourFixture
{
protected:
    // Writes a notes file whose releases are `releases` (JSON text) and returns its path.
    QString notes(const QString &releases)
    {
        // Every call writes the same name in `dir`, so each call replaces the notes of the one
        // before; Truncate keeps a shorter file from keeping the old tail.
        const QString path = dir.filePath(QStringLiteral("WhatsNew.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The QFile closes when it goes out of scope at the return, so the whole text is on disk
        // before the caller hands the path to WhatsNew.
        file.write(QStringLiteral(R"({"changelogURL": "https://x/changelog/", "releases": [%1]})").arg(releases).toUtf8());
        return path;
    }

    // Builds one release with `items` fixed items titled T0, T1 and so on, without date or symbol;
    // the summary "S <version>" lets a test tell which release a window shows.
    static QString release(const QString &version, bool released, int items)
    {
        QStringList list;
        for (int i = 0; i < items; ++i)
            list << QStringLiteral(R"({"kind": "fixed", "title": "T%1", "body": "B"})").arg(i);
        return QStringLiteral(R"({"version": "%1", "summary": "S %1", "released": %2, "items": [%3]})")
            .arg(version, released ? QStringLiteral("true") : QStringLiteral("false"), list.join(QLatin1Char(',')));
    }

    // Replaces `openUrl` so addresses are recorded in `opened` instead of reaching a browser; the
    // test of the failing browser builds its WhatsNew directly to keep the real opener.
    std::unique_ptr<WhatsNew> make(std::optional<QString> version, const QString &path)
    {
        auto whatsNew = std::make_unique<WhatsNew>(defaults.defaults(), scheduler, coordinator, version, path);
        whatsNew->openUrl = [this](const QUrl &url) { opened.append(url); };
        return whatsNew;
    }

    // Removed with the fixture; it holds the notes files and the never-written none.json that
    // stands for a missing file.
    QTemporaryDir dir;
    QList<QUrl> opened;
};

} // namespace

TEST_F(WhatsNewTest, CheckAfterStartUp)
{
    struct Case
    {
        const char *what;
        std::optional<QString> version;
        std::optional<QString> stored;
        bool firstInstall;
        QString releases; // empty: no notes file
        // What the busy callback given to showAfterUpdateIfNeeded returns, as when a tour is open.
        bool busy;
        // Whether a window exists 1.3 s after the check.
        bool window;
        // The key after the check; nullopt means it is still absent.
        std::optional<QString> storedAfter;
    };
    const QString good = release(QStringLiteral("1.2"), true, 2);
    // "older stored" shows notes because 1.9 orders before 1.10 by number, not by text. "newer
    // stored" keeps 1.10 rather than lowering it. "no release" fails because 1.2.0 is no exact
    // match for 1.2. A tour open leaves 0.9, so the notes can come at a later start.
    const Case cases[] = {
        {"no version", std::nullopt, std::nullopt, false, good, false, false, std::nullopt},
        {"first install", QStringLiteral("1.2"), std::nullopt, true, good, false, false, QStringLiteral("1.2")},
        {"absent otherwise", QStringLiteral("1.2"), std::nullopt, false, good, false, true, QStringLiteral("1.2")},
        {"older stored", QStringLiteral("1.10"), QStringLiteral("1.9"), false, release(QStringLiteral("1.10"), true, 1),
            false, true, QStringLiteral("1.10")},
        {"equal stored", QStringLiteral("1.2"), QStringLiteral("1.2"), false, good, false, false, QStringLiteral("1.2")},
        {"newer stored", QStringLiteral("1.9"), QStringLiteral("1.10"), false, release(QStringLiteral("1.9"), true, 1),
            false, false, QStringLiteral("1.10")},
        {"no notes", QStringLiteral("1.2"), QStringLiteral("0.9"), false, QString(), false, false, QStringLiteral("1.2")},
        {"no release", QStringLiteral("1.2"), QStringLiteral("0.9"), false, release(QStringLiteral("1.2.0"), true, 1),
            false, false, QStringLiteral("1.2")},
        {"no items", QStringLiteral("1.2"), QStringLiteral("0.9"), false, release(QStringLiteral("1.2"), true, 0), false,
            false, QStringLiteral("1.2")},
        {"a tour open", QStringLiteral("1.2"), QStringLiteral("0.9"), false, good, true, false, QStringLiteral("0.9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The defaults outlive each case, so the key is cleared before a case presets its own
        // stored value.
        defaults.defaults().remove(kKey);
        if (c.stored)
            defaults.defaults().setValue(kKey, *c.stored);
        // A missing file and a file with no matching release are different cases: none.json is
        // never written.
        const QString path = c.releases.isEmpty() ? dir.filePath(QStringLiteral("none.json")) : notes(c.releases);
        auto whatsNew = make(c.version, path);
        whatsNew->showAfterUpdateIfNeeded(c.firstInstall, [&c] { return c.busy; });
        // 1.1 s plus 0.2 s brackets the 1.2 s delay: no window just before it, the expected
        // outcome just after it.
        advance(1.1);
        EXPECT_EQ(whatsNew->window(), nullptr) << "nothing before 1.2 s";
        advance(0.2);
        EXPECT_EQ(whatsNew->window() != nullptr, c.window);
        EXPECT_EQ(defaults.defaults().stringValue(kKey), c.storedAfter);
        if (whatsNew->window())
            whatsNew->window()->close();
        // Runs the deletions that closing posted, so this case's window is gone before the next
        // case's WhatsNew is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WhatsNewTest, OnDemandPicksARelease)
{
    struct Case
    {
        const char *what;
        std::optional<QString> version;
        QString releases;
        const char *summary; // of the release shown; null: no window
    };
    // On demand the choice differs from the start-up check. Version 2 is shown even with no items.
    // Version 9 has no release, so the first released one (2) is chosen. With no version, the
    // first release is chosen even if unreleased. An empty releases array gives no window.
    const Case cases[] = {
        {"the running version", QStringLiteral("2"),
            release(QStringLiteral("1"), true, 1) + QLatin1Char(',') + release(QStringLiteral("2"), false, 0), "S 2"},
        {"the first released", QStringLiteral("9"),
            release(QStringLiteral("1"), false, 1) + QLatin1Char(',') + release(QStringLiteral("2"), true, 1), "S 2"},
        {"the first", std::nullopt,
            release(QStringLiteral("1"), false, 1) + QLatin1Char(',') + release(QStringLiteral("2"), false, 1), "S 1"},
        {"no releases", QStringLiteral("1"), QString(), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto whatsNew = make(c.version, notes(c.releases));
        whatsNew->show();
        if (!c.summary) {
            EXPECT_EQ(whatsNew->window(), nullptr);
            continue;
        }
        ASSERT_NE(whatsNew->window(), nullptr);
        bool found = false;
        for (const TextLabel *label : whatsNew->window()->findChildren<TextLabel *>())
            found = found || label->text() == QLatin1String(c.summary);
        EXPECT_TRUE(found);
        whatsNew->window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Every case above had a notes file, so none of them fell back to the web.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(defaults.defaults().hasValue(kKey)) << "the on-demand path never touches the key";

    // With the notes file missing, show opens the changelog at the built web address instead of a
    // window.
    auto without = make(QStringLiteral("1"), dir.filePath(QStringLiteral("none.json")));
    without->show();
    EXPECT_EQ(without->window(), nullptr);
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://%1/changelog/").arg(WhatsNew::builtWebAddress()))});
}

TEST_F(WhatsNewTest, WindowSizesTitleAndReturn)
{
    // 0 and 1 items share the 400 floor and 6 or more hit the 660 cap. Between 2 and 5 items the
    // height grows by 66 per item: 446 + 3 × 66 = 644.
    for (const auto &[items, height] : {std::pair {0, 400}, {1, 400}, {2, 446}, {5, 644}, {6, 660}, {20, 660}})
        EXPECT_EQ(WhatsNew::windowHeight(items), height) << items;

    auto whatsNew = make(QStringLiteral("1"), notes(release(QStringLiteral("1"), true, 2)));
    whatsNew->show();
    QWidget *window = whatsNew->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("What’s New in Zinnet"));
    // 446 is windowHeight(2), matching the two items in this file.
    EXPECT_EQ(window->size(), QSize(520, 446));
    // A second show reuses the open window rather than making another.
    whatsNew->show();
    EXPECT_EQ(whatsNew->window(), window) << "one window at a time";
    auto *view = window->findChild<WhatsNewView *>();
    ASSERT_NE(view, nullptr);
    // The tooltip names the built web address, while the click opens the notes file's changelogURL
    // with the "#v" fragment of the running version.
    EXPECT_EQ(view->seeAllButton()->toolTip(),
        QStringLiteral("Open %1/changelog in your browser").arg(WhatsNew::builtWebAddress()));
    view->seeAllButton()->click();
    EXPECT_EQ(opened, QList<QUrl> {QUrl(QStringLiteral("https://x/changelog/#v1"))});
    EXPECT_TRUE(window->isVisible()) << "See All Changes leaves the window open";
    // Return is sent to the view, not the window, so the view's own handling closes the window.
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(whatsNew->window(), nullptr) << "Return closes it";

    using Item = WhatsNewNotes::Item;
    // An unknown symbol falls back to its kind's default: Improved gives arrow.up.circle, Fixed
    // gives checkmark.seal, New gives sparkles. A known symbol such as gift is kept.
    EXPECT_EQ(WhatsNewRow::symbolFor(Item {WhatsNewNotes::Kind::Improved, {}, {}, QStringLiteral("no.such.symbol")}),
        QStringLiteral("arrow.up.circle"));
    EXPECT_EQ(WhatsNewRow::symbolFor(Item {WhatsNewNotes::Kind::Fixed, {}, {}, std::nullopt}), QStringLiteral("checkmark.seal"));
    EXPECT_EQ(WhatsNewRow::symbolFor(Item {WhatsNewNotes::Kind::New, {}, {}, std::nullopt}), QStringLiteral("sparkles"));
    EXPECT_EQ(WhatsNewRow::symbolFor(Item {WhatsNewNotes::Kind::New, {}, {}, QStringLiteral("gift")}), QStringLiteral("gift"));
    for (const char *name : {"arrow.up.circle", "checkmark.seal", "arrow.up.right", "sparkles"})
        EXPECT_TRUE(Icons::exists(QLatin1String(name))) << name;
}

TEST(ShippedNotes, DecodeAndHoldThisVersion)
{
    // Reads the resource this build installs, not a test file, so a release without notes for
    // ZINNET_VERSION fails here.
    const std::optional<WhatsNewNotes> notes = WhatsNewNotes::load(Paths::resource(QStringLiteral("WhatsNew.json")));
    ASSERT_TRUE(notes.has_value());
    const std::optional<WhatsNewNotes::Release> release = notes->release(QStringLiteral(ZINNET_VERSION));
    ASSERT_TRUE(release.has_value()) << "notes for " << ZINNET_VERSION;
    EXPECT_GE(release->items.size(), 1);
    for (const WhatsNewNotes::Release &r : notes->releases)
        for (const WhatsNewNotes::Item &item : r.items) {
            // Items without a symbol are skipped; their rows use the kind's fallback.
            if (item.symbol) {
                EXPECT_TRUE(Icons::exists(*item.symbol)) << item.symbol->toStdString();
            }
        }
}

TEST_F(WhatsNewTest, ShippedNotesLinkToTheChangelogAtTheBuildsWebAddress)
{
    // Built with -DZINNET_WEB_ADDRESS=example.org, See All Changes opens https://example.org/changelog/.
    auto whatsNew = make(QStringLiteral(ZINNET_VERSION), Paths::resource(QStringLiteral("WhatsNew.json")));
    whatsNew->show();
    ASSERT_NE(whatsNew->window(), nullptr);
    auto *view = whatsNew->window()->findChild<WhatsNewView *>();
    ASSERT_NE(view, nullptr);
    view->seeAllButton()->click();
    const QString changelog = QStringLiteral("https://%1/changelog/").arg(WhatsNew::builtWebAddress());
    // The fragment comes from the shipped notes' changelog address, so it matches only if the
    // resource and the build agree on the web address.
    EXPECT_EQ(opened, QList<QUrl> {QUrl(changelog + QStringLiteral("#v") + QStringLiteral(ZINNET_VERSION))});
    EXPECT_EQ(view->seeAllButton()->toolTip(),
        QStringLiteral("Open %1/changelog in your browser").arg(WhatsNew::builtWebAddress()));
}

TEST_F(WhatsNewTest, UpdaterExplainsAndTheRowTellsTheTruth)
{
    Updater updater;
    QStringList alerts;
    // Collects the title and then the text in place of a modal box, so the click below returns at
    // once.
    updater.showAlert = [&](const QString &title, const QString &text) { alerts << title << text; };
    {
        // Scoped so only the lines written by start are counted.
        LogCapture log;
        updater.start();
        EXPECT_EQ(log.count(QStringLiteral("zinnet[updates] info: Updates off: this build has no update framework")), 1);
    }
    EXPECT_FALSE(updater.isAvailable());

    UpdatesRow row(updater);
    // Check Now stays enabled while the toggle is disabled, so the button still reaches the
    // explanation.
    EXPECT_TRUE(row.checkNowButton()->isEnabled());
    EXPECT_FALSE(row.toggle()->isEnabled());
    EXPECT_FALSE(row.toggle()->isChecked()) << "no promise of checks that never happen";
    EXPECT_EQ(row.toggle()->accessibleName(), QStringLiteral("Check for updates automatically"));
    EXPECT_EQ(UpdatesRow::subtitleText(),
        QStringLiteral("Zinnet doesn't check for updates in this build. Nothing about you is sent."));
    row.checkNowButton()->click();
    EXPECT_EQ(alerts, (QStringList {QStringLiteral("Updates aren't available in this build"),
                          QStringLiteral("Zinnet doesn't update itself here. Newer versions come the way this one came: "
                                         "from your package manager or a new build.")}));
}

namespace {

// Runs `open`, which shows a modal message box, hands the box to `inspect` while it shows and closes it.
void whileAlertShows(const std::function<void()> &open, const std::function<void(QMessageBox &)> &inspect)
{
    bool seen = false;
    QTimer poll;
    // A modal box runs its own event loop inside `open`, which keeps this timer firing while the
    // box waits for an answer.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before `inspect` so a box still showing is not inspected twice.
            poll.stop();
            seen = true;
            inspect(*box);
            // Ends the box's modal loop, so `open` can return.
            box->done(0);
        }
    });
    poll.start(10);
    open();
    // If no box became the active modal widget, `seen` stays false and the test fails.
    EXPECT_TRUE(seen) << "no alert showed";
}

} // namespace

// "Check for Updates…" explains in the program's own look: its icon in place of a warning sign, its name as the
// window's title (the message is too long for a title bar), the message in the text and a plain OK.
TEST_F(WhatsNewTest, TheUpdatesAlertIsTheProgramsOwn)
{
    // As the program does when it starts.
    QApplication::setWindowIcon(BrandImages::appIcon());
    // Installed before the Updater is made, so its alert takes the program's look as it does at
    // start.
    ApplicationLook::install();
    Updater updater;
    whileAlertShows([&] { updater.checkForUpdates(); }, [](QMessageBox &box) {
        EXPECT_EQ(box.windowTitle(), QGuiApplication::applicationDisplayName());
        EXPECT_EQ(box.text(), Updater::alertTitle());
        EXPECT_EQ(box.informativeText(), Updater::alertText());
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon) << "no warning sign";
        EXPECT_FALSE(box.iconPixmap().isNull()) << "the program's icon";
        const QList<QAbstractButton *> buttons = box.buttons();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(box.standardButton(buttons.first()), QMessageBox::Ok);
        EXPECT_TRUE(buttons.first()->icon().isNull()) << "no icon on OK";
    });
    // Cleared so later tests in this process don't inherit the program's icon.
    QApplication::setWindowIcon(QIcon());
}

// With no application to open web addresses (no xdg-open or browser on PATH), "See All Changes" says so in an
// alert that names the address, and the window stays.
TEST_F(WhatsNewTest, SeeAllChangesSaysWhenNothingOpensTheAddress)
{
    // An empty temporary directory as PATH, with BROWSER empty, leaves nothing to run for a web
    // address.
    QTemporaryDir bin;
    ScopedEnv path("PATH", QFile::encodeName(bin.path()));
    ScopedEnv browser("BROWSER", "");
    // Built directly rather than with `make`, so the real `openUrl` runs and its failure produces
    // the alert.
    auto whatsNew = std::make_unique<WhatsNew>(defaults.defaults(), scheduler, coordinator, QStringLiteral("1"),
        notes(release(QStringLiteral("1"), true, 1)));
    whatsNew->show();
    auto *view = whatsNew->window()->findChild<WhatsNewView *>();
    ASSERT_NE(view, nullptr);
    whileAlertShows([&] { view->seeAllButton()->click(); }, [](QMessageBox &box) {
        EXPECT_EQ(box.text(), QStringLiteral("Zinnet couldn't open the list of changes."));
        EXPECT_TRUE(box.informativeText().contains(QStringLiteral("https://x/changelog/#v1"))) << qPrintable(box.informativeText());
        EXPECT_TRUE(box.informativeText().contains(QStringLiteral("No application on this desktop opens web addresses")));
    });
    // The alert returns to a window that is still visible.
    EXPECT_TRUE(whatsNew->window()->isVisible());
}

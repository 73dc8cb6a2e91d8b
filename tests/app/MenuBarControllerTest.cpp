// The tray menu read as a desktop reads it (titles, order, check marks, visibility) after settings changes, in
// both forms of the header and volume rows; the actions and what they write; the sound previews in virtual
// time; the status line, the tooltips and the icon's states (dimmed, count, recording, Halloween, flash); the
// today line; Launch at Login following the autostart file; nothing happening once the application is gone.
// The exported D-Bus menu and the embedded tray are covered on the test desktop (TrayDesktopTest).
#include "app/MenuBarActions.h"
#include "app/MenuBarController.h"
#include "app/MenuHeaderView.h"
#include "app/MenuVolumeView.h"
#include "app/TrayMenuStyle.h"
#include "base/Scheduler.h"
#include "feedback/CustomAudio.h"
#include "feedback/CustomSounds.h"
#include "feedback/ProfileCatalog.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "platform/Autostart.h"
#include "stats/StatsFormat.h"
#include "support/TempDefaults.h"
#include "theme/Seasonal.h"
#include "theme/SwitchToggle.h"
#include "TrayTestSupport.h"

#include <QFile>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace TrayMenuReader;

namespace {

// Tests the tray menu controller through the menu a desktop would read: tests build the controller
// over temporary defaults, a custom-sound folder in a temporary directory, a virtual scheduler and
// fake menu actions, then change settings, trigger items, move the slider or advance virtual time.
// They read back titles, check marks, tooltips and the icon look. Settings write into the
// temporary defaults, so tests check both the Settings getters and the raw stored values. The
// controller is built only by make(), so a test can change settings before it exists or rebuild it
// with the other row form. SetUp deletes the autostart file so Launch at Login starts unchecked.
class MenuBarControllerTest : public ::testing::Test
{
protected:
    // Runs before every test, so an autostart entry left by an earlier test or run cannot check
    // Launch at Login.
    void SetUp() override { QFile::remove(Autostart::filePath()); }

    // Replaces any earlier controller. Widgets embeds the header and volume rows as widgets;
    // PlainItems stands in ordinary actions for them.
    void make(MenuBarController::Rows rows = MenuBarController::Rows::Widgets)
    {
        controller = std::make_unique<MenuBarController>(settings, login, sounds, actions.get(), scheduler, rows);
    }
    QMenu &menu() { return *controller->menu(); }
    QAction *item(const QString &title)
    {
        // The search reaches into submenus too: item("Blitz") finds a sound inside the Sound
        // submenu.
        QAction *found = find(controller->menu(), title);
        // A missing title is recorded as a failure that names it, and the null pointer is still
        // returned to the caller.
        EXPECT_NE(found, nullptr) << title.toStdString();
        return found;
    }
    QMenu &soundMenu() { return *item(QStringLiteral("Sound"))->menu(); }
    void importPress()
    {
        // 4800 samples at 0.5 make a short press sound. The ASSERT only leaves this helper, not
        // the calling test.
        ASSERT_TRUE(
            CustomAudio::write(std::vector<float>(4800, 0.5f), soundsDir.filePath(QStringLiteral("press.wav"))));
        // The reload lets CustomSounds see the new file, and the refresh rebuilds the menu so the
        // Custom item appears.
        sounds.reload();
        controller->refresh();
    }

    TempDefaults temp;
    // Settings reads and writes through the temporary defaults, which readRaw later inspects in
    // their stored form.
    Settings settings {temp.defaults()};
    // The executable path matches the Exec line written by hand in the autostart test.
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    QTemporaryDir soundsDir;
    CustomSounds sounds {soundsDir.path()};
    VirtualScheduler scheduler;
    // Shares settings, login and scheduler with the controller. It is held by pointer so a test
    // can destroy it while the controller lives on.
    std::unique_ptr<FakeMenuActions> actions = std::make_unique<FakeMenuActions>(settings, login, scheduler);
    // Declared last, so it is destroyed first, before every object it was built from.
    std::unique_ptr<MenuBarController> controller;
};

} // namespace

TEST_F(MenuBarControllerTest, ShowsItsItemsInOrderWithTheRowsAsWidgets)
{
    make();
    EXPECT_EQ(controller->rows(), MenuBarController::Rows::Widgets);
    // "[header]" and "[volume]" stand for the widget rows, "-" for separators.
    EXPECT_EQ(titles(&menu()),
        QStringList({"[header]", "-", "Sound", "[volume]", "-", "Release Sounds", "Scroll Ticks", "Click Ripples",
            "Launch at Login", "-", "Settings…", "About Zinnet", "-", "Quit Zinnet"}));
    EXPECT_EQ(item(QStringLiteral("Settings…"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(item(QStringLiteral("Quit Zinnet"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Every titled item carries a symbol; separators and widget rows are left out.
    for (const QString title : {"Sound", "Release Sounds", "Scroll Ticks", "Click Ripples", "Launch at Login",
             "Settings…", "About Zinnet", "Quit Zinnet"})
        EXPECT_FALSE(item(title)->icon().isNull()) << title.toStdString();
}

TEST_F(MenuBarControllerTest, PlainRowsStandInForTheWidgetsWithTheSameFunction)
{
    make(MenuBarController::Rows::PlainItems);
    // In this form the header's text carries the status line and the volume becomes a submenu
    // titled with the percentage.
    EXPECT_EQ(titles(&menu()),
        QStringList({"Zinnet: Crisp · 70%", "-", "Sound", "Volume: 70%", "-", "Release Sounds", "Scroll Ticks",
            "Click Ripples", "Launch at Login", "-", "Settings…", "About Zinnet", "-", "Quit Zinnet"}));
    QAction *header = item(QStringLiteral("Zinnet: Crisp · 70%"));
    EXPECT_TRUE(header->isCheckable() && header->isChecked());
    // Triggering the checkable header is the plain form of the on/off switch.
    header->trigger();
    EXPECT_FALSE(settings.isEnabled());
    // Booleans are stored as the text "false", not as a number.
    EXPECT_EQ(temp.readRaw(QStringLiteral("enabled")).toString(), QStringLiteral("false"));
    EXPECT_EQ(header->text(), QStringLiteral("Zinnet: Paused"));
    EXPECT_FALSE(header->isChecked());

    QMenu &levels = *item(QStringLiteral("Volume: 70%"))->menu();
    // Eleven levels, 0 % to 100 % in steps of ten; the one matching the stored volume is checked.
    EXPECT_EQ(
        titles(&levels), QStringList({"0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"}));
    EXPECT_TRUE(find(&levels, QStringLiteral("70%"))->isChecked());
    // Clicks are turned back on because previews play only while they are on.
    settings.setEnabled(true);
    find(&levels, QStringLiteral("40%"))->trigger();
    EXPECT_DOUBLE_EQ(settings.volume(), 0.4);
    EXPECT_EQ(temp.readRaw(QStringLiteral("volume")).toDouble(), 0.4);
    EXPECT_TRUE(find(&levels, QStringLiteral("40%"))->isChecked());
    EXPECT_FALSE(find(&levels, QStringLiteral("70%"))->isChecked());
    EXPECT_NE(find(&menu(), QStringLiteral("Volume: 40%")), nullptr);
    // At 0.24 s nothing has played; the extra 0.02 s crosses the 0.25 s delay, so exactly one
    // preview follows.
    scheduler.advance(0.24);
    EXPECT_TRUE(actions->previews.empty());
    scheduler.advance(0.02);
    EXPECT_EQ(actions->previews.size(), 1u) << "one preview a quarter second after the choice";
    // Only exact level matches are checked, so 0.73 leaves all eleven unchecked.
    settings.setVolume(0.73);
    controller->refresh();
    for (QAction *level : levels.actions())
        EXPECT_FALSE(level->isChecked()) << "73 % is none of the levels";
}

TEST_F(MenuBarControllerTest, LaterPartsPlugInAtTheirPlaces)
{
    make();
    // A missing input permission adds the "Allow input access…" item just under the today line.
    controller->setPermissionMissing(true);
    controller->setToday(12, 0);
    auto *pet = new QAction(QStringLiteral("Nibbo on Desktop"), controller->menu());
    // The pet item is placed before Launch at Login and gets its symbol drawn like the other
    // items.
    controller->setPetItem(pet, QStringLiteral("face.smiling"));
    EXPECT_FALSE(pet->icon().isNull()) << "the pet's symbol is painted like its neighbours'";
    int recorded = 0;
    // Setting these callbacks makes their items appear at the next refresh: Record Screen and
    // Recordings in their own section, the tour, news and update items above About.
    controller->onRecordScreen = [&] { ++recorded; };
    controller->onShowRecordings = [] {};
    controller->onShowWelcomeTour = [] {};
    controller->onShowWhatsNew = [] {};
    controller->onCheckForUpdates = [] {};
    controller->refresh();
    EXPECT_EQ(titles(&menu()),
        QStringList({"[header]", "Today: 12 clicks", "Allow input access…", "-", "Sound", "[volume]", "-",
            "Release Sounds", "Scroll Ticks", "Click Ripples", "Nibbo on Desktop", "Launch at Login", "-",
            "Record Screen…", "Recordings…", "-", "Settings…", "Welcome Tour…", "What’s New…", "Check for Updates…",
            "About Zinnet", "-", "Quit Zinnet"}));
    // Even with no updates to check, the item stays enabled.
    EXPECT_TRUE(item(QStringLiteral("Check for Updates…"))->isEnabled()) << "updates never exist here: it explains";
    item(QStringLiteral("Record Screen…"))->trigger();
    EXPECT_EQ(recorded, 1);
    // Quit goes through the program's own quitting rules (a recording is finished first), on the next turn.
    int quits = 0;
    // The quit callback is not called while the item triggers; it waits for the next event-loop
    // turn, hence the processEvents below.
    controller->onQuit = [&] { ++quits; };
    item(QStringLiteral("Quit Zinnet"))->trigger();
    EXPECT_EQ(quits, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);

    item(QStringLiteral("Allow input access…"))->trigger();
    // The fake actions count each request for the permission help.
    EXPECT_EQ(actions->permissionHelpShown, 1);
    controller->setPermissionMissing(false);
    // Clearing the flag removes the item at once, with no refresh.
    EXPECT_EQ(find(&menu(), QStringLiteral("Allow input access…")), nullptr);
}

TEST_F(MenuBarControllerTest, TogglesWriteTheirSettings)
{
    make();
    // Each row pairs an item title with its stored key and a pointer to the matching Settings
    // getter.
    const struct
    {
        const char *title;
        const char *key;
        bool (Settings::*read)() const;
    } toggles[] = {
        {"Release Sounds", "releaseSounds", &Settings::releaseSoundsEnabled},
        {"Scroll Ticks", "scrollTicks", &Settings::scrollTicksEnabled},
        {"Click Ripples", "ripples", &Settings::ripplesEnabled},
    };
    for (const auto &t : toggles) {
        SCOPED_TRACE(t.title);
        QAction *toggle = item(QString::fromUtf8(t.title));
        // All three toggles are on by default.
        EXPECT_TRUE(toggle->isChecked());
        toggle->trigger();
        // Calls the getter through the member pointer.
        EXPECT_FALSE((settings.*t.read)());
        EXPECT_EQ(temp.readRaw(QString::fromLatin1(t.key)).toString(), QStringLiteral("false"));
        EXPECT_FALSE(toggle->isChecked());
    }
    // A change made elsewhere (the settings window) shows at the next refresh, as the application does.
    settings.setScrollTicksEnabled(true);
    // The controller does not watch Settings; the menu catches up only at the refresh.
    controller->refresh();
    EXPECT_TRUE(item(QStringLiteral("Scroll Ticks"))->isChecked());
}

TEST_F(MenuBarControllerTest, SoundSubmenuListsEveryFamilyAndProfile)
{
    make();
    // Hidden items are skipped, which leaves out the Custom item until a custom press sound
    // exists.
    const QList<QAction *> shown = visibleItems(&soundMenu());
    const auto &families = ProfileCatalog::families();
    ASSERT_GE(families.size(), 2u);
    int index = 0;
    int profiles = 0;
    for (std::size_t f = 0; f < families.size(); ++f) {
        // Families after the first are preceded by a separator; each starts with a disabled header
        // in capitals, then its profiles.
        if (f > 0) {
            EXPECT_TRUE(shown.at(index++)->isSeparator());
        }
        QAction *header = shown.at(index++);
        EXPECT_EQ(header->text(), families[f].title.toUpper());
        EXPECT_FALSE(header->isEnabled());
        for (const SoundProfile::ID id : families[f].profiles) {
            QAction *sound = shown.at(index++);
            const SoundProfile &profile = SoundProfile::profile(id);
            EXPECT_EQ(sound->text(), profile.name);
            // Each sound's data holds the profile's id text, and its tooltip holds the blurb.
            EXPECT_EQ(sound->data().toString(), SoundProfile::idText(id));
            EXPECT_EQ(sound->toolTip(), profile.blurb);
            EXPECT_FALSE(sound->icon().isNull()) << "swatch";
            // Crisp is the default choice, so only it is checked.
            EXPECT_EQ(sound->isChecked(), id == SoundProfile::ID::Crisp);
            ++profiles;
        }
    }
    EXPECT_EQ(index, shown.size()) << "no custom item without a custom press sound";
    // The catalogue holds 37 profiles in all.
    EXPECT_EQ(profiles, 37);

    importPress();
    const QStringList withCustom = titles(&soundMenu());
    // With a press sound imported, a separator and Custom close the list.
    EXPECT_EQ(withCustom.mid(withCustom.size() - 2), QStringList({"-", "Custom"}));
    EXPECT_EQ(item(QStringLiteral("Custom"))->toolTip(), QStringLiteral("Your own sounds, from Customize."));
}

TEST_F(MenuBarControllerTest, ChoosingASoundWritesItAndPreviewsOnlyWhileOn)
{
    make();
    item(QStringLiteral("Blitz"))->trigger();
    EXPECT_EQ(temp.readRaw(QStringLiteral("profile")).toString(), QStringLiteral("blitz"));
    EXPECT_TRUE(item(QStringLiteral("Blitz"))->isChecked());
    EXPECT_FALSE(item(QStringLiteral("Crisp"))->isChecked());
    // A sound chosen from the menu previews at once, without waiting like the volume does.
    EXPECT_EQ(actions->previews.size(), 1u);
    EXPECT_EQ(controller->statusLine(), QStringLiteral("Blitz · 70%"));

    settings.setEnabled(false);
    item(QStringLiteral("Crisp"))->trigger();
    EXPECT_EQ(temp.readRaw(QStringLiteral("profile")).toString(), QStringLiteral("crisp"));
    EXPECT_TRUE(item(QStringLiteral("Crisp"))->isChecked());
    EXPECT_EQ(actions->previews.size(), 1u) << "no preview while the clicks are off";

    // The custom sound stays chosen while its file is gone: no item is checked then.
    settings.setSound(SoundChoice::custom());
    // With no custom file the Custom item is hidden, so the chosen custom sound matches no visible
    // item.
    controller->refresh();
    for (QAction *sound : visibleItems(&soundMenu()))
        EXPECT_FALSE(sound->isChecked()) << sound->text().toStdString();
    importPress();
    // Once the file exists the Custom item shows and is checked.
    EXPECT_TRUE(item(QStringLiteral("Custom"))->isChecked());
}

TEST_F(MenuBarControllerTest, StatusLineAndToolTip)
{
    make();
    const struct
    {
        bool on;
        bool permissionMissing;
        double volume;
        const char *status;
        const char *tip;
    } cases[] = {
        {true, false, 0.7, "Crisp · 70%", "Zinnet: On · Crisp"},
        {false, false, 0.7, "Paused", "Zinnet: Paused · Crisp"},
        {true, false, 0.999, "Crisp · 100%", "Zinnet: On · Crisp"},
        {true, false, 0.005, "Crisp · 1%", "Zinnet: On · Crisp"},
        {true, false, 0.004, "Crisp · 0%", "Zinnet: On · Crisp"},
        {true, false, 0.125, "Crisp · 13%", "Zinnet: On · Crisp"},
        {true, true, 0.7, "Needs input access", "Zinnet: needs input access"},
        {false, true, 0.7, "Needs input access", "Zinnet: needs input access"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        settings.setEnabled(c.on);
        settings.setVolume(c.volume);
        controller->setPermissionMissing(c.permissionMissing);
        EXPECT_EQ(controller->statusLine(), QString::fromUtf8(c.status));
        // The header widget shows the same status line as the controller.
        EXPECT_EQ(controller->header()->status(), QString::fromUtf8(c.status));
        EXPECT_EQ(controller->header()->attention(), c.permissionMissing);
        EXPECT_EQ(controller->header()->isOn(), c.on);
        EXPECT_EQ(controller->trayIcon()->toolTip(), QString::fromUtf8(c.tip));
        // The icon is dimmed when the clicks are off or the permission is missing.
        EXPECT_EQ(controller->iconLook().dimmed, !c.on || c.permissionMissing);
    }
    settings.setEnabled(true);
    controller->setPermissionMissing(false);
    importPress();
    settings.setSound(SoundChoice::custom());
    controller->refresh();
    EXPECT_EQ(controller->trayIcon()->toolTip(), QStringLiteral("Zinnet: On · Custom"));
    // A custom choice is named "Custom" in both the tooltip and the status line.
    EXPECT_EQ(controller->statusLine(), QStringLiteral("Custom · 70%"));
}

TEST_F(MenuBarControllerTest, HeaderSwitchTurnsTheClicksOffAndOn)
{
    make();
    MenuHeaderView &header = *controller->header();
    // Clicking the header's switch writes the setting and dims the header icon to kOffOpacity as
    // well as the tray icon.
    header.toggle()->click();
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_EQ(temp.readRaw(QStringLiteral("enabled")).toString(), QStringLiteral("false"));
    EXPECT_EQ(header.status(), QStringLiteral("Paused"));
    EXPECT_DOUBLE_EQ(header.iconOpacity(), MenuHeaderView::kOffOpacity);
    EXPECT_TRUE(controller->iconLook().dimmed);
    header.toggle()->click();
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_DOUBLE_EQ(header.iconOpacity(), 1.0);
}

TEST_F(MenuBarControllerTest, VolumeSliderWritesEveryMovementAndPreviewsOnceItRests)
{
    make();
    // Slider values run in thousandths of the volume: 650 is 0.65, shown as 65 %.
    QSlider &slider = *controller->volumeRow()->slider();
    const double start = scheduler.now();
    // A drag without pauses: 0.1 s between movements.
    for (const int value : {650, 600, 550, 500}) {
        // Movements at 0, 0.1, 0.2 and 0.3 s, each written and shown at once.
        slider.setValue(value);
        EXPECT_DOUBLE_EQ(temp.readRaw(QStringLiteral("volume")).toDouble(), value / 1000.0);
        EXPECT_EQ(controller->statusLine(), QStringLiteral("Crisp · %1%").arg(value / 10));
        scheduler.advance(0.1);
    }
    EXPECT_TRUE(actions->previews.empty()) << "nothing plays while the slider moves";
    // Time reaches 0.6 s, past the last movement at 0.3 s plus 0.25 s, so one preview is due, at
    // 0.55 s.
    scheduler.advance(0.2);
    ASSERT_EQ(actions->previews.size(), 1u);
    EXPECT_NEAR(actions->previews[0] - start, 0.3 + 0.25, 1e-9) << "0.25 s after the last movement";

    // A pause longer than 0.25 s in the middle of a drag plays at that point too.
    slider.setValue(450);
    // 450 at 0.6 s previews at 0.85 s; 400 at 0.9 s previews at 1.15 s, making three.
    scheduler.advance(0.3);
    slider.setValue(400);
    scheduler.advance(0.3);
    EXPECT_EQ(actions->previews.size(), 3u);

    settings.setEnabled(false);
    slider.setValue(300);
    scheduler.advance(1);
    EXPECT_EQ(actions->previews.size(), 3u) << "no preview while the clicks are off";
    // While the clicks are off the volume is still written, but nothing plays.
    EXPECT_DOUBLE_EQ(settings.volume(), 0.3);

    // The slider follows the stored volume at every refresh.
    settings.setVolume(0.25);
    controller->refresh();
    // 0.25 sets the slider to 250.
    EXPECT_EQ(slider.value(), 250);
}

TEST_F(MenuBarControllerTest, TodayLineAndItsToolTip)
{
    make();
    // Where the menu draws its own items the flame stands inline; elsewhere the item's icon carries it.
    const QString flame = TrayMenuStyle::suits() ? QString(TrayMenuStyle::kInlineSymbol) + QStringLiteral(" ") : QString();
    // The today line stays hidden until setToday gives it figures.
    EXPECT_EQ(find(&menu(), QStringLiteral("Today")), nullptr) << "hidden until statistics exist";
    const struct
    {
        qint64 clicks;
        int streak;
        QString line;
        const char *tip;
    } cases[] = {
        {1, 0, QStringLiteral("Today: 1 click"), "Your click stats, kept on this computer"},
        {0, 0, QStringLiteral("Today: 0 clicks"), "Your click stats, kept on this computer"},
        {20, 1, QStringLiteral("Today: 20 clicks"), "1-day streak: 30 more clicks today keeps it going"},
        {50, 4, QStringLiteral("Today: 50 clicks  ·  ") + flame + QStringLiteral("4"), "4-day click streak"},
        {49, 4, QStringLiteral("Today: 49 clicks  ·  ") + flame + QStringLiteral("4"),
            "4-day streak: 1 more clicks today keeps it going"},
        {1234, 0, QStringLiteral("Today: ") + StatsFormat::number(1234) + QStringLiteral(" clicks"),
            "Your click stats, kept on this computer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        controller->setToday(c.clicks, c.streak);
        // The today line is the second visible item, right after the header.
        QAction *today = visibleItems(&menu()).at(1);
        EXPECT_EQ(today->text(), c.line);
        EXPECT_EQ(today->toolTip(), QString::fromUtf8(c.tip));
    }
    // Triggering the line opens the settings window on the Stats tab.
    visibleItems(&menu()).at(1)->trigger();
    EXPECT_EQ(actions->model().requestedTab(), AppModel::Tab::Stats);
    EXPECT_EQ(actions->settingsShown, 1);
}

namespace {

// Pixels of the theme's orange (the streak flame) in an image.
int orangePixels(const QImage &image)
{
    // Counts opaque pixels that are strongly red, medium green and low blue.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 230 && c.green() > 100 && c.green() < 150 && c.blue() < 100)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST_F(MenuBarControllerTest, StreakFlameIsOurOrangeSymbolInlineOrAsTheItemsIcon)
{
    // A menu drawn from D-Bus: no inline images, so the item's icon turns into the orange flame and back.
    make(MenuBarController::Rows::PlainItems);
    // Plain items can carry no inline image, so the streak number stands bare in the text while
    // the item's icon becomes the flame.
    controller->setToday(50, 4);
    QAction *today = visibleItems(&menu()).at(1);
    EXPECT_EQ(today->text(), QStringLiteral("Today: 50 clicks  ·  4"));
    EXPECT_GT(orangePixels(today->icon().pixmap(16, 16).toImage()), 10);
    // A one-day streak drops the number, and the icon turns back into the chart symbol.
    controller->setToday(50, 1);
    EXPECT_EQ(today->text(), QStringLiteral("Today: 50 clicks"));
    EXPECT_EQ(orangePixels(today->icon().pixmap(16, 16).toImage()), 0) << "the chart symbol again";

    // A menu drawn by our own style: the flame stands between the dot and the number, in the row itself.
    if (!TrayMenuStyle::suits())
        GTEST_SKIP() << "the application's style is not Fusion";
    // From here on the test runs only where the menu is drawn by the application's style.
    make(MenuBarController::Rows::Widgets);
    controller->setToday(50, 4);
    today = visibleItems(&menu()).at(1);
    // With the flame drawn inside the row, the item's icon keeps the chart.
    EXPECT_EQ(orangePixels(today->icon().pixmap(16, 16).toImage()), 0) << "the icon keeps the chart";
    menu().ensurePolished();
    // Polishing and sizing the menu first gives it real geometry, so the grab has the row's true
    // size.
    menu().adjustSize();
    const QRect row = menu().actionGeometry(today);
    const QImage withFlame = menu().grab(row).toImage();
    // When the artifacts folder is set, the grabbed row is saved there for inspection.
    if (const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS"); !folder.isEmpty())
        withFlame.save(folder + QStringLiteral("/tray-menu-streak.png"));
    const int flamePixels = orangePixels(withFlame);
    EXPECT_GT(flamePixels, 10);
    // It sits right of the text before it, not over it: nothing orange in the row's first half.
    EXPECT_EQ(orangePixels(withFlame.copy(0, 0, row.width() / 3, row.height())), 0);
    // The left third of the row has no orange, so the flame sits after the text.
    controller->setToday(50, 1);
    EXPECT_EQ(orangePixels(menu().grab(menu().actionGeometry(today)).toImage()), 0);
}

TEST_F(MenuBarControllerTest, CountInTheIconRedrawsOnlyWhenItsTextChanges)
{
    make();
    // 1234 clicks read as "1.2k"; 1299 still reads "1.2k", so the figure is cut, not rounded. The
    // icon keeps its cache key when the text stays the same.
    controller->setToday(1234, 0);
    EXPECT_FALSE(controller->shownCount()) << "the count is off by default";
    settings.setShowMenuBarCount(true);
    controller->refresh();
    EXPECT_EQ(controller->shownCount(), QStringLiteral("1.2k"));
    EXPECT_EQ(controller->iconLook().count, QStringLiteral("1.2k"));
    // The icon's cache key shows whether a new icon was drawn.
    const qint64 drawn = controller->trayIcon()->icon().cacheKey();
    controller->setToday(1299, 0);
    EXPECT_EQ(controller->trayIcon()->icon().cacheKey(), drawn) << "same text, icon untouched";
    controller->setToday(1300, 0);
    EXPECT_EQ(controller->shownCount(), QStringLiteral("1.3k"));
    EXPECT_NE(controller->trayIcon()->icon().cacheKey(), drawn);

    // The recording look owns the icon; when it ends, the count is back at once although it did not change.
    controller->setRecordingLook(QStringLiteral("0:00"));
    // A recording look replaces the icon and its tooltip ends with the elapsed text given.
    EXPECT_TRUE(controller->showingRecording());
    EXPECT_EQ(controller->iconLook().kind, TrayIconLook::Kind::Recording);
    EXPECT_EQ(
        controller->trayIcon()->toolTip(), QStringLiteral("Zinnet is recording the screen. Click to stop.\n0:00"));
    settings.setEnabled(false);
    controller->refresh();
    // Turning the clicks off does not dim the recording look.
    EXPECT_FALSE(controller->iconLook().dimmed) << "the recording look is never dimmed";
    settings.setEnabled(true);
    controller->setRecordingLook(QStringLiteral("0:01"));
    EXPECT_TRUE(controller->trayIcon()->toolTip().endsWith(QStringLiteral("0:01")));
    controller->setRecordingLook(std::nullopt);
    // Ending the recording brings the glyph back with the count restored, though the count did not
    // change meanwhile.
    EXPECT_FALSE(controller->showingRecording());
    EXPECT_EQ(controller->iconLook().kind, TrayIconLook::Kind::Glyph);
    EXPECT_EQ(controller->iconLook().count, QStringLiteral("1.3k"));
    EXPECT_EQ(controller->trayIcon()->toolTip(), QStringLiteral("Zinnet: On · Crisp"));

    settings.setShowMenuBarCount(false);
    controller->refresh();
    // shownCount is empty once the count is switched off, and the icon carries no count text.
    EXPECT_FALSE(controller->shownCount());
    EXPECT_TRUE(controller->iconLook().count.isEmpty());
}

TEST_F(MenuBarControllerTest, NoCountBeforeStatisticsExist)
{
    // The count is wanted before the controller exists, but no today figures are ever given, so
    // there is nothing to show.
    settings.setShowMenuBarCount(true);
    make();
    EXPECT_FALSE(controller->shownCount());
    controller->setRecordingLook(QStringLiteral("0:00"));
    // Ending a recording must not invent a count either.
    controller->setRecordingLook(std::nullopt);
    EXPECT_FALSE(controller->shownCount());
    EXPECT_TRUE(controller->iconLook().count.isEmpty());
}

TEST_F(MenuBarControllerTest, FlashesInterleaveAndEndPlain)
{
    make();
    // Three virtual seconds pass first, so the icon's own scheduled work is done before the flash
    // timings are measured.
    scheduler.advance(3); // past the reads of the tray's colours after the icon shows
    const double start = scheduler.now();
    std::vector<std::pair<double, bool>> seen;
    // Two flashes start 0.1 s apart.
    controller->flashIcon();
    scheduler.advance(0.1);
    controller->flashIcon();
    // Sample just after every scheduled step of both sequences.
    for (const double at : {0.0, 0.1, 0.18, 0.28, 0.36, 0.46, 0.54, 0.64}) {
        // Advances to 1 ms after each step, never by a negative amount.
        scheduler.advance(std::max(0.0, start + at + 0.001 - scheduler.now()));
        seen.emplace_back(at, controller->iconLook().highlighted);
    }
    // Each flash steps every 0.18 s, on, off, on, off: the first at 0, 0.18, 0.36 and 0.54 s, the
    // second at 0.1, 0.28, 0.46 and 0.64 s. The icon ends plain and nothing is left scheduled.
    const std::vector<std::pair<double, bool>> expected {{0.0, true}, {0.1, true}, {0.18, false}, {0.28, false},
        {0.36, true}, {0.46, true}, {0.54, false}, {0.64, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(MenuBarControllerTest, SeasonalGlyphFollowsTheLookButNotDuringARecording)
{
    make();
    Seasonal seasonal(temp.defaults(), scheduler);
    // The shared Seasonal points at a local, so it is cleared at the end before the local is
    // destroyed.
    Seasonal::setShared(&seasonal);
    seasonal.onChange = [this] { controller->redrawGlyph(); };
    // The override in defaults forces the season; update(true) applies it and calls onChange,
    // which redraws the glyph.
    temp.defaults().setValue(QStringLiteral("seasonOverride"), QStringLiteral("halloween"));
    seasonal.update(true);
    EXPECT_EQ(controller->iconLook().glyph, BrandImages::Glyph::Halloween);

    controller->setRecordingLook(QStringLiteral("0:03"));
    temp.defaults().setValue(QStringLiteral("seasonOverride"), QStringLiteral("normal"));
    seasonal.update(true);
    // During a recording the season change does not take the icon.
    EXPECT_EQ(controller->iconLook().kind, TrayIconLook::Kind::Recording) << "the glyph is left as it is";
    controller->setRecordingLook(std::nullopt);
    // When the recording ends, the glyph follows the season set meanwhile.
    EXPECT_EQ(controller->iconLook().glyph, BrandImages::Glyph::Everyday);
    Seasonal::setShared(nullptr);
}

TEST_F(MenuBarControllerTest, LaunchAtLoginFollowsTheAutostartFileWhenTheMenuOpens)
{
    make();
    QAction *launch = item(QStringLiteral("Launch at Login"));
    EXPECT_FALSE(launch->isChecked());
    // Writes the entry by hand, as a user might. Any extra lines go after the Exec line.
    const auto writeEntry = [](const QByteArray &extra) {
        QFile file(Autostart::filePath());
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nType=Application\nName=Zinnet\nExec=/usr/bin/zinnet\n" + extra);
    };
    writeEntry("");
    // The controller reads the autostart file again only when the menu is about to show.
    Q_EMIT menu().aboutToShow();
    EXPECT_TRUE(launch->isChecked()) << "an entry written by hand";
    writeEntry("Hidden=true\n");
    Q_EMIT menu().aboutToShow();
    // An entry with Hidden=true counts as off.
    EXPECT_FALSE(launch->isChecked()) << "hidden entries don't start anything";
    writeEntry("");
    Q_EMIT menu().aboutToShow();
    QFile::remove(Autostart::filePath());
    Q_EMIT menu().aboutToShow();
    EXPECT_FALSE(launch->isChecked()) << "entry deleted by hand";

    // Triggering creates the file and checks the item; triggering again deletes it.
    launch->trigger();
    EXPECT_TRUE(QFile::exists(Autostart::filePath()));
    EXPECT_TRUE(launch->isChecked());
    launch->trigger();
    EXPECT_FALSE(QFile::exists(Autostart::filePath()));
    EXPECT_FALSE(launch->isChecked());
}

TEST_F(MenuBarControllerTest, ItemsThatNeedTheApplicationDoNothingOnceItIsGone)
{
    make();
    item(QStringLiteral("Settings…"))->trigger();
    item(QStringLiteral("About Zinnet"))->trigger();
    EXPECT_EQ(actions->settingsShown, 1);
    EXPECT_EQ(actions->aboutShown, 1);
    QSlider &slider = *controller->volumeRow()->slider();
    // Moving the slider schedules a preview that will fall due after the actions are gone.
    slider.setValue(500);
    // Destroying the fake actions stands for the application going away while the controller
    // remains.
    actions.reset();
    scheduler.advance(1); // the pending preview finds no application
    item(QStringLiteral("Settings…"))->trigger();
    item(QStringLiteral("Blitz"))->trigger();
    // The test passes if nothing crashes and the sound choice is still written.
    EXPECT_EQ(settings.sound(), SoundChoice::builtin(SoundProfile::ID::Blitz)) << "settings still change";
}

// The items' symbols are drawn in the menu's text colour, and follow it when the palette changes (a switch to
// the dark appearance) by the next time the menu opens.
TEST_F(MenuBarControllerTest, ItemSymbolsFollowTheMenusTextColour)
{
    make();
    // Takes the colour of the most opaque pixel in the Settings… symbol as the colour it is drawn
    // in.
    const auto symbolColour = [this] {
        const QImage image = item(QStringLiteral("Settings…"))->icon().pixmap(32, 32).toImage();
        QColor strongest(0, 0, 0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() > strongest.alpha())
                    strongest = c;
        return strongest.rgb();
    };
    const QPalette before = menu().palette();
    EXPECT_EQ(symbolColour(), before.color(QPalette::Active, QPalette::Text).rgb());

    QPalette light = before;
    // A light text colour stands for a switch to the dark appearance.
    light.setColor(QPalette::Text, QColor(230, 230, 230));
    menu().setPalette(light);
    // The symbols are redrawn in the new colour when the menu is about to show.
    Q_EMIT menu().aboutToShow();
    EXPECT_EQ(symbolColour(), QColor(230, 230, 230).rgb());
}

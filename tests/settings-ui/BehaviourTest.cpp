// The Customize tab's behaviour section, privacy notes and reset row, offscreen: the quiet list's edits (one
// settings change each), the applications the "Add App" menu offers from a client list, the chooser of
// installed applications, entries whose application is gone or whose names are odd, the automatic group and
// the shortcut pop-up, the tooltip's list of recorders, and the reset's question.
#include "feedback/CustomAudio.h"
#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "model/Settings.h"
#include "platform/DesktopApps.h"
#include "settings-ui/AddQuietAppMenu.h"
#include "settings-ui/AppChooserDialog.h"
#include "settings-ui/BehaviourSection.h"
#include "settings-ui/CustomizePane.h"
#include "settings-ui/PercentSlider.h"
#include "settings-ui/PrivacySection.h"
#include "settings-ui/QuietAppRow.h"
#include "settings-ui/ResetRow.h"
#include "settings-ui/SettingSwitch.h"
#include "settings-ui/SettingsContext.h"
#include "settings-ui/SoundSection.h"
#include "settings-ui/SymbolButton.h"
#include "support/TempDefaults.h"
#include "theme/CompactRow.h"
#include "theme/PopUpPicker.h"
#include "theme/QuietButton.h"
#include "theme/RowDivider.h"
#include "theme/TextLabel.h"
#include "theme/ThemeSlider.h"
#include "FakeDesktopWindows.h"
#include "../theme/ThemeTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Mute = QuietApp::Mute;
using Listed = DesktopWindows::ListedWindow;

// Builds a quiet entry whose bundle ID is the given id and whose name is that id upper-cased,
// muting everything unless told otherwise: app("b", Mute::Sounds) gives {"b", "B", Sounds}.
QuietApp app(const char *id, Mute mute = Mute::Everything)
{
    return QuietApp {QString::fromUtf8(id), QString::fromUtf8(id).toUpper(), mute};
}

// The parent folder is made first so a path in a fresh temporary directory can be opened; a failed
// open ends only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Runs pending layouts and deletions, as the event loop would between two user actions.
void settle()
{
    // processEvents() does not run DeferredDelete events, so they are sent explicitly; otherwise
    // objects released with deleteLater would still be counted by the checks that follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Posted layout requests run before the checks so that widths and button geometry reflect the
    // current content.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// Separators become "---" so one list comparison checks a menu's order and structure together.
QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Returns the first action whose text matches exactly, or nullptr; the text is compared as stored,
// so an ampersand must be given doubled, as in "Pens && Inks".
QAction *action(const QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Offscreen fixture: desktop entries come from a private temporary folder, and open windows from a
// fake whose list each test sets by hand.
class BehaviourTest : public ThemeFixture
{
protected:
    BehaviourTest()
    {
        // The context only points at these members; it is declared last, so it is destroyed before
        // them.
        context.desktopApps = &apps;
        context.desktopWindows = &windows;
        // The entries are written in the constructor body, after apps has been built over the
        // folder. None of them gives an Icon key.
        writeFile(appsFolder.filePath(QStringLiteral("org.example.Editor.desktop")),
            "[Desktop Entry]\nType=Application\nName=Editor\n");
        writeFile(appsFolder.filePath(QStringLiteral("beta.desktop")), "[Desktop Entry]\nType=Application\nName=beta\n");
        writeFile(appsFolder.filePath(QStringLiteral("tools.desktop")),
            "[Desktop Entry]\nType=Application\nName=Pens & Inks\n");
        // This file has no "[Desktop Entry]" group header, and the chooser test expects it to be
        // left out.
        writeFile(appsFolder.filePath(QStringLiteral("broken.desktop")), "Name=Broken\nType=Application\n");
    }

    QList<QuietApp> quiet() const { return settings.quietApps(); }

    TempDefaults temp;
    Settings settings {temp.defaults()};
    LaunchAtLogin login {QStringLiteral("/usr/bin/zinnet")};
    AppModel model {settings, login, scheduler};
    QTemporaryDir appsFolder;
    // Only the temporary folder is searched, so the chooser's list is exactly the entries written
    // above.
    DesktopApps apps {{appsFolder.path()}};
    // Tests fill windows.listed directly to choose what the "Add App" menu sees as open.
    FakeDesktopWindows windows;
    SettingsContext context {model};
};

} // namespace

// Each case calls one of QuietApp's list edits and compares the returned optional. std::nullopt
// marks an edit that would change nothing: adding an id already listed, even with another mute, or
// muting or removing an id that is not there.
TEST(QuietAppEdits, ChangeOnlyWhatTheyName)
{
    const QList<QuietApp> three {app("a"), app("b"), app("c")};
    struct Case {
        const char *what;
        std::optional<QList<QuietApp>> got;
        std::optional<QList<QuietApp>> expected;
    };
    // The cases pin down duplicate handling: withMute changes only the first entry with the id
    // ("a" twice, only index 0 gets Sounds), while without drops every entry with it ("b" at
    // indexes 1 and 3 both go).
    const Case cases[] = {
        {"add new", QuietApp::adding(three, app("d", Mute::Ripples)),
            QList<QuietApp> {app("a"), app("b"), app("c"), app("d", Mute::Ripples)}},
        {"add listed", QuietApp::adding(three, app("b", Mute::Sounds)), std::nullopt},
        {"mute one of three", QuietApp::withMute(three, QStringLiteral("b"), Mute::Ripples),
            QList<QuietApp> {app("a"), app("b", Mute::Ripples), app("c")}},
        {"mute the first of two", QuietApp::withMute({app("a"), app("b"), app("a")}, QStringLiteral("a"), Mute::Sounds),
            QList<QuietApp> {app("a", Mute::Sounds), app("b"), app("a")}},
        {"mute unknown", QuietApp::withMute(three, QStringLiteral("x"), Mute::Sounds), std::nullopt},
        {"remove an id listed twice", QuietApp::without({app("a"), app("b"), app("c"), app("b")}, QStringLiteral("b")),
            QList<QuietApp> {app("a"), app("c")}},
        {"remove unknown", QuietApp::without(three, QStringLiteral("x")), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

// formattedList puts ", " between items and " or " before the last one; an empty list gives an
// empty string.
TEST(BehaviourText, FormattedListAndRecorderTooltip)
{
    EXPECT_EQ(BehaviourSection::formattedList({}), QString());
    EXPECT_EQ(BehaviourSection::formattedList({QStringLiteral("a")}), QStringLiteral("a"));
    EXPECT_EQ(BehaviourSection::formattedList({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a or b"));
    EXPECT_EQ(BehaviourSection::formattedList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
        QStringLiteral("a, b or c"));

    // With no argument, the tooltip names the built-in recorder list.
    EXPECT_EQ(BehaviourSection::recorderTooltip(),
        QStringLiteral("Works with OBS, SimpleScreenRecorder, Kazam, vokoscreenNG or Peek."));
    // Recorders that count only in front are named in a second sentence.
    const QList<KnownRecorders::Recorder> mixed {{QStringLiteral("a"), QStringLiteral("A"), false, {}},
        {QStringLiteral("b"), QStringLiteral("B"), true, {}}, {QStringLiteral("c"), QStringLiteral("C"), true, {}}};
    // The third field is true for B and C, so they are named again in a second sentence with the
    // plural "count".
    EXPECT_EQ(BehaviourSection::recorderTooltip(mixed),
        QStringLiteral("Works with A, B or C. B and C count while they are in front."));
    // With only A and B, the second sentence switches to the singular: "B counts while it is in
    // front."
    EXPECT_EQ(BehaviourSection::recorderTooltip(mixed.first(2)),
        QStringLiteral("Works with A or B. B counts while it is in front."));
}

TEST(AddQuietAppMenuOffers, OnlyOtherTaskbarApplicationsOnceEachByName)
{
    // Passed as this process's id; only window 1 carries it.
    constexpr qint64 kOwn = 4242;
    // Builds a listed window with just an id, an application and a pid (1 by default), leaving the
    // other fields at their defaults, so dialog and skipper differ from a plain window in exactly
    // one field.
    const auto window = [](quint64 id, std::optional<QString> app, qint64 pid = 1) {
        Listed w;
        w.window = id;
        w.appID = std::move(app);
        w.pid = pid;
        return w;
    };
    Listed dialog = window(3, QStringLiteral("org.example.Dialogs"));
    dialog.normal = false;
    Listed skipper = window(4, QStringLiteral("org.example.Skipper"));
    skipper.skipTaskbar = true;
    const QList<Listed> all {
        window(1, QStringLiteral("zinnet-settings"), kOwn), // a window of this very process
        window(2, QStringLiteral("app.zinnet.Zinnet"), 77), // another copy of Zinnet
        dialog,
        skipper,
        window(5, std::nullopt), // names no application
        window(6, QStringLiteral("")),
        window(7, QStringLiteral("listed.app")),
        window(8, QStringLiteral("b.app")),
        window(9, QStringLiteral("b.app")), // a second window of one application
        window(10, QStringLiteral("a.app")),
        window(11, QStringLiteral("a2.app")),
    };
    // Maps an application id to a display name; unknown ids name themselves.
    const auto names = [](const QString &id) {
        if (id == QLatin1String("a.app"))
            return QStringLiteral("Alpha");
        if (id == QLatin1String("a2.app"))
            return QStringLiteral("alpha 2");
        if (id == QLatin1String("b.app"))
            return QStringLiteral("beta");
        return id;
    };
    // Of the eleven windows only three are offered. Left out: window 1 (own pid), 2 (another copy
    // of Zinnet under a different pid), 3 (not normal), 4 (skips the taskbar), 5 and 6 (no or
    // empty id), 7 (already quiet) and 9 (second window of b.app). The offers come out sorted by
    // name, not in window order.
    const QList<AddQuietAppMenu::Offer> offers =
        AddQuietAppMenu::offered(all, {app("listed.app")}, kOwn, names);
    QStringList shown;
    for (const AddQuietAppMenu::Offer &offer : offers) {
        shown << offer.app.name;
        EXPECT_EQ(offer.app.mute, Mute::Everything);
    }
    EXPECT_EQ(shown, (QStringList {QStringLiteral("Alpha"), QStringLiteral("alpha 2"), QStringLiteral("beta")}));
    ASSERT_EQ(offers.size(), 3);
    EXPECT_EQ(offers[2].app.bundleID, QStringLiteral("b.app"));
    // b.app has windows 8 and 9; the offer keeps window 8, the earlier one in the list.
    EXPECT_EQ(offers[2].window.window, 8u) << "the first window of an application is kept";

    // The first seven windows are all excluded for the reasons above, so nothing is offered.
    EXPECT_TRUE(AddQuietAppMenu::offered(all.first(7), {app("listed.app")}, kOwn, names).isEmpty());
}

TEST_F(BehaviourTest, QuietListGrowsFromTheMenuAndEachEditWritesOnce)
{
    BehaviourSection section(context);
    section.resize(472, section.sizeHint().height());
    section.show();
    ASSERT_NE(section.emptyNote(), nullptr);
    EXPECT_EQ(section.emptyNote()->text(), QStringLiteral("No apps yet. Zinnet plays everywhere."));
    EXPECT_TRUE(section.quietRows().isEmpty());

    // Nothing else is open: the menu says so and still offers the chooser.
    AddQuietAppMenu *menu = section.addMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->symbol(), QStringLiteral("plus"));
    // Set by hand so the own-process filter works against a known pid.
    menu->ownPID = 4242;
    menu->showMenu();
    ASSERT_NE(menu->menu(), nullptr);
    // With no windows listed, a placeholder line, a separator and the chooser entry make up the
    // whole menu.
    EXPECT_EQ(actionTexts(*menu->menu()),
        (QStringList {QStringLiteral("No other apps are open"), QStringLiteral("---"),
            QStringLiteral("Choose from Applications…")}));
    // The placeholder is disabled, so it cannot be chosen.
    EXPECT_FALSE(menu->menu()->actions().first()->isEnabled());
    menu->menu()->close();
    settle();

    // Two applications open; the menu is filled afresh at this opening. A name with "&" shows it as it is.
    Listed editor, tools;
    editor.window = 1;
    editor.appID = QStringLiteral("org.example.Editor");
    tools.window = 2;
    tools.appID = QStringLiteral("tools");
    // Listed as tools and then editor, yet the menu shows Editor first: offers are ordered by
    // name. The names come from the desktop entries whose file names match the ids.
    windows.listed = {tools, editor};
    menu->showMenu();
    ASSERT_NE(menu->menu(), nullptr);
    // The ampersand is doubled in the action text so QMenu shows it literally instead of taking it
    // as a mnemonic; the stored name keeps a single "&".
    EXPECT_EQ(actionTexts(*menu->menu()),
        (QStringList {QStringLiteral("Open now"), QStringLiteral("Editor"), QStringLiteral("Pens && Inks"),
            QStringLiteral("---"), QStringLiteral("Choose from Applications…")}));
    QAction *pick = action(*menu->menu(), QStringLiteral("Pens && Inks"));
    ASSERT_NE(pick, nullptr);
    // An icon is expected even though neither desktop entry gives one.
    EXPECT_FALSE(pick->icon().isNull());
    // Counts Settings::changed emissions; each user edit below must produce exactly one.
    QSignalSpy changes(&settings, &Settings::changed);
    pick->trigger();
    menu->menu()->close();
    settle();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(quiet(), (QList<QuietApp> {{QStringLiteral("tools"), QStringLiteral("Pens & Inks"), Mute::Everything}}));

    // The list shows a row, its divider and the menu on a line of its own; the empty note is gone.
    EXPECT_EQ(section.emptyNote(), nullptr);
    ASSERT_EQ(section.quietRows().size(), 1);
    QuietAppRow *row = section.quietRows().first();
    EXPECT_EQ(row->nameLabel()->text(), QStringLiteral("Pens & Inks"));
    EXPECT_EQ(row->mutePicker()->accessibleName(), QStringLiteral("Mute in Pens & Inks"));
    EXPECT_EQ(row->mutePicker()->currentText(), QStringLiteral("Sounds and ripples"));
    EXPECT_EQ(row->removeButton()->toolTip(), QStringLiteral("Remove"));
    EXPECT_EQ(row->removeButton()->accessibleName(), QStringLiteral("Remove Pens & Inks"));
    // Three layout items: the row, its divider and the line holding the menu.
    ASSERT_EQ(section.quietList()->count(), 3);
    auto *divider = qobject_cast<RowDivider *>(section.quietList()->itemAt(1)->widget());
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->inset(), 44);

    // The editor is still offered, the listed tools no more.
    menu = section.addMenu();
    // ownPID is set again on the menu the section returns now.
    menu->ownPID = 4242;
    menu->showMenu();
    EXPECT_EQ(actionTexts(*menu->menu()),
        (QStringList {QStringLiteral("Open now"), QStringLiteral("Editor"), QStringLiteral("---"),
            QStringLiteral("Choose from Applications…")}));
    action(*menu->menu(), QStringLiteral("Editor"))->trigger();
    menu->menu()->close();
    settle();
    ASSERT_EQ(section.quietRows().size(), 2);

    // A mute change writes once and keeps the row (its pop-up just wrote); the other entry stays.
    changes.clear();
    // Index 1 is the editor, which was added second.
    row = section.quietRows()[1];
    PopUpPicker *picker = row->mutePicker();
    EXPECT_EQ(picker->itemText(2), QStringLiteral("Ripples only"));
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
    // test emits it to stand for the user's pick.
    picker->setCurrentIndex(2);
    Q_EMIT picker->activated(2);
    settle();
    EXPECT_EQ(changes.size(), 1);
    // The same pointer shows the row was kept rather than rebuilt after its own edit.
    EXPECT_EQ(section.quietRows()[1], row);
    EXPECT_EQ(quiet()[1].mute, Mute::Ripples);
    EXPECT_EQ(quiet()[0].mute, Mute::Everything);

    // Remove: one write, the row goes.
    changes.clear();
    // Row 0 is the tools entry; the editor's row and its Ripples mute must survive the removal.
    section.quietRows()[0]->removeButton()->click();
    settle();
    EXPECT_EQ(changes.size(), 1);
    ASSERT_EQ(quiet().size(), 1);
    EXPECT_EQ(quiet()[0].bundleID, QStringLiteral("org.example.Editor"));
    ASSERT_EQ(section.quietRows().size(), 1);
    EXPECT_EQ(section.quietRows()[0]->mutePicker()->currentText(), QStringLiteral("Ripples only"));

    // A change made elsewhere shows at once.
    settings.setQuietApps({});
    settle();
    EXPECT_TRUE(section.quietRows().isEmpty());
    EXPECT_NE(section.emptyNote(), nullptr);
}

TEST_F(BehaviourTest, ChooserListsInstalledApplicationsAndAddsTheChosenInOrder)
{
    // beta is already quiet with Sounds, so selecting it in the chooser must not add it again or
    // change its mute.
    settings.setQuietApps({{QStringLiteral("beta"), QStringLiteral("beta"), Mute::Sounds}});
    QWidget window;
    auto *section = new BehaviourSection(context, &window);
    window.resize(472, 400);
    window.show();

    section->addMenu()->choose();
    AppChooserDialog *chooser = section->addMenu()->chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Choose an app"));
    // Window-modal, so it blocks only the settings window it belongs to.
    EXPECT_EQ(chooser->windowModality(), Qt::WindowModal);
    QStringList names;
    for (int i = 0; i < chooser->list()->count(); ++i)
        names << chooser->list()->item(i)->text();
    // The order beta, Editor, Pens & Inks ignores case: a case-sensitive sort would put "beta"
    // last. List items show "&" undoubled.
    EXPECT_EQ(names, (QStringList {QStringLiteral("beta"), QStringLiteral("Editor"), QStringLiteral("Pens & Inks")}))
        << "sorted, without the malformed entry";
    EXPECT_EQ(chooser->keepQuietButton()->text(), QStringLiteral("Keep Quiet"));
    EXPECT_FALSE(chooser->keepQuietButton()->isEnabled()) << "nothing chosen yet";

    // Cancel adds nothing.
    QSignalSpy changes(&settings, &Settings::changed);
    chooser->list()->item(1)->setSelected(true);
    // Rejecting with a row selected must leave the settings untouched.
    chooser->reject();
    settle();
    EXPECT_EQ(changes.size(), 0);

    // The listed one and two new ones: the new ones are added in list order, in one write.
    section->addMenu()->choose();
    chooser = section->addMenu()->chooser();
    ASSERT_NE(chooser, nullptr);
    // Selected in the order 2, 0, 1, but the additions come out in list order, Editor then Pens &
    // Inks, after the existing beta entry, which keeps Sounds.
    chooser->list()->item(2)->setSelected(true);
    chooser->list()->item(0)->setSelected(true);
    chooser->list()->item(1)->setSelected(true);
    EXPECT_TRUE(chooser->keepQuietButton()->isEnabled());
    chooser->keepQuietButton()->click();
    settle();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(quiet(),
        (QList<QuietApp> {{QStringLiteral("beta"), QStringLiteral("beta"), Mute::Sounds},
            {QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), Mute::Everything},
            {QStringLiteral("tools"), QStringLiteral("Pens & Inks"), Mute::Everything}}));
    EXPECT_EQ(section->quietRows().size(), 3);
}

TEST_F(BehaviourTest, EntriesWithoutTheirApplicationOrWithOddNamesStillShow)
{
    // A 4000-character name and id, to check that rows stay within the section's width.
    const QString longName(4000, QLatin1Char('W'));
    // These bytes are not valid UTF-8; fromUtf8 turns the bad sequences into replacement
    // characters.
    const QString badUtf8 = QString::fromUtf8(QByteArray("caf\xc3\x28-\xff", 7));
    settings.setQuietApps({{QStringLiteral("org.example.Uninstalled"), QStringLiteral("Old Tool"), Mute::Sounds},
        {longName, longName, Mute::Everything}, {badUtf8, badUtf8, Mute::Ripples}});
    BehaviourSection section(context);
    section.resize(472, section.sizeHint().height());
    section.show();
    settle();
    ASSERT_EQ(section.quietRows().size(), 3);
    EXPECT_EQ(section.quietRows()[0]->nameLabel()->text(), QStringLiteral("Old Tool")) << "the stored name";
    for (QuietAppRow *row : section.quietRows()) {
        // Only the first 20 characters are traced, so the long name does not flood the failure
        // output.
        SCOPED_TRACE(row->app().name.left(20).toStdString());
        EXPECT_LE(row->width(), 472);
        EXPECT_TRUE(row->mutePicker()->isVisible());
        EXPECT_LE(row->removeButton()->geometry().right(), row->width()) << "the remove button stays in the row";
        // The first QLabel child of the row is taken to be its icon.
        const auto *icon = row->findChild<QLabel *>();
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull()) << "a stand-in icon at least";
    }
    const Theme::FittedText fitted = section.quietRows()[1]->nameLabel()->fitted();
    // The 4000-character name must be shortened to fewer than 200 characters and end with the
    // ellipsis character U+2026.
    EXPECT_LT(fitted.text.size(), 200) << "the long name is cut with an ellipsis";
    EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026)));
}

TEST_F(BehaviourTest, AutomaticGroupAndShortcut)
{
    BehaviourSection section(context);
    section.resize(472, section.sizeHint().height());
    section.show();
    EXPECT_TRUE(section.hideRipplesRow()->isVisible());
    EXPECT_TRUE(section.hideRipplesDivider()->isVisible());
    EXPECT_EQ(section.hideRipplesSwitch()->accessibleName(), QStringLiteral("Hide ripples during calls"));
    EXPECT_EQ(section.recordingRow()->toolTip(),
        QStringLiteral("Works with OBS, SimpleScreenRecorder, Kazam, vokoscreenNG or Peek."));

    // "Hide ripples too" goes with quiet-during-calls and comes back with its stored value.
    section.hideRipplesSwitch()->click();
    EXPECT_TRUE(settings.quietRipplesDuringCalls());
    // Turning calls off hides the hide-ripples row and its divider but keeps the stored true, so
    // turning calls back on shows the switch still checked.
    section.callsSwitch()->click();
    EXPECT_FALSE(settings.quietDuringCalls());
    EXPECT_FALSE(section.hideRipplesRow()->isVisible());
    EXPECT_FALSE(section.hideRipplesDivider()->isVisible());
    EXPECT_TRUE(settings.quietRipplesDuringCalls()) << "kept while hidden";
    section.callsSwitch()->click();
    EXPECT_TRUE(section.hideRipplesRow()->isVisible());
    EXPECT_TRUE(section.hideRipplesSwitch()->isChecked());

    section.recordingSwitch()->click();
    EXPECT_TRUE(settings.recordingPresetAuto());

    // The shortcut pop-up lists every choice in order and stores the case name.
    PopUpPicker *shortcut = section.shortcutPicker();
    EXPECT_EQ(shortcut->accessibleName(), QStringLiteral("Shortcut"));
    QStringList labels;
    for (int i = 0; i < shortcut->count(); ++i)
        labels << shortcut->itemText(i);
    EXPECT_EQ(labels,
        (QStringList {QStringLiteral("None"), QStringLiteral("Ctrl+Alt+Super+C"), QStringLiteral("Ctrl+Alt+C"),
            QStringLiteral("Alt+Shift+Super+C"), QStringLiteral("Ctrl+Alt+Super+K")}));
    EXPECT_EQ(shortcut->currentText(), QStringLiteral("None"));
    // Stored names indexed by the picker's item index, so stored[i] is the value item i must
    // write.
    const char *stored[] = {"none", "controlOptionCommandC", "controlOptionC", "optionShiftCommandC",
        "controlOptionCommandK"};
    // The indices are visited out of order, starting away from the current "None" and ending on
    // it, so each activation writes a value different from the previous one.
    for (int i : {3, 1, 4, 2, 0}) {
        SCOPED_TRACE(i);
        shortcut->setCurrentIndex(i);
        Q_EMIT shortcut->activated(i);
        EXPECT_EQ(temp.readRaw(QStringLiteral("toggleShortcut")).toString(), QString::fromLatin1(stored[i]));
    }
    // Changed directly in the settings; the picker must follow without being touched.
    settings.setToggleShortcut(HotKeyChoice::ControlOptionCommandK);
    EXPECT_EQ(shortcut->currentText(), QStringLiteral("Ctrl+Alt+Super+K")) << "follows a change made elsewhere";
}

TEST_F(BehaviourTest, PrivacyRowsAreInformationOnly)
{
    PrivacySection privacy;
    // QWidget::heightForWidth returns -1 when the widget does not trade height for width, hence
    // the fall back to the size hint.
    privacy.resize(300, privacy.heightForWidth(300) > 0 ? privacy.heightForWidth(300) : privacy.sizeHint().height());
    privacy.show();
    settle();
    EXPECT_TRUE(privacy.findChildren<QAbstractButton *>().isEmpty());
    // Every child refuses focus, so Tab never stops on these information-only rows.
    for (QWidget *child : privacy.findChildren<QWidget *>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
    // In a narrow column the note wraps instead of being cut.
    const int oneLine = privacy.note()->heightForWidth(2000);
    EXPECT_GT(privacy.note()->height(), oneLine);
}

TEST_F(BehaviourTest, ResetAsksFirstAndThenResetsOnceKeepingCustomSounds)
{
    QTemporaryDir soundsFolder;
    CustomSounds sounds {soundsFolder.path()};
    // 4800 samples are written as the custom press sound and loaded, so the check after the reset
    // can show the file and the loaded sound survive it.
    ASSERT_TRUE(CustomAudio::write(std::vector<float>(4800, 0.5f), soundsFolder.filePath(QStringLiteral("press.wav"))));
    sounds.reload();
    context.customSounds = &sounds;

    // Five non-default values are set in one batch, before the spy is attached, so none of these
    // writes is counted.
    settings.batch([&] {
        settings.setQuietApps({app("a.app")});
        settings.setQuietDuringCalls(false);
        settings.setToggleShortcut(HotKeyChoice::ControlOptionC);
        settings.setPressLevel(0.3);
        settings.setRecordingPresetAuto(true);
    });
    CustomizePane pane(context);
    pane.resize(472, 700);
    pane.show();
    settle();
    BehaviourSection *behaviour = pane.behaviourSection();
    ASSERT_EQ(behaviour->quietRows().size(), 1);
    ResetRow *reset = pane.resetRow();
    EXPECT_EQ(reset->button()->text(), QStringLiteral("Reset to Defaults…"));

    QSignalSpy changes(&settings, &Settings::changed);
    // The reset must advance the ripple sample by exactly one (checked below), while Cancel and
    // Escape must leave it unchanged.
    const int sample = model.rippleSample();
    // Cancel, then Escape: nothing changes.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        reset->button()->click();
        QMessageBox *question = reset->question();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->windowModality(), Qt::WindowModal);
        EXPECT_EQ(question->text(), QStringLiteral("Reset Zinnet's settings?"));
        EXPECT_EQ(question->informativeText(),
            QStringLiteral("Sound, ripple, levels, quiet apps and the shortcut go back to how Zinnet started. "
                           "Your custom sound files stay."));
        // Cancel is the default button, so pressing Return does not reset.
        EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::Cancel));
        if (escape)
            QTest::keyClick(question, Qt::Key_Escape);
        else
            question->button(QMessageBox::Cancel)->click();
        settle();
        EXPECT_EQ(reset->question(), nullptr);
    }
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(model.rippleSample(), sample);

    reset->button()->click();
    QMessageBox *question = reset->question();
    ASSERT_NE(question, nullptr);
    QAbstractButton *resetButton = nullptr;
    // The Reset button is found by its text, since QMessageBox has no standard button for it, and
    // must carry the destructive role.
    for (QAbstractButton *button : question->buttons()) {
        if (button->text() == QStringLiteral("Reset"))
            resetButton = button;
    }
    ASSERT_NE(resetButton, nullptr);
    EXPECT_EQ(question->buttonRole(resetButton), QMessageBox::DestructiveRole);
    resetButton->click();
    settle();
    // Quiet apps, switches, shortcut and level all go back to their defaults in a single settings
    // change.
    EXPECT_EQ(changes.size(), 1) << "one change for the whole reset";
    EXPECT_EQ(model.rippleSample(), sample + 1);

    // Every control shows its default at once.
    EXPECT_TRUE(behaviour->quietRows().isEmpty());
    EXPECT_NE(behaviour->emptyNote(), nullptr);
    EXPECT_TRUE(behaviour->callsSwitch()->isChecked());
    EXPECT_TRUE(behaviour->hideRipplesRow()->isVisible());
    EXPECT_FALSE(behaviour->recordingSwitch()->isChecked());
    EXPECT_EQ(behaviour->shortcutPicker()->currentText(), QStringLiteral("None"));
    EXPECT_DOUBLE_EQ(pane.soundSection()->pressLevel()->slider()->doubleValue(), 1.0);
    // The user's own sounds stay.
    EXPECT_TRUE(QFile::exists(soundsFolder.filePath(QStringLiteral("press.wav"))));
    // Loading the sounds again after the reset shows the press sound is still there and readable.
    sounds.reload();
    EXPECT_TRUE(sounds.hasPress());
}

// Naming a window's application: the toolkit's id, a desktop file by StartupWMClass or by file name
// (also its last dotted part), else the class; folder precedence, hidden and non-application entries,
// noticing a desktop file installed later, and named pipes among the files left unopened.
#include "platform/DesktopApps.h"
#include "support/FifoTrap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(DesktopApps, IdentifiesWindowsAsTheDesktopDescribesThem)
{
    QTemporaryDir user, system;
    write(user.filePath("org.example.Editor.desktop"),
          "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Bearbeiter\nStartupWMClass=edit-main\nIcon=editor\n");
    write(system.filePath("org.example.Editor.desktop"), "[Desktop Entry]\nType=Application\nName=Old Editor\n");
    write(system.filePath("kde4/viewer.desktop"), "[Desktop Entry]\nType=Application\nName=Viewer\n");
    write(system.filePath("org.gnome.Files.desktop"), "[Desktop Entry]\nType=Application\nName=Files\n");
    write(user.filePath("gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
    write(system.filePath("gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\n");
    write(system.filePath("link.desktop"), "[Desktop Entry]\nType=Link\nName=Link\n");
    write(system.filePath("escaped.desktop"),
          "# comment\n[Other Group]\nStartupWMClass=wrong\n[Desktop Entry]\nType=Application\nName=A\\sB\nStartupWMClass=Esc\n");

    DesktopApps apps({user.path(), system.path()});
    struct Case {
        const char *toolkit, *instance, *wmClass, *expected;
    };
    const Case cases[] = {
        {"org.example.Toolkit", "x", "X", "org.example.Toolkit"},
        {"", "edit-main", "Whatever", "org.example.Editor"}, // StartupWMClass matches the instance
        {"", "", "EDIT-MAIN", "org.example.Editor"}, // case does not matter
        {"", "viewer", "Viewer", "Viewer"}, // a file in a subfolder has the folder in its id: "kde4-viewer"
        {"", "org.gnome.files", "Org.gnome.Files", "org.gnome.Files"}, // by file name
        {"", "files", "Files", "org.gnome.Files"}, // by the last dotted part of the file name
        {"", "gone", "Gone", "Gone"}, // hidden by the user's folder
        {"", "link", "Link", "Link"}, // not an application
        {"", "esc", "Esc", "escaped"},
        {"", "term", "XTerm", "XTerm"}, // nothing installed: the class
        {"", "onlyinstance", "", "onlyinstance"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(apps.identify(QString::fromUtf8(c.toolkit), QString::fromUtf8(c.instance), QString::fromUtf8(c.wmClass)),
                  QString::fromUtf8(c.expected));
    }
    const DesktopApps::Entry *editor = apps.find(QStringLiteral("org.example.Editor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->name, "Editor") << "the user's file wins, unlocalized name";
    EXPECT_EQ(editor->icon, "editor");
    ASSERT_NE(apps.find(QStringLiteral("escaped")), nullptr);
    EXPECT_EQ(apps.find(QStringLiteral("escaped"))->name, "A B");
    EXPECT_EQ(apps.find(QStringLiteral("gone")), nullptr);
    EXPECT_NE(apps.find(QStringLiteral("kde4-viewer")), nullptr);
}

TEST(DesktopApps, NoticesApplicationsInstalledLater)
{
    QTemporaryDir folder;
    DesktopApps apps({folder.path()});
    EXPECT_EQ(apps.identify({}, QStringLiteral("newapp"), QStringLiteral("NewApp")), "NewApp");
    write(folder.filePath("org.example.NewApp.desktop"), "[Desktop Entry]\nType=Application\nName=New\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return apps.identify({}, QStringLiteral("newapp"), QStringLiteral("NewApp")) == "org.example.NewApp"; }, 5000));
}

// The files are read at start to name the application in front: a named pipe among them, or a link to one
// (nothing ever writes to it), would keep the open waiting for ever. Neither is opened; the others are read.
TEST(DesktopApps, NamedPipesAmongTheFilesAreNotOpened)
{
    QTemporaryDir folder;
    FifoTrap pipe(folder.path(), QStringLiteral("org.example.Pipe.desktop"));
    FifoTrap elsewhere(QStringLiteral("target"));
    ASSERT_TRUE(pipe.isValid() && elsewhere.isValid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.filePath(QStringLiteral("org.example.Link.desktop"))));
    write(folder.filePath("org.example.Editor.desktop"), "[Desktop Entry]\nType=Application\nName=Editor\n");
    DesktopApps apps({folder.path()});
    EXPECT_EQ(apps.identify({}, QStringLiteral("editor"), QStringLiteral("Editor")), "org.example.Editor");
    EXPECT_EQ(apps.find(QStringLiteral("org.example.Link")), nullptr);
    EXPECT_FALSE(pipe.wasOpened() || elsewhere.wasOpened()) << "a pipe was opened";
}

TEST(DesktopApps, ListsTheApplicationsAUserCanPick)
{
    QTemporaryDir user, system;
    write(user.filePath("org.example.Editor.desktop"), "[Desktop Entry]\nType=Application\nName=Editor\n");
    write(system.filePath("org.example.Editor.desktop"), "[Desktop Entry]\nType=Application\nName=Old Editor\n");
    write(system.filePath("helper.desktop"), "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n");
    write(system.filePath("gone.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
    write(system.filePath("link.desktop"), "[Desktop Entry]\nType=Link\nName=Link\n");
    // Malformed: no group, no name, binary junk.
    write(system.filePath("nogroup.desktop"), "Type=Application\nName=No Group\n");
    write(system.filePath("noname.desktop"), "[Desktop Entry]\nType=Application\nName=  \n");
    write(system.filePath("junk.desktop"), QByteArray("\x00\xff\xfe[Desktop Entry\n\x01", 20));
    write(system.filePath("amp.desktop"), "[Desktop Entry]\nType=Application\nName=Tom & Jerry\n");

    DesktopApps apps({user.path(), system.path()});
    QStringList shown;
    for (const DesktopApps::Entry &entry : apps.applications())
        shown << entry.id + QLatin1Char('=') + entry.name;
    shown.sort();
    EXPECT_EQ(shown, (QStringList {QStringLiteral("amp=Tom & Jerry"), QStringLiteral("org.example.Editor=Editor")}));

    // A NoDisplay entry still names its windows and their application.
    EXPECT_EQ(apps.displayName(QStringLiteral("helper")), QStringLiteral("Helper"));
    EXPECT_EQ(apps.displayName(QStringLiteral("noname")), QStringLiteral("noname")) << "no name: the id";
    EXPECT_EQ(apps.displayName(QStringLiteral("not.installed")), QStringLiteral("not.installed"));
}

// Application names and icons from desktop entries, and the per-process caches that keep them.
#include "stats-ui/StatsApps.h"

#include "platform/DesktopApps.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates or truncates the file and writes the text; a failed open aborts only this helper
// (gtest's ASSERT returns from the enclosing void function), so the calling test runs on and fails
// later on a missing entry.
void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(StatsApps, NamesFromDesktopEntriesOrTheLastPieceOfTheId)
{
    QTemporaryDir folder;
    write(folder.filePath("org.example.Paint.desktop"), "[Desktop Entry]\nType=Application\nName=Paint Studio\n");
    write(folder.filePath("org.example.Noname.desktop"), "[Desktop Entry]\nType=Application\n");
    // The lookup reads desktop entries only from this temporary folder, so the cases below depend
    // on nothing installed on the machine.
    DesktopApps apps({folder.path()});
    StatsApps::install(&apps);

    // Without a usable name, the fallback is the id's last non-empty dot-separated piece:
    // "trailing.dot." gives "dot". "..." has no such piece and comes back unchanged, as does the
    // empty id.
    const struct
    {
        const char *id, *name;
    } cases[] = {
        {"org.example.Paint", "Paint Studio"},
        {"org.example.editor", "editor"}, // not installed
        {"org.example.Noname", "Noname"}, // an entry without a name
        {"nodots", "nodots"},
        {"trailing.dot.", "dot"},
        {"...", "..."},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(StatsApps::name(QString::fromLatin1(c.id)), QString::fromLatin1(c.name));
    }
    // An id with no entry still gets a non-null icon.
    EXPECT_FALSE(StatsApps::icon(QStringLiteral("org.example.editor")).isNull()) << "a generic icon stands in";

    // Looked up once per process: removing the entry, or installing one, changes nothing.
    ASSERT_TRUE(QFile::remove(folder.filePath("org.example.Paint.desktop")));
    write(folder.filePath("org.example.editor.desktop"), "[Desktop Entry]\nType=Application\nName=Editor Pro\n");
    // The folder now differs from what the first lookups saw, yet the answers below are still
    // those of the first lookups.
    apps.ensureLoaded();
    EXPECT_EQ(StatsApps::name(QStringLiteral("org.example.Paint")), QStringLiteral("Paint Studio"));
    EXPECT_EQ(StatsApps::name(QStringLiteral("org.example.editor")), QStringLiteral("editor"));
    StatsApps::install(nullptr);
}

TEST(StatsApps, IconsFromTheEntryAFileOrAStandIn)
{
    QTemporaryDir folder;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString png = folder.filePath("paint.png");
    ASSERT_TRUE(image.save(png));
    write(folder.filePath("org.example.Viewer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Viewer\nIcon=" + png.toUtf8() + "\n");
    write(folder.filePath("org.example.Broken.desktop"),
        "[Desktop Entry]\nType=Application\nName=Broken\nIcon=/nowhere/at/all.png\n");
    DesktopApps apps({folder.path()});
    StatsApps::install(&apps);

    const QIcon viewer = StatsApps::icon(QStringLiteral("org.example.Viewer"));
    ASSERT_FALSE(viewer.isNull());
    EXPECT_EQ(viewer.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_FALSE(StatsApps::icon(QStringLiteral("org.example.Broken")).isNull());
    EXPECT_FALSE(StatsApps::icon(QString()).isNull());
    StatsApps::install(nullptr);
}

TEST(StatsApps, ZinnetsOwnWindowsShowTheProgramsIcon)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const QIcon before = QGuiApplication::windowIcon();
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    const QString desktopFile = QGuiApplication::desktopFileName();
    QGuiApplication::setDesktopFileName(QStringLiteral("app.zinnet.Zinnet"));
    // By its desktop-file id, and by its window's class where no installed entry names it.
    for (const QString &id : {QStringLiteral("app.zinnet.Zinnet"), QCoreApplication::applicationName()}) {
        SCOPED_TRACE(id.toStdString());
        // A green pixel means the icon is the window icon set above, for both ids.
        EXPECT_EQ(StatsApps::icon(id).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::green));
    }
    QGuiApplication::setWindowIcon(before);
    QGuiApplication::setDesktopFileName(desktopFile);
}

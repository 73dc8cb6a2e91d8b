// Application icons: the desktop entry's own (a file or a theme name), else the window's, else a stand-in;
// never nothing, whatever the entry says, and an Icon= naming a pipe or a folder is never opened.
#include "platform/AppIcon.h"
#include "platform/DesktopApps.h"
#include "support/FifoTrap.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes the file in one go, with no newline added. A failed open ends only this helper, as
// gtest's fatal assertions do, and the test goes on to record the failure.
void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Samples the middle pixel of a 16 by 16 rendering. Because each source is drawn in a single
// colour (red from the entry's file, blue from the window), that pixel shows which source supplied
// the icon.
QColor centre(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// A uniform icon, so every pixel, the centre included, has the given colour.
QIcon filled(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

TEST(AppIcon, EntryThenWindowThenAStandIn)
{
    QTemporaryDir folder;
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString png = folder.filePath("viewer.png");
    ASSERT_TRUE(image.save(png));
    // The only entry whose Icon= is a readable image: an absolute path to the red PNG.
    write(folder.filePath("org.example.Viewer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Viewer\nIcon=" + png.toUtf8() + "\n");
    write(folder.filePath("org.example.Broken.desktop"),
        "[Desktop Entry]\nType=Application\nName=Broken\nIcon=/nowhere/at/all.png\n");
    // Names a file that exists but holds desktop-entry text, not an image.
    write(folder.filePath("org.example.NotAnImage.desktop"),
        "[Desktop Entry]\nType=Application\nName=Text\nIcon=" + folder.filePath("org.example.Broken.desktop").toUtf8()
            + "\n");
    write(folder.filePath("org.example.Themed.desktop"),
        "[Desktop Entry]\nType=Application\nName=Themed\nIcon=no-such-theme-icon-anywhere\n");
    // The pipe's name ends in .png, so by its name alone it looks like an image.
    FifoTrap pipe(QStringLiteral("pipe.png"));
    ASSERT_TRUE(pipe.isValid());
    write(folder.filePath("org.example.Pipe.desktop"),
        "[Desktop Entry]\nType=Application\nName=Pipe\nIcon=" + pipe.path().toUtf8() + "\n");
    write(folder.filePath("org.example.Folder.desktop"),
        "[Desktop Entry]\nType=Application\nName=Folder\nIcon=" + folder.path().toUtf8() + "\n");
    DesktopApps apps({folder.path()});
    const QIcon window = filled(Qt::blue);

    // The fourth argument is the window's icon. The entry's red must win over it.
    EXPECT_EQ(centre(AppIcon::forApp(&apps, QStringLiteral("org.example.Viewer"), {}, window)), QColor(Qt::red))
        << "the entry's own icon comes first";
    // Every entry here gives no usable icon of its own, and "not.installed" has no entry at all.
    // Each must fall back to the window's blue.
    for (const char *id : {"org.example.Broken", "org.example.NotAnImage", "org.example.Themed", "org.example.Pipe",
             "org.example.Folder", "not.installed"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(centre(AppIcon::forApp(&apps, QString::fromLatin1(id), {}, window)), QColor(Qt::blue)) << "then the window's";
        const QIcon standIn = AppIcon::forApp(&apps, QString::fromLatin1(id));
        EXPECT_FALSE(standIn.isNull());
        EXPECT_FALSE(standIn.pixmap(16, 16).isNull()) << "never nothing to draw";
    }
    // Checked after all the lookups, so any one of them that opened the pipe fails this.
    EXPECT_FALSE(pipe.wasOpened()) << "the pipe an entry names was opened";
    // An empty application id still gives something to draw.
    EXPECT_FALSE(AppIcon::forApp(&apps, QString()).pixmap(16, 16).isNull());
    // A 4000-character name made only of replacement characters still gives a drawable icon.
    EXPECT_FALSE(AppIcon::genericIcon(QString(4000, QChar(u'\uFFFD'))).pixmap(22, 22).isNull());
}

// The share sheet on the offscreen platform with a counter over a store without a file: its size and preview
// sizes, the kind it opens with and the switch's text, the size caption, Escape and Return, the watcher count,
// Copy onto the clipboard, Save through a chosen file (replacing one, failing into a file that is no folder),
// and Share into the private folder with its menu of hand-offs (e-mail only with xdg-email installed).
#include "base/Scheduler.h"
#include "stats-ui/SharePreview.h"
#include "stats-ui/ShareStatsSheet.h"
#include "stats/ClickStats.h"
#include "support/ScopedEnv.h"
#include "theme/CapsuleButton.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One fixed moment feeds both the store and the counter's clock, so the week and its summaries do
// not move with real time.
const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc());

class ShareStatsSheetTest : public ::testing::Test
{
protected:
    // Counting is always on, so presses in the tests are counted, and a built-in sound is set.
    ShareStatsSheetTest()
    {
        stats.isCounting = [] { return true; };
        stats.soundID = QStringLiteral("crisp");
    }

    // The texts of the sheet's labels.
    static QStringList texts(const QWidget &sheet)
    {
        QStringList out;
        for (const TextLabel *label : sheet.findChildren<TextLabel *>())
            if (label->isVisibleTo(&sheet))
                out.append(label->text());
        return out;
    }

    static QStringList menuTitles(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *action : menu->actions())
            out.append(action->text());
        return out;
    }

    // Declared before stats, the scheduler is constructed first and destroyed last, so it exists
    // for all of stats' life.
    VirtualScheduler scheduler;
    ClickStats stats {std::make_unique<StatsStore>(nullptr, StatsCalendar(QTimeZone::utc(), 2), 10.0, kNow), scheduler,
        [] { return kNow; }};
};

} // namespace

TEST_F(ShareStatsSheetTest, SizesKindAndCaption)
{
    ShareStatsSheet sheet(stats, ShareKind::Recording);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The sheet is 660 × 470; the portrait card, 1080 × 1350, scaled to 300 wide is 300 × 375.
    EXPECT_EQ(sheet.size(), QSize(660, 470));
    auto *preview = sheet.findChild<SharePreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->accessibleName(), "Preview of the image");
    EXPECT_EQ(preview->cardRect().size(), QSizeF(300, 375));
    // The card's vertical centre must sit within half a pixel of the preview's middle.
    EXPECT_NEAR(preview->cardRect().center().y(), preview->height() / 2.0, 0.5) << "centred in its column";
    EXPECT_EQ(preview->model().kind, ShareKind::Recording);
    EXPECT_EQ(preview->model().heroUnit, "recorded this week");
    EXPECT_TRUE(texts(sheet).contains("Show most-recorded app"));
    EXPECT_TRUE(texts(sheet).contains(QStringLiteral("1080 \u00d7 1350 \u00b7 X, Instagram")));

    // Changing the kind relabels the app toggle and rebuilds the preview's model right away.
    sheet.setKind(ShareKind::Clicks);
    EXPECT_TRUE(texts(sheet).contains("Show top app"));
    EXPECT_EQ(preview->model().heroUnit, "clicks this week") << "the preview follows at once";

    sheet.setLayout(ShareLayout::Landscape);
    // Landscape 1200 × 675 at 300 wide is 168.75 high, and the caption names the new size.
    EXPECT_EQ(preview->cardRect().size(), QSizeF(300, 168.75));
    EXPECT_TRUE(texts(sheet).contains(QStringLiteral("1200 \u00d7 675 \u00b7 X, links")));

    // Counting goes on while the sheet is open, and the preview follows the newest summary.
    stats.pressed(Button::Left, QPointF(), 1);
    stats.released(Button::Left);
    stats.refreshNow();
    EXPECT_EQ(preview->model().hero, "1");
    EXPECT_EQ(preview->model().heroUnit, "click");
}

// The four buttons stand in one row inside the controls column (660 − 2 × 22 margins − 300 preview − 22
// between), each as wide as its label asks, Share… last at the right margin.
TEST_F(ShareStatsSheetTest, ButtonRowFitsTheControlsColumn)
{
    ShareStatsSheet sheet(stats, ShareKind::Clicks);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QList<CapsuleButton *> buttons = sheet.findChildren<CapsuleButton *>();
    // Sorting by x puts the buttons in their left-to-right order on screen.
    std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    QStringList labels;
    for (const CapsuleButton *button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        labels.append(button->text());
        // x() is relative to each button's parent, so the frame is mapped into sheet coordinates.
        const QRect frame(button->mapTo(&sheet, QPoint()), button->size());
        EXPECT_EQ(button->size(), button->sizeHint()) << "never squeezed";
        EXPECT_EQ(button->height(), CapsuleButton::kRegularHeight);
        // The controls column starts at 22 + 300 + 22 = 344 and ends before 660 − 22 = 638;
        // QRect::right() is the last pixel inside, hence 637.
        EXPECT_GE(frame.left(), 22 + 300 + 22);
        EXPECT_LE(frame.right(), 660 - 22 - 1);
    }
    EXPECT_EQ(labels, (QStringList {"Copy", QStringLiteral("Save\u2026"), "Done", QStringLiteral("Share\u2026")}));
    ASSERT_EQ(buttons.size(), 4);
    // Share…'s right edge lands exactly on the margin at 638.
    EXPECT_EQ(buttons[3]->mapTo(&sheet, QPoint()).x() + buttons[3]->width(), 660 - 22);
    EXPECT_GE(buttons[2]->x() - (buttons[1]->x() + buttons[1]->width()), 8) << "the stretch between Save… and Done";
}

TEST_F(ShareStatsSheetTest, WatchesInsightsWhileShownAndAnswersItsKeys)
{
    // A watcher standing for another pane, so the sheet's own makes two and closing drops back to
    // one; the test removes this one at the end.
    stats.addInsightWatcher(); // the pane beneath
    auto *sheet = new ShareStatsSheet(stats, ShareKind::Clicks);
    // Closing deletes the sheet, so QPointer tells whether it is gone; the wait accepts either
    // deletion or hiding.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // An empty answer keeps Save from waiting on a file dialog.
    sheet->chooseSaveFile = [](const QString &) { return QString(); };
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(stats.insightWatchers(), 2);

    QTemporaryDir runtime;
    // The runtime folder points into a temporary directory so Share writes its image there.
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_NE(sheet->shareMenu(), nullptr) << "Return runs Share…";
    if (sheet->shareMenu())
        sheet->shareMenu()->hide();

    QPointer<ShareStatsSheet> alive(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull() || !alive->isVisible(); }, 2000)) << "Escape runs Done";
    EXPECT_EQ(stats.insightWatchers(), 1);
    stats.removeInsightWatcher();
}

TEST_F(ShareStatsSheetTest, CopyPutsTheImageAndItsPngOnTheClipboard)
{
    ShareStatsSheet sheet(stats, ShareKind::Clicks);
    sheet.copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Both the image and its PNG bytes carry the full 1080 × 1350 portrait image, not the
    // preview's size.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(1080, 1350));
    const QByteArray png = data->data(QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(1080, 1350));
    EXPECT_EQ(sheet.status(), QStringLiteral("Copied: paste it anywhere."));
    // Copying again leaves the same status.
    sheet.copy();
    EXPECT_EQ(sheet.status(), QStringLiteral("Copied: paste it anywhere."));
}

TEST_F(ShareStatsSheetTest, SaveWritesTheChosenFile)
{
    QTemporaryDir folder;
    ShareStatsSheet sheet(stats, ShareKind::Recording);
    // Recording for all time sets the proposed name; the chooser records that name and returns
    // answer, captured by reference so later changes take effect.
    sheet.setPeriod(SharePeriod::AllTime);
    QString proposed;
    QString answer = folder.filePath(QStringLiteral("Zinnet Recording Stats All Time.png"));
    sheet.chooseSaveFile = [&](const QString &name) {
        proposed = name;
        return answer;
    };
    {
        QFile old(answer);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file");
    }
    sheet.save();
    EXPECT_EQ(proposed, "Zinnet Recording Stats All Time.png");
    EXPECT_EQ(sheet.status(), QStringLiteral("Saved Zinnet Recording Stats All Time.png."));
    EXPECT_EQ(QImageReader(answer).size(), QSize(1080, 1350)) << "the older file is replaced";

    // A "folder" that is a file.
    answer = answer + QStringLiteral("/inside.png");
    sheet.save();
    ASSERT_TRUE(sheet.status());
    EXPECT_TRUE(sheet.status()->startsWith(QStringLiteral("Couldn't save: "))) << sheet.status()->toStdString();
    EXPECT_GT(sheet.status()->size(), QStringLiteral("Couldn't save: ").size());

    const std::optional<QString> before = sheet.status();
    // An empty answer stands for cancel and leaves the status as it was.
    answer.clear(); // cancelled
    sheet.save();
    EXPECT_EQ(sheet.status(), before);
}

TEST_F(ShareStatsSheetTest, ShareWritesIntoThePrivateFolderAndOffersHandoffs)
{
    QTemporaryDir runtime, bin;
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // What the menu's items do is FileHandoff's, tested on the test desktop; here the menu lists them.
    const QString log = bin.filePath(QStringLiteral("called.txt"));
    for (const QString &tool : {QStringLiteral("xdg-email")}) {
        QFile script(bin.filePath(tool));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(log).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ShareStatsSheet sheet(stats, ShareKind::Clicks);
    {
        // With PATH pointing nowhere the tool is not found, so Email… is left out of the menu.
        ScopedEnv path("PATH", "/nonexistent");
        sheet.share();
        ASSERT_NE(sheet.shareMenu(), nullptr);
        EXPECT_FALSE(menuTitles(sheet.shareMenu()).contains(QStringLiteral("Email\u2026")))
            << "no xdg-email, no e-mail";
        sheet.shareMenu()->hide();
    }
    // With the tool's folder first on PATH, Email… appears.
    ScopedEnv path("PATH", QFile::encodeName(bin.path()) + ':' + qgetenv("PATH"));
    sheet.share();
    // The image goes into a share folder inside the runtime folder, named for the kind and period.
    const QString file = runtime.path() + QStringLiteral("/Zinnet Share/Zinnet Stats This Week.png");
    EXPECT_EQ(sheet.sharedFile(), file);
    EXPECT_EQ(QImageReader(file).size(), QSize(1080, 1350));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(runtime.path() + QStringLiteral("/Zinnet Share")).constData(), &info), 0);
    // Masking with 07777 drops the file-type bits; the folder must be 0700, open to its owner
    // alone.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    const QStringList titles = menuTitles(sheet.shareMenu());
    EXPECT_TRUE(titles.contains(QStringLiteral("Email\u2026")));
    EXPECT_EQ(titles.first(), QStringLiteral("Open in Image Viewer"));
    EXPECT_TRUE(titles.contains(QStringLiteral("Show in Folder")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Copy File")));

    // The file name does not change with the layout, so a landscape share overwrites the portrait
    // file.
    sheet.setLayout(ShareLayout::Landscape);
    sheet.share();
    EXPECT_EQ(QImageReader(file).size(), QSize(1200, 675)) << "a second Share replaces the file";
    sheet.shareMenu()->hide();
}

TEST_F(ShareStatsSheetTest, ShareWritesNothingIntoAFolderNotOurs)
{
    QTemporaryDir temp, elsewhere;
    // With no runtime folder the test expects the share folder under TMPDIR, named with the user
    // id, and plants a symlink to another directory there first.
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "");
    ScopedEnv tmp("TMPDIR", QFile::encodeName(temp.path()));
    const QString folder = temp.path() + QStringLiteral("/zinnet-share-") + QString::number(::getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    ShareStatsSheet sheet(stats, ShareKind::Clicks);
    sheet.share();
    // Share refuses the link: no menu opens, and the linked directory stays empty.
    EXPECT_EQ(sheet.shareMenu(), nullptr);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing written through the link";
}

// Pictures of the sheet in both appearances, kept as test artifacts when the test desktop names a folder.
TEST_F(ShareStatsSheetTest, PicturesInLightAndDark)
{
    // With the variable unset the pictures are only checked for size.
    const QString folder = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        ShareStatsSheet sheet(stats, ShareKind::Clicks);
        Theme::setColorScheme(&sheet, scheme);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        const QImage picture = sheet.grab().toImage();
        // Dividing by the device pixel ratio gives the logical size whatever the screen scale.
        EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(660, 470));
        if (!folder.isEmpty()) {
            EXPECT_TRUE(picture.save(folder + (scheme == ColorScheme::Light ? QStringLiteral("/share-sheet-light.png")
                                                                             : QStringLiteral("/share-sheet-dark.png"))));
        }
    }
}

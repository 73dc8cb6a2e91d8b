// The preview's model and face offscreen, in virtual time: the stored zoom level, the summary line, the
// message timer, the video's height, the progress row, the zoom row's states, the commits of the name (a long
// one shortened only while it isn't edited), what each control hands to the model, and how the warning, the
// zoom level row and a save's progress come and go (mid-way and settled, with the view's height followed step
// by step as the panel does, and under Reduce Motion).
#include "../theme/ThemeTestSupport.h"
#include "../support/TempDefaults.h"

#include "recordings/ExportProgress.h"
#include "recordings/IconHoverStyle.h"
#include "recordings/PlayerView.h"
#include "recordings/PreviewActionSlot.h"
#include "recordings/PreviewButtonStyle.h"
#include "recordings/PreviewMuteButton.h"
#include "recordings/PreviewToast.h"
#include "recordings/RecordingPreviewModel.h"
#include "recordings/RecordingPreviewView.h"
#include "recordings/RenameField.h"
#include "recordings/ShareButton.h"
#include "recordings/SilentWarning.h"
#include "recordings/ZoomControls.h"
#include "theme/SegmentedControl.h"
#include "theme/SlideReveal.h"
#include "theme/TextLabel.h"
#include "theme/ThemeSlider.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>

#include <optional>

namespace {

// Drives a RecordingPreviewModel and the RecordingPreviewView, ZoomControls and other widgets
// built over it on the fixture's scheduler, so each timed fade, slide and message timer is stepped
// with advance() and read either mid-way or settled. Most tests build a model on a movie path and
// a TempDefaults store and wire its on* callbacks to counters or lists. They then act through
// widget events (mouse and key clicks, and focus and enter events sent by hand) and check what
// reached the model or the widgets. The helpers below read layout back: PanelHeight resizes the
// view to its hint whenever it asks, settleLayout flushes posted events and deferred deletions,
// drawnOpacity reads a fade, and inView maps a child's rectangle into view coordinates. Tests
// attach a PanelHeight before showing the view and call settleLayout after each advance, so the
// heights and positions they read are current.
constexpr const char *kMovie = "/tmp/recordings/Demo.mov";

// Adds a TempDefaults member to the theme fixture; gtest builds a new fixture object for each
// test, so each test starts with its own store.
class RecordingPreviewTest : public ThemeFixture
{
protected:
    // Most models receive this store through defaults(). The zoom-level test builds its own stores
    // instead, because it needs to write raw values before each model opens them.
    TempDefaults defaults;
};

// Keeps the view at the height it asks for, as the floating panel does, and counts how often it asked.
struct PanelHeight
{
    // The view is the connection's context object, so the connection goes away with the view. Each
    // signal bumps the count and resizes the view to its hint at once, which is why tests can
    // compare view.height() with sizeHint().height() after every frame.
    explicit PanelHeight(RecordingPreviewView &view)
    {
        QObject::connect(&view, &RecordingPreviewView::preferredSizeChanged, &view, [this, &view] {
            ++changes;
            // Resizing inside the handler means the next layout pass already uses the new size;
            // without it, view.height() would not track the hint frame by frame.
            view.resize(view.sizeHint());
        });
    }
    // The slide tests expect at least four changes during a reveal, as evidence that the hint
    // moved in steps rather than once.
    int changes = 0;
};

// Lets the posted layout requests (and deferred deletions) through.
void settleLayout()
{
    // The loop repeats so that events posted while the previous round was handled also get
    // through, such as the layout request that follows a PanelHeight resize.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        // processEvents() does not run deleteLater() deletions by itself, so they are sent
        // explicitly. The checks that findChildren<ExportProgress *>() is empty rely on this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// How opaque a widget is drawn through its fade; 1 without one or while the fade is off.
double drawnOpacity(const QWidget *widget)
{
    // qobject_cast yields null when there is no effect or the effect is of another kind, and a
    // disabled effect is not applied when painting, so both cases read as fully opaque.
    const auto *fade = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    return fade && fade->isEnabled() ? fade->opacity() : 1.0;
}

// Where a widget is within the view.
QRect inView(const QWidget *widget, const RecordingPreviewView &view)
{
    // mapTo walks up the parent chain to the view, so this also works for widgets nested inside
    // reveals and slots. QRect::bottom() is top + height − 1, which is why the spacing checks add
    // 1 before each gap.
    return QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
}

} // namespace

// Checks that the starting level is read from the store and held to a range, and that setZoomLevel
// changes only the model's own value, leaving the stored entry as it was, or absent.
TEST_F(RecordingPreviewTest, ZoomLevelComesFromTheStoredValueHeldToItsRange)
{
    struct Case
    {
        std::optional<double> stored;
        double level;
    };
    // No value and 0.0 both give 1.75. The out-of-range values 1.0 and 3.0 land on 1.25 and 2.5,
    // the slider's ends in the zoom-row test. 2.0 lies inside the range and is kept.
    for (const Case &c : {Case {std::nullopt, 1.75}, Case {0.0, 1.75}, Case {1.0, 1.25}, Case {3.0, 2.5}, Case {2.0, 2.0}}) {
        // A new store for each case, so one case's raw write cannot leak into the next.
        TempDefaults store;
        if (c.stored)
            store.writeRaw(QString::fromLatin1(RecordingPreviewModel::kZoomLevelKey), *c.stored);
        // The model is built from the reopened store after writeRaw, so the value is in place
        // before construction.
        RecordingPreviewModel model(QString::fromLatin1(kMovie), store.reopen(), scheduler);
        // The streamed value names the failing case; −1 marks the case with nothing stored.
        EXPECT_DOUBLE_EQ(model.zoomLevel(), c.level) << (c.stored ? *c.stored : -1);
        // 2.25 differs from every stored value, so a write by the model would show up in the raw
        // read below.
        model.setZoomLevel(2.25);
        EXPECT_EQ(store.readRaw(QString::fromLatin1(RecordingPreviewModel::kZoomLevelKey)),
            c.stored ? QVariant(*c.stored) : QVariant())
            << "the model never writes the level";
    }
}

// The title drops the folder and the extension, even with spaces and dots inside the name. A fresh
// model starts muted with zoom Off, and every optional piece is empty.
TEST_F(RecordingPreviewTest, InitialStateOfAModel)
{
    RecordingPreviewModel model(QStringLiteral("/tmp/a folder/Zinnet Recording 2026-01-02 at 10.11.12.mov"),
        defaults.defaults(), scheduler);
    EXPECT_EQ(model.title(), QStringLiteral("Zinnet Recording 2026-01-02 at 10.11.12"));
    EXPECT_TRUE(model.isMuted());
    EXPECT_FALSE(model.silentWarning());
    EXPECT_FALSE(model.currentExport());
    EXPECT_FALSE(model.toast());
    EXPECT_FALSE(model.clicks());
    EXPECT_EQ(model.zoomMode(), ZoomMode::Off);
    EXPECT_EQ(model.details(), QString());
    // The callbacks do nothing until the controller sets them.
    model.onRename(QStringLiteral("x"));
    model.onShare(nullptr);
    model.onSave(RecordingFormat::Gif);
    model.onToggleMute();
}

// detailsText joins duration, pixel size, byte size and click count with " · " and leaves out each
// unknown piece. A byte count of 0 counts as unknown, while 0 clicks is still shown.
TEST_F(RecordingPreviewTest, DetailsJoinWhatIsKnown)
{
    using Facts = RecordingInfo::Facts;
    // 12'345'678 bytes is 12.345678 MB in decimal units, shown with one decimal as 12.3 MB.
    const QString size = RecordingPreviewModel::sizeText(12'345'678);
    EXPECT_EQ(size, QStringLiteral("12.3 MB"));
    struct Case
    {
        std::optional<Facts> facts;
        qint64 bytes;
        std::optional<int> clicks;
        QString details;
    };
    // 65.4 s reads 1:05, 59.5 s rounds up to 1:00, and 3600.2 s reads 1:00:00, so durations round
    // to whole seconds and gain an hours field from one hour up. "click" is singular only at
    // exactly one.
    const Case cases[] = {
        {Facts {65.4, QSize(1920, 1080)}, 12'345'678, 3, QStringLiteral("1:05 · 1920 × 1080 · 12.3 MB · 3 clicks")},
        {Facts {59.5, QSize(1280, 800)}, 0, std::nullopt, QStringLiteral("1:00 · 1280 × 800")},
        {Facts {3600.2, QSize(640, 480)}, 0, std::nullopt, QStringLiteral("1:00:00 · 640 × 480")},
        {std::nullopt, 950, 1, QStringLiteral("950 bytes · 1 click")},
        {std::nullopt, 0, 0, QStringLiteral("0 clicks")},
        {Facts {2.0, QSize(800, 600)}, 2'500'000'000, std::nullopt, QStringLiteral("0:02 · 800 × 600 · 2.5 GB")},
        {std::nullopt, 0, std::nullopt, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecordingPreviewModel::detailsText(c.facts, c.bytes, c.clicks), c.details);

    // Each piece the controller fills in tells the views once.
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    int changes = 0;
    QObject::connect(&model, &RecordingPreviewModel::detailsChanged, [&] { ++changes; });
    model.setFileSize(12'345'678);
    model.setClicks(3);
    model.setFacts(Facts {65.4, QSize(1920, 1080)});
    // The second setClicks(3) repeats the current value and must not emit, so three setters that
    // bring new values give exactly three detailsChanged signals.
    model.setClicks(3);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(model.details(), QStringLiteral("1:05 · 1920 × 1080 · 12.3 MB · 3 clicks"));
}

// Units step by 1000, not 1024. 999'949 bytes is 999.949 kB and rounds to 999.9. 999'950 would
// round to 1000.0 kB, so it moves up to 1.0 MB. Whole bytes carry no decimal.
TEST_F(RecordingPreviewTest, SizesReadInDecimalUnits)
{
    const std::pair<qint64, const char *> cases[] = {{1, "1 byte"}, {999, "999 bytes"}, {1000, "1.0 kB"},
        {999'949, "999.9 kB"}, {999'950, "1.0 MB"}, {1'000'000'000, "1.0 GB"}};
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(RecordingPreviewModel::sizeText(bytes), QString::fromUtf8(text)) << bytes;
}

TEST_F(RecordingPreviewTest, ToastsHideAfterTheirOwnTime)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    // A newer message keeps its full 2.4 s.
    model.showToast(QStringLiteral("Saved"));
    // In virtual time the first toast shows at t = 0 and the second at t = 1.0. At t = 2.5 the
    // first's 2.4 s have passed while the second stays up; it is still there at 3.39 and gone at
    // 3.41, which is 2.4 s after its own start.
    scheduler.advance(1.0);
    model.showToast(QStringLiteral("Video copied"));
    scheduler.advance(1.5);
    EXPECT_EQ(model.toast(), QStringLiteral("Video copied")) << "the first one's timer leaves the newer one alone";
    scheduler.advance(0.89);
    EXPECT_EQ(model.toast(), QStringLiteral("Video copied"));
    scheduler.advance(0.02);
    EXPECT_FALSE(model.toast());

    // The same message twice hides 2.4 s after the first.
    model.showToast(QStringLiteral("Saved"));
    scheduler.advance(1.0);
    model.showToast(QStringLiteral("Saved"));
    // The repeat starts at t = 3.41. The toast is still there at 5.80 and gone at 5.82, which is
    // 2.4 s after the first call and not after the repeat, so identical text does not restart the
    // timer.
    scheduler.advance(1.39);
    EXPECT_EQ(model.toast(), QStringLiteral("Saved"));
    scheduler.advance(0.02);
    EXPECT_FALSE(model.toast());
}

TEST_F(RecordingPreviewTest, VideoHeightFollowsTheAspect)
{
    // With the player 376 wide, the height is 376 / aspect held between 150 and 360. For example,
    // 1.6 gives 235, 16:9 gives 211.5, 4:3 gives 282, 3 would give 125.3 and is raised to 150, and
    // 0.5 would give 752 and is cut to 360. An aspect of 0 also gives 360.
    const std::pair<double, double> cases[] = {{0, 360}, {0.1, 360}, {1.6, 235}, {16.0 / 9.0, 211.5}, {4.0 / 3.0, 282},
        {3, 150}, {0.5, 360}};
    for (const auto &[aspect, height] : cases)
        EXPECT_NEAR(RecordingPreviewView::videoHeight(aspect), height, 1e-9) << aspect;

    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    // The third argument is the aspect; 1.6 yields the 235-high video placed under the 26-high
    // strip, with 12 on each side of a 400-wide view.
    RecordingPreviewView view(model, nullptr, 1.6);
    EXPECT_EQ(view.width(), 400);
    EXPECT_EQ(view.sizeHint().width(), 400);
    EXPECT_EQ(view.strip()->geometry(), QRect(0, 0, 400, 26));
    EXPECT_EQ(view.playerView()->geometry(), QRect(12, 26, 376, 235));
    EXPECT_EQ(view.muteButton()->geometry(), QRect(8, 235 - 8 - 28, 28, 28)) << "8 in from the video's bottom left";
    EXPECT_FALSE(view.silentWarning()->isVisible());
    // Only a lower bound is checked: the rows below the video add more than 100 to strip plus
    // video.
    EXPECT_GT(view.height(), 235 + 26 + 100);

    // Without a player the area is plain black inside its rim.
    const QImage image = view.playerView()->grab().toImage();
    // (188, 117) is the centre of the 376 × 235 area, well away from the rim.
    EXPECT_EQ(QColor(image.pixel(188, 117)), QColor(Qt::black));
}

TEST_F(RecordingPreviewTest, ProgressReadsAWholePercentage)
{
    // The percentage truncates rather than rounds, so 0.999 reads 99%. It is also held to 0–100,
    // so overshoot reads 100% and a negative value 0%.
    const std::pair<double, const char *> cases[] = {
        {0, "0%"}, {0.5, "50%"}, {0.999, "99%"}, {1, "100%"}, {1.5, "100%"}, {-0.2, "0%"}};
    for (const auto &[progress, text] : cases)
        EXPECT_EQ(ExportProgress::percentText(progress), QString::fromLatin1(text)) << progress;
    const std::pair<RecordingFormat, const char *> labels[] = {{RecordingFormat::Mov, "Copying…"},
        {RecordingFormat::Mp4, "Saving MP4…"}, {RecordingFormat::Gif, "Making GIF…"},
        {RecordingFormat::Clip, "Making clip…"}, {RecordingFormat::Zoom, "Zooming…"}};
    for (const auto &[format, label] : labels)
        EXPECT_EQ(ExportProgress::label(format), QString::fromUtf8(label));
}

TEST_F(RecordingPreviewTest, ZoomLevelsReadWithAFullStopInTwentySixSteps)
{
    // levelText must use a full stop whatever the default locale. German is used because its own
    // decimal separator is a comma. The previous default is put back afterwards so later tests
    // read levels normally.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ZoomControls::levelText(1.25), QStringLiteral("1.25×"));
    EXPECT_EQ(ZoomControls::levelText(2.5), QStringLiteral("2.50×"));
    EXPECT_EQ(ZoomControls::levelText(1.75), QStringLiteral("1.75×"));
    QLocale::setDefault(before);

    QSet<QString> levels;
    // The sweep runs from 1.0 to 2.8 in 0.001 steps, past both ends, and expects 26 distinct
    // texts. That matches 0.05 steps from 1.25 to 2.5: (2.5 − 1.25) / 0.05 + 1 = 26.
    for (double v = 1.0; v <= 2.8; v += 0.001)
        levels.insert(ZoomControls::levelText(ZoomControls::snappedLevel(v)));
    EXPECT_EQ(levels.size(), 26);
    // 1.975 is the midpoint between 1.95 and 2.0, and the two probes sit either side of it, so
    // snapping goes to the nearest 0.05.
    EXPECT_DOUBLE_EQ(ZoomControls::snappedLevel(1.974), 1.95);
    EXPECT_DOUBLE_EQ(ZoomControls::snappedLevel(1.976), 2.0);
}

TEST_F(RecordingPreviewTest, ZoomRowFollowsTheTrackTheModeAndASave)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    int changes = 0, saves = 0;
    model.onZoomChange = [&] { ++changes; };
    model.onSaveZoom = [&] { ++saves; };
    ZoomControls zoom(model);
    // 368 is the row width used inside the view, so the segment rectangles match the panel's.
    zoom.resize(368, zoom.sizeHint().height());
    zoom.show();

    // No track: the choice is unavailable and the note says why.
    EXPECT_FALSE(zoom.pickerEnabled());
    EXPECT_TRUE(zoom.showsNote());
    EXPECT_FALSE(zoom.showsLevelRow());

    // A track without clicks: zoom is fully available.
    model.setClicks(0);
    EXPECT_TRUE(zoom.pickerEnabled());
    EXPECT_FALSE(zoom.showsNote());
    EXPECT_FALSE(zoom.showsLevelRow());

    // Segment 0 is Off, 1 is Clicks and 2 is Follow, as the modes these clicks produce show. Each
    // click lands on the segment's centre.
    QTest::mouseClick(zoom.picker(), Qt::LeftButton, {}, zoom.picker()->segmentRect(1).center().toPoint());
    EXPECT_EQ(model.zoomMode(), ZoomMode::Clicks);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(zoom.showsLevelRow());
    // 1.75 is the default level, since this test's store holds no value.
    EXPECT_EQ(zoom.valueLabel()->text(), QStringLiteral("1.75×"));

    // The slider's ends.
    ThemeSlider *slider = zoom.slider();
    // End and Home send the slider to its maximum and minimum. Each move is one more onZoomChange,
    // so the mode click plus two moves gives 3.
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_DOUBLE_EQ(model.zoomLevel(), 2.5);
    EXPECT_EQ(zoom.valueLabel()->text(), QStringLiteral("2.50×"));
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(model.zoomLevel(), 1.25);
    EXPECT_EQ(zoom.valueLabel()->text(), QStringLiteral("1.25×"));
    EXPECT_EQ(changes, 3);
    QTest::mouseClick(zoom.saveZoomButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 1);

    // While a save runs the choice and Save Zoom rest.
    model.setExport(RecordingPreviewModel::Export {RecordingFormat::Gif, 0.42});
    EXPECT_FALSE(zoom.pickerEnabled());
    EXPECT_FALSE(zoom.saveZoomButton()->isEnabled());
    // Disabled, Save Zoom still draws its content, at 0.4 opacity.
    EXPECT_DOUBLE_EQ(zoom.saveZoomButton()->contentOpacity(), 0.4);
    model.setExport(std::nullopt);
    EXPECT_TRUE(zoom.pickerEnabled());

    // Off takes the level row away.
    QTest::mouseClick(zoom.picker(), Qt::LeftButton, {}, zoom.picker()->segmentRect(0).center().toPoint());
    EXPECT_EQ(model.zoomMode(), ZoomMode::Off);
    EXPECT_FALSE(zoom.showsLevelRow());
}

TEST_F(RecordingPreviewTest, ASaveSwapsTheActionsForItsProgress)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    // Clicks are set so the picker starts enabled; disabling it below can then come only from the
    // save.
    model.setClicks(2);
    int cancels = 0;
    model.onCancelExport = [&] { ++cancels; };
    RecordingPreviewView view(model, nullptr, 16.0 / 9.0);
    view.show();
    EXPECT_TRUE(view.primaryRow()->isVisible());
    // The progress row exists only while a save runs; with none, exportProgress() is null.
    EXPECT_EQ(view.exportProgress(), nullptr);

    model.setExport(RecordingPreviewModel::Export {RecordingFormat::Clip, 0.42});
    ASSERT_NE(view.exportProgress(), nullptr);
    EXPECT_TRUE(view.exportProgress()->isVisible());
    // The row is visible at once, while the actions row hides only after the second of virtual
    // time lets the cross-fade finish.
    advance(1.0);
    EXPECT_FALSE(view.primaryRow()->isVisible());
    // 34 high, 4 more than the 30-high action slot, as the motion test checks.
    EXPECT_EQ(view.exportProgress()->height(), 34);
    EXPECT_FALSE(view.saveAsButton()->isEnabled());
    EXPECT_FALSE(view.zoomControls()->pickerEnabled());
    // Copy, Show in Folder and Move to Trash stay usable during a save; only Save As and the zoom
    // choice are held.
    for (IconHoverStyle *button : {view.copyButton(), view.revealButton(), view.deleteButton()})
        EXPECT_TRUE(button->isEnabled()) << button->toolTip().toStdString();

    model.setExport(RecordingPreviewModel::Export {RecordingFormat::Clip, 0.5});
    EXPECT_DOUBLE_EQ(view.exportProgress()->progress(), 0.5);
    // Cancel only hands the request to onCancelExport. Here that callback only counts, so the save
    // goes on until the export is cleared below.
    QTest::mouseClick(view.exportProgress()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);

    model.setExport(std::nullopt);
    // The getter turns null as soon as the export is cleared, even though, when animated, the old
    // row is still leaving (see the motion test).
    EXPECT_EQ(view.exportProgress(), nullptr);
    EXPECT_TRUE(view.primaryRow()->isVisible());
    EXPECT_TRUE(view.saveAsButton()->isEnabled());
}

TEST_F(RecordingPreviewTest, ReturnThenLeavingTheNameCommitsTwice)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    QStringList commits;
    // Commits are recorded in order, so the duplicate from Return and then leaving the field shows
    // as two entries.
    model.onRename = [&](const QString &name) { commits << name; };
    RecordingPreviewView view(model, nullptr, 1.6);
    RenameField *field = view.renameField();
    QLineEdit *edit = field->lineEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("Demo"));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(field->toolTip(), QStringLiteral("Click to rename"));

    // Focus events are sent directly, so the test does not depend on window activation in an
    // offscreen run; MouseFocusReason stands for a click.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &in);
    EXPECT_TRUE(commits.isEmpty()) << "gaining the focus commits nothing";
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Launch"));
    // The model's title follows each keystroke, yet onRename waits for Return or for leaving the
    // field.
    EXPECT_EQ(model.title(), QStringLiteral("Launch")) << "typing edits the title";
    EXPECT_TRUE(commits.isEmpty()) << "no rename while typing";
    QTest::keyClick(edit, Qt::Key_Return);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(commits, QStringList({QStringLiteral("Launch"), QStringLiteral("Launch")}));

    // A failed rename: the field shows the actual name, the facts line the error in orange.
    model.setTitle(QStringLiteral("Demo"));
    model.setRenameError(QStringLiteral("That name is taken."));
    EXPECT_EQ(edit->text(), QStringLiteral("Demo"));
    EXPECT_EQ(view.factsLine()->text(), QStringLiteral("That name is taken."));
    EXPECT_EQ(view.factsLine()->color(), Theme::orange());
    // With the error cleared, the facts line returns to the details, here only "1 click" because
    // no facts or size are set, in the secondary text colour.
    model.setRenameError(std::nullopt);
    model.setClicks(1);
    EXPECT_EQ(view.factsLine()->text(), QStringLiteral("1 click"));
    EXPECT_EQ(view.factsLine()->color(), Theme::text(Theme::TextRole::Secondary));
}

// A name longer than the field: its start with "…" while it isn't edited; the whole name to edit, the cursor
// kept where a click put it, and the whole edited name committed.
TEST_F(RecordingPreviewTest, ALongNameIsShortenedOnlyWhileItIsNotEdited)
{
    RecordingPreviewModel model(QStringLiteral("/tmp/recordings/Zinnet Recording 2026-12-15 at 08.06.19 (zoom).mov"),
        defaults.defaults(), scheduler);
    QStringList commits;
    model.onRename = [&](const QString &name) { commits << name; };
    RecordingPreviewView view(model, nullptr, 1.6);
    // The view is resized and laid out so the field has its real width before its text is measured
    // for shortening.
    view.resize(view.sizeHint());
    view.show();
    settleLayout();
    QLineEdit *edit = view.renameField()->lineEdit();
    // The shown view took the keyboard here; the panel leaves it where it was until the field is clicked.
    edit->clearFocus();
    const QString whole = QStringLiteral("Zinnet Recording 2026-12-15 at 08.06.19 (zoom)");
    ASSERT_EQ(model.title(), whole);
    commits.clear();
    // Shortened means a prefix of the whole name plus one "…" character, shorter than the whole
    // name, with the cursor at 0 so the name's start shows.
    const auto shortened = [&] {
        const QString text = edit->text();
        return text.size() < whole.size() && text.endsWith(QStringLiteral("…")) && whole.startsWith(text.chopped(1))
            && edit->cursorPosition() == 0;
    };
    EXPECT_TRUE(shortened()) << edit->text().toStdString();

    // A click on a panel not yet active puts the cursor before the focus arrives.
    edit->setCursorPosition(7);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &in);
    EXPECT_EQ(edit->text(), whole);
    EXPECT_EQ(edit->cursorPosition(), 7);
    // end(false) moves to the end without selecting, so " b" is appended rather than replacing
    // text.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral(" b"));
    EXPECT_EQ(model.title(), whole + QStringLiteral(" b"));

    // Leaving the field without Return commits the whole edited name once. The field then shows a
    // shortened form again, while the model keeps the whole name.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(commits, QStringList({whole + QStringLiteral(" b")}));
    EXPECT_TRUE(shortened()) << edit->text().toStdString();
    EXPECT_EQ(model.title(), whole + QStringLiteral(" b"));
}

TEST_F(RecordingPreviewTest, ThePencilShowsOnHoverAndFocus)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    RecordingPreviewView view(model, nullptr, 1.6);
    RenameField *field = view.renameField();
    EXPECT_DOUBLE_EQ(field->pencilOpacity(), 0);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(field, &enter);
    // 0.3 s of virtual time is enough for the pencil's fade in either direction.
    advance(0.3);
    EXPECT_DOUBLE_EQ(field->pencilOpacity(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(field, &leave);
    advance(0.3);
    EXPECT_DOUBLE_EQ(field->pencilOpacity(), 0);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // Focus goes to the inner line edit, yet the field's pencil reacts, so the field follows its
    // edit's focus as well as hover.
    QApplication::sendEvent(field->lineEdit(), &in);
    advance(0.3);
    EXPECT_DOUBLE_EQ(field->pencilOpacity(), 1);
}

TEST_F(RecordingPreviewTest, ControlsHandTheirActionsToTheModel)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    QStringList calls;
    QWidget *anchor = nullptr;
    QList<RecordingFormat> saves;
    model.onMakeClip = [&] { calls << QStringLiteral("clip"); };
    model.onShare = [&](QWidget *view) {
        calls << QStringLiteral("share");
        anchor = view;
    };
    model.onPostToX = [&] { calls << QStringLiteral("post"); };
    model.onCopy = [&] { calls << QStringLiteral("copy"); };
    model.onReveal = [&] { calls << QStringLiteral("reveal"); };
    model.onDelete = [&] { calls << QStringLiteral("delete"); };
    model.onToggleMute = [&] { calls << QStringLiteral("mute"); };
    model.onSave = [&](RecordingFormat format) { saves << format; };
    RecordingPreviewView view(model, nullptr, 1.6);

    // Each button is clicked at its centre in the same order as the expected list below.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *> {view.makeClipButton(), view.shareButton(),
             view.postButton(), view.copyButton(), view.revealButton(), view.deleteButton(), view.muteButton()})
        QTest::mouseClick(button, Qt::LeftButton, {}, QRect(QPoint(), button->size()).center());
    EXPECT_EQ(calls, QStringList({QStringLiteral("clip"), QStringLiteral("share"), QStringLiteral("post"),
                         QStringLiteral("copy"), QStringLiteral("reveal"), QStringLiteral("delete"), QStringLiteral("mute")}));
    EXPECT_EQ(anchor, view.shareButton()) << "the share menu opens against the button";

    // Texts as the user reads them.
    EXPECT_EQ(view.copyButton()->toolTip(), QStringLiteral("Copy the video"));
    EXPECT_EQ(view.revealButton()->toolTip(), QStringLiteral("Show in Folder"));
    EXPECT_EQ(view.revealButton()->accessibleName(), QStringLiteral("Show in Folder"));
    EXPECT_EQ(view.deleteButton()->toolTip(), QStringLiteral("Move to Trash"));
    EXPECT_EQ(view.shareButton()->toolTip(), QStringLiteral("Open with another app, email or copy"));
    // Only the end of this tooltip is checked: the shortcut hint.
    EXPECT_TRUE(view.postButton()->toolTip().endsWith(QStringLiteral("(Ctrl+V).")));
    EXPECT_TRUE(view.makeClipButton()->isProminent());
    EXPECT_GT(view.makeClipButton()->width(), view.shareButton()->width()) << "Make a Clip takes the room left";

    // The sound switch follows the model.
    EXPECT_EQ(view.muteButton()->toolTip(), QStringLiteral("Turn the sound on"));
    EXPECT_EQ(view.muteButton()->accessibleName(), QStringLiteral("Sound off"));
    // Unmuting changes the tooltip, the accessible name and the symbol together.
    model.setMuted(false);
    EXPECT_EQ(view.muteButton()->toolTip(), QStringLiteral("Mute"));
    EXPECT_EQ(view.muteButton()->accessibleName(), QStringLiteral("Sound on"));
    EXPECT_EQ(view.muteButton()->symbol(), QStringLiteral("speaker.wave.2.fill"));

    // Save As offers four formats, each handed on.
    QMenu menu;
    // fillSaveAsMenu is static and takes the model, so the menu can be filled and triggered
    // without a view. Each action calls onSave with its format, in menu order.
    RecordingPreviewView::fillSaveAsMenu(menu, model);
    QStringList titles;
    for (QAction *action : menu.actions()) {
        titles << action->text();
        action->trigger();
    }
    EXPECT_EQ(titles, QStringList({QStringLiteral("Movie (MOV, original)"), QStringLiteral("MP4 (H.264)"),
                          QStringLiteral("Animated GIF (no sound)"), QStringLiteral("Vertical Clip (9:16)")}));
    EXPECT_EQ(saves, QList({RecordingFormat::Mov, RecordingFormat::Mp4, RecordingFormat::Gif, RecordingFormat::Clip}));
}

TEST_F(RecordingPreviewTest, ANewerToastReplacesTheShownOneInPlace)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    RecordingPreviewView view(model, nullptr, 1.6);
    view.show();
    PreviewToast *toast = view.toast();
    EXPECT_FALSE(toast->isVisible());
    model.showToast(QStringLiteral("Saved"));
    // One second lets the entrance finish, so presence reads 1.
    advance(1.0);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_NEAR(toast->presence(), 1, 0.01);
    // 10 from the top and 28 high, centred within a pixel on the player's width.
    EXPECT_EQ(toast->y(), 10);
    EXPECT_EQ(toast->height(), 28);
    EXPECT_NEAR(toast->geometry().center().x(), view.playerView()->width() / 2, 1);

    model.showToast(QStringLiteral("Clip saved · Caption copied"));
    EXPECT_EQ(toast->text(), QStringLiteral("Clip saved · Caption copied"));
    EXPECT_NEAR(toast->presence(), 1, 0.01) << "replaced in place, not brought in again";
    EXPECT_NEAR(toast->geometry().center().x(), view.playerView()->width() / 2, 1);
    // The second toast started at t = 1.0, so its 2.4 s end at 3.4. Advancing to 3.7 leaves 0.3 s
    // for it to fade out.
    advance(2.7);
    EXPECT_FALSE(toast->isVisible());

    // The silence warning is a row of its own that stays.
    model.setSilentWarning(true);
    EXPECT_TRUE(view.silentWarning()->isVisible());
}

TEST_F(RecordingPreviewTest, TheWarningComesDownFromItsTopEdgeWithThePanelFollowing)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    RecordingPreviewView view(model, nullptr, 1.6);
    PanelHeight panel(view);
    view.show();
    settleLayout();
    // The height without the warning, read after PanelHeight has settled the shown view.
    const int before = view.height();
    SlideReveal *reveal = view.silentWarningReveal();
    QWidget *box = reveal->content();

    model.setSilentWarning(true);
    EXPECT_TRUE(view.silentWarning()->isVisible()) << "on its way in at once";
    QList<int> heights;
    // Four frame intervals keep the reveal mid-way and give four height samples, each of which
    // must match the hint.
    for (int frame = 0; frame < 4; ++frame) {
        advance(AnimatedValue::kFrameInterval);
        settleLayout();
        heights << view.height();
        EXPECT_EQ(view.height(), view.sizeHint().height()) << "the panel follows each step, clipping nothing";
    }
    // Mid-way: partly faded, partly above its place, and the room for it partly open.
    const double p = reveal->progress();
    EXPECT_GT(p, 0.1);
    EXPECT_LT(p, 0.9);
    EXPECT_NEAR(drawnOpacity(box), p, 1e-9);
    // At progress p the content sits (1 − p) of its height above its place. For example, a 40-high
    // box at p = 0.25 sits at y = −30.
    EXPECT_NEAR(box->y(), -(1 - p) * box->height(), 1);
    EXPECT_LT(box->y(), -4);
    // With the box at y = −30 and 40 high, the reveal is 10 high: only the part below its top edge
    // takes room.
    EXPECT_EQ(reveal->height(), box->height() + box->y()) << "the warning's bottom edge leads it in";
    EXPECT_GT(view.height(), before);
    EXPECT_LT(view.height(), before + box->height());
    // Mid-way, the zoom row keeps its full 12 gap below the reveal's moving bottom edge.
    EXPECT_EQ(inView(view.zoomControls(), view).top(), inView(reveal, view).bottom() + 1 + 12);

    advance(1.0);
    settleLayout();
    heights << view.height();
    EXPECT_DOUBLE_EQ(reveal->progress(), 1);
    EXPECT_EQ(box->y(), 0);
    EXPECT_DOUBLE_EQ(drawnOpacity(box), 1);
    // Settled: 12 below the facts, 368 wide like every row, and 12 above the zoom row.
    const QRect warning = inView(view.silentWarning(), view);
    EXPECT_EQ(warning.left(), 16);
    EXPECT_EQ(warning.width(), 368);
    EXPECT_EQ(warning.top(), inView(view.factsLine(), view).bottom() + 1 + 12);
    EXPECT_EQ(inView(view.zoomControls(), view).top(), warning.bottom() + 1 + 12);
    // Settled, the warning adds its own height plus one 12 gap to the view.
    EXPECT_EQ(view.height(), before + 12 + warning.height());
    // Five samples with at least four distinct values show the height moved with the frames rather
    // than jumping.
    EXPECT_GE(QSet<int>(heights.begin(), heights.end()).size(), 4) << "the height grew step by step";
    EXPECT_GE(panel.changes, 4);

    // Taken away, it leaves the same way and gives all its room back.
    model.setSilentWarning(false);
    // The exit is checked mid-way too: still visible and above its place, hidden only once done,
    // and then the height is exactly what it was before.
    advance(4 * AnimatedValue::kFrameInterval);
    settleLayout();
    EXPECT_GT(reveal->progress(), 0.1);
    EXPECT_LT(reveal->progress(), 0.9);
    EXPECT_LT(box->y(), -4);
    EXPECT_TRUE(view.silentWarning()->isVisible());
    advance(1.0);
    settleLayout();
    EXPECT_FALSE(view.silentWarning()->isVisible());
    EXPECT_EQ(view.height(), before);
}

TEST_F(RecordingPreviewTest, UnderReduceMotionTheRowsComeAndGoAtOnce)
{
    // Reduce Motion is set before the model and view are built.
    Appearance::shared().overrideReduceMotion(true);
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    model.setClicks(2);
    RecordingPreviewView view(model, nullptr, 1.6);
    PanelHeight panel(view);
    view.show();
    settleLayout();
    const int before = view.height();

    model.setSilentWarning(true);
    settleLayout();
    // With no advance at all the reveal is already at 1 and its content in place, so no slide
    // runs.
    EXPECT_DOUBLE_EQ(view.silentWarningReveal()->progress(), 1);
    EXPECT_EQ(view.silentWarningReveal()->content()->y(), 0);
    const int warned = view.height();
    EXPECT_EQ(warned, before + 12 + view.silentWarning()->height());

    model.setZoomMode(ZoomMode::Follow);
    settleLayout();
    SlideReveal *level = view.zoomControls()->levelReveal();
    EXPECT_DOUBLE_EQ(level->progress(), 1);
    EXPECT_EQ(view.height(), warned + level->height());
    // The level row adds 8 plus Save Zoom's height: the gap below the mode row and the button
    // itself.
    EXPECT_EQ(level->height(), 8 + view.zoomControls()->saveZoomButton()->height());

    // The progress row, and back again, with Cancel itself ending the save.
    model.onCancelExport = [&] { model.setExport(std::nullopt); };
    model.setExport(RecordingPreviewModel::Export {RecordingFormat::Mov, 0.1});
    settleLayout();
    // A mix of 1 means the slot has fully changed over to the progress row.
    EXPECT_DOUBLE_EQ(view.actionSlot()->mix(), 1);
    EXPECT_FALSE(view.primaryRow()->isVisible());
    EXPECT_EQ(view.exportProgress()->geometry(), QRect(0, 0, view.actionSlot()->width(), 34));
    QTest::mouseClick(view.exportProgress()->cancelButton(), Qt::LeftButton);
    settleLayout();
    EXPECT_EQ(view.actionSlot()->progress(), nullptr) << "gone at once, deleted safely after its own click";
    EXPECT_TRUE(view.findChildren<ExportProgress *>().isEmpty());
    EXPECT_TRUE(view.primaryRow()->isVisible());
    EXPECT_DOUBLE_EQ(drawnOpacity(view.primaryRow()), 1);

    model.setZoomMode(ZoomMode::Off);
    model.setSilentWarning(false);
    settleLayout();
    EXPECT_EQ(view.height(), before);
}

TEST_F(RecordingPreviewTest, TheZoomLevelRowSlidesWithTheModeAndOnlyWithIt)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    // Zero clicks gives a track, so the picker is enabled.
    model.setClicks(0);
    RecordingPreviewView view(model, nullptr, 1.6);
    PanelHeight panel(view);
    view.show();
    settleLayout();
    const int before = view.height();
    ZoomControls *zoom = view.zoomControls();
    SlideReveal *level = zoom->levelReveal();
    QWidget *row = level->content();
    EXPECT_FALSE(level->isVisible()) << "Off: no row, and no spacing for it";

    // "On Clicks" brings it down from its top edge with a fade.
    QTest::mouseClick(zoom->picker(), Qt::LeftButton, {}, zoom->picker()->segmentRect(1).center().toPoint());
    EXPECT_TRUE(zoom->showsLevelRow());
    // Four frame intervals keep the slide mid-way, so the fade and offset can be compared with
    // progress.
    advance(4 * AnimatedValue::kFrameInterval);
    settleLayout();
    double p = level->progress();
    EXPECT_GT(p, 0.1);
    EXPECT_LT(p, 0.9);
    EXPECT_NEAR(drawnOpacity(row), p, 1e-9);
    EXPECT_NEAR(row->y(), -(1 - p) * row->height(), 1);
    EXPECT_GT(view.height(), before);
    EXPECT_LT(view.height(), before + row->height());
    EXPECT_EQ(view.height(), view.sizeHint().height());

    advance(1.0);
    settleLayout();
    EXPECT_EQ(row->y(), 0);
    EXPECT_DOUBLE_EQ(drawnOpacity(row), 1);
    const QRect saveZoom = inView(zoom->saveZoomButton(), view);
    EXPECT_EQ(saveZoom.top(), inView(zoom->picker(), view).bottom() + 1 + 8) << "8 below the mode row";
    EXPECT_EQ(inView(zoom, view).bottom(), saveZoom.bottom());
    const int opened = view.height();
    // Opening adds 8 plus Save Zoom's height, the same as under Reduce Motion.
    EXPECT_EQ(opened, before + 8 + saveZoom.height());

    // Another mode keeps it in place.
    QTest::mouseClick(zoom->picker(), Qt::LeftButton, {}, zoom->picker()->segmentRect(2).center().toPoint());
    EXPECT_EQ(model.zoomMode(), ZoomMode::Follow);
    settleLayout();
    EXPECT_DOUBLE_EQ(level->progress(), 1);
    EXPECT_EQ(view.height(), opened);

    // "Off" takes it back up the same way.
    QTest::mouseClick(zoom->picker(), Qt::LeftButton, {}, zoom->picker()->segmentRect(0).center().toPoint());
    EXPECT_FALSE(zoom->showsLevelRow());
    advance(4 * AnimatedValue::kFrameInterval);
    settleLayout();
    p = level->progress();
    EXPECT_GT(p, 0.1);
    EXPECT_LT(p, 0.9);
    EXPECT_LT(row->y(), -4);
    EXPECT_GT(view.height(), before);
    advance(1.0);
    settleLayout();
    EXPECT_FALSE(level->isVisible());
    EXPECT_EQ(view.height(), before);

    // The track going and coming changes what shows without motion.
    model.setZoomMode(ZoomMode::Clicks);
    advance(1.0);
    model.setClicks(std::nullopt);
    EXPECT_FALSE(zoom->showsLevelRow());
    EXPECT_FALSE(level->isVisible());
    EXPECT_TRUE(zoom->showsNote());
    model.setClicks(3);
    EXPECT_DOUBLE_EQ(level->progress(), 1);
    EXPECT_TRUE(level->isVisible());
}

TEST_F(RecordingPreviewTest, ASaveTakesThePlaceOfTheActionsInMotion)
{
    RecordingPreviewModel model(QString::fromLatin1(kMovie), defaults.defaults(), scheduler);
    RecordingPreviewView view(model, nullptr, 1.6);
    PanelHeight panel(view);
    view.show();
    settleLayout();
    const int before = view.height();
    PreviewActionSlot *slot = view.actionSlot();
    const QRect secondary = inView(view.copyButton(), view);
    // 30 high with the actions; the progress row is 34, so the slot grows by 4 as they swap.
    EXPECT_EQ(slot->height(), 30);

    // The progress row comes up from the slot's bottom edge as it fades in; the actions fade where they are.
    model.setExport(RecordingPreviewModel::Export {RecordingFormat::Gif, 0.3});
    ExportProgress *progress = view.exportProgress();
    ASSERT_NE(progress, nullptr);
    advance(4 * AnimatedValue::kFrameInterval);
    settleLayout();
    const double mix = slot->mix();
    EXPECT_GT(mix, 0.1);
    EXPECT_LT(mix, 0.9);
    EXPECT_TRUE(view.primaryRow()->isVisible());
    EXPECT_NEAR(drawnOpacity(view.primaryRow()), 1 - mix, 1e-9);
    EXPECT_EQ(view.primaryRow()->y(), 0);
    EXPECT_NEAR(drawnOpacity(progress), mix, 1e-9);
    // The progress row rises from below: at mix 0.25 it would sit (1 − 0.25) × 34 = 25.5 below the
    // slot's top.
    EXPECT_NEAR(progress->y(), (1 - mix) * 34, 1);
    EXPECT_GT(progress->y(), 4);
    EXPECT_EQ(progress->height(), 34);
    // Mid-way the slot's height lies between 30 and 34, following the mix.
    EXPECT_GE(slot->height(), 31);
    EXPECT_LE(slot->height(), 33);
    EXPECT_EQ(view.height(), view.sizeHint().height());

    advance(1.0);
    settleLayout();
    EXPECT_FALSE(view.primaryRow()->isVisible());
    EXPECT_EQ(progress->geometry(), QRect(0, 0, slot->width(), 34));
    EXPECT_DOUBLE_EQ(drawnOpacity(progress), 1);
    EXPECT_EQ(view.height(), before + 4);
    EXPECT_EQ(inView(view.copyButton(), view).top(), secondary.top() + 4) << "the row below moves with the slot";

    // Ended: the row goes back down and out, the actions fade in; the row is deleted once gone.
    model.setExport(std::nullopt);
    EXPECT_EQ(view.exportProgress(), nullptr);
    advance(4 * AnimatedValue::kFrameInterval);
    settleLayout();
    // exportProgress() is already null, while the slot still holds the leaving row.
    ASSERT_EQ(slot->progress(), progress) << "still leaving";
    EXPECT_GT(progress->y(), 4);
    EXPECT_GT(drawnOpacity(progress), 0.1);
    EXPECT_TRUE(view.primaryRow()->isVisible());
    advance(1.0);
    settleLayout();
    EXPECT_EQ(slot->progress(), nullptr);
    EXPECT_TRUE(view.findChildren<ExportProgress *>().isEmpty());
    EXPECT_DOUBLE_EQ(drawnOpacity(view.primaryRow()), 1);
    EXPECT_EQ(view.height(), before);

    // A save that starts again while the last row is still leaving brings that row back: never two.
    model.setExport(RecordingPreviewModel::Export {RecordingFormat::Mov, 0});
    progress = view.exportProgress();
    advance(6 * AnimatedValue::kFrameInterval);
    model.setExport(std::nullopt);
    advance(2 * AnimatedValue::kFrameInterval);
    model.setExport(RecordingPreviewModel::Export {RecordingFormat::Zoom, 0.2});
    EXPECT_EQ(view.exportProgress(), progress);
    EXPECT_EQ(view.exportProgress()->format(), RecordingFormat::Zoom);
    advance(1.0);
    settleLayout();
    EXPECT_EQ(view.findChildren<ExportProgress *>().size(), 1);
    EXPECT_EQ(progress->geometry(), QRect(0, 0, slot->width(), 34));
    EXPECT_FALSE(view.primaryRow()->isVisible());
}

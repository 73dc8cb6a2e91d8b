// RecordingPreviewController.cpp: the panel's life (making, placing, sliding in, fitting, fading out), what is
// read about the movie, the silence check, the live zoom and the actions of the panel.
#include "recordings/RecordingPreviewController.h"

#include "base/Background.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "media/MoviePlayer.h"
#include "platform/FileHandoff.h"
#include "platform/UserDefaults.h"
#include "platform/WindowStack.h"
#include "recorder/HudButton.h"
#include "recorder/RecorderPanel.h"
#include "recorder/RecordingTrack.h"
#include "recordings/AudioCheck.h"
#include "recordings/FrameRenderer.h"
#include "recordings/RecordingExportJob.h"
#include "recordings/RecordingInfo.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingPreviewModel.h"
#include "recordings/RecordingPreviewView.h"
#include "recordings/RenderPlan.h"
#include "theme/AnimatedValue.h"
#include "theme/Icons.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QUrlQuery>
#include <QWindow>

namespace {

// The controller installed by setShared and returned by shared(); the destructor clears it only
// while it still points at the controller being destroyed, so a newer one installed meanwhile
// stays.
RecordingPreviewController *s_shared = nullptr;

// Side of the square close button in pixels; half of it is passed as the corner radius, so the
// button draws as a circle.
constexpr int kCloseSide = 18;

// Falls back from the given screen to the primary screen, then to the first screen listed, and
// only when there is no screen at all to a fixed rectangle, so placement always has a frame to fit
// into.
QRect visibleFrame(QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().constFirst();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

// Mov, Clip and Zoom break out of the switch to the QuickTime filter, matching suffix(), which
// gives all three the "mov" extension.
QString fileFilter(RecordingFormat format)
{
    switch (format) {
    case RecordingFormat::Mp4:
        return QStringLiteral("MPEG-4 movie (*.mp4)");
    case RecordingFormat::Gif:
        return QStringLiteral("GIF image (*.gif)");
    case RecordingFormat::Mov:
    case RecordingFormat::Clip:
    case RecordingFormat::Zoom:
        break;
    }
    return QStringLiteral("QuickTime movie (*.mov)");
}

// The extension the save dialog appends and saveAs proposes; every format other than MP4 and GIF,
// Clip and Zoom included, gets "mov".
QString suffix(RecordingFormat format)
{
    switch (format) {
    case RecordingFormat::Mp4:
        return QStringLiteral("mp4");
    case RecordingFormat::Gif:
        return QStringLiteral("gif");
    default:
        return QStringLiteral("mov");
    }
}

// Short name of a check result for the log line in checkSilence; a value outside the enumeration
// also comes out as "unknown".
const char *checkName(AudioCheck::Result result)
{
    switch (result) {
    case AudioCheck::Result::Sound:
        return "sound";
    case AudioCheck::Result::Silent:
        return "silent";
    case AudioCheck::Result::NoAudioTrack:
        return "noAudioTrack";
    case AudioCheck::Result::Unknown:
        return "unknown";
    }
    return "unknown";
}

} // namespace

// Only keeps the scheduler and defaults; no panel, model, player or job exists until one of the
// show calls.
RecordingPreviewController::RecordingPreviewController(Scheduler &scheduler, UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_defaults(defaults)
{
}

RecordingPreviewController::~RecordingPreviewController()
{
    if (s_shared == this)
        s_shared = nullptr;
    // A running export job goes first, before the panel it reports into is taken apart.
    delete m_job;
    // Nothing the panel does while it is taken apart reaches the file any more.
    m_model = nullptr;
    m_view = nullptr;
    // The panel is deleted at once here, not faded out as in close(); the model and player are
    // children of the view and go with it.
    delete m_panel.data();
}

RecordingPreviewController *RecordingPreviewController::shared()
{
    return s_shared;
}

void RecordingPreviewController::setShared(RecordingPreviewController *controller)
{
    s_shared = controller;
}

// Placement.

QPoint RecordingPreviewController::placement(const QRect &visible, const QSize &size, const std::optional<QRect> &window)
{
    // Without a window the panel sits kEdgeInset in from the bottom-right corner of the visible
    // frame. With one it goes kWindowGap right of the window, centred on it vertically, or centred
    // on it horizontally when that would cross the frame's right edge. Example: frame
    // (0,0,1000,800), panel 300x200, window (600,100,300,400): x = 900 + gap overflows 1000, so x
    // = 750 − 150 = 600; y = 300 − 100 = 200.
    const double right = visible.x() + visible.width();
    const double bottom = visible.y() + visible.height();
    if (!window)
        return QPoint(int(right - size.width() - kEdgeInset), int(bottom - size.height() - kEdgeInset));
    const QRectF frame(*window);
    double x = frame.x() + frame.width() + kWindowGap;
    double y = frame.center().y() - size.height() / 2.0;
    if (right < x + size.width())
        x = frame.center().x() - size.width() / 2.0;
    // The bottom clamp comes first and the top clamp last, so a panel taller than the frame ends
    // up at the top margin.
    y = std::min(y, bottom - size.height() - kVerticalMargin);
    y = std::max(y, visible.y() + kVerticalMargin);
    return QPoint(int(std::lround(x)), int(std::lround(y)));
}

// Showing.

void RecordingPreviewController::show(const ScreenRecorder::Saved &saved, QScreen *screen)
{
    // checkSilence runs after showMovie because it needs the new model; a just-saved recording
    // also brings its track, so none is read from disk.
    showMovie(saved.url, screen, nullptr, saved.track);
    checkSilence(saved);
}

void RecordingPreviewController::show(const QString &path, QWidget *window)
{
    // Asking again for the movie already shown only raises its panel when covered, keeping
    // playback, zoom and any export; any other path replaces the panel.
    if (m_panel && m_panel->isVisible() && m_model && m_model->url() == path) {
        WindowStack::raiseIfCovered(m_panel->windowHandle());
        return;
    }
    QScreen *screen = window ? window->screen() : nullptr;
    showMovie(path, screen, window, std::nullopt);
}

void RecordingPreviewController::showMovie(
    const QString &path, QScreen *screen, QWidget *window, const std::optional<RecordingTrack> &track)
{
    // close() cancels the export and zoom work of the movie before and fades its panel out, so
    // only one panel is the controller's at a time.
    close();

    // The recording just saved brings its track along; anything else reads it from beside the movie, once,
    // away from the interface (an hour's track is several megabytes).
    m_track = track;

    // composited is an optional hook; when none is set the panel is made as composited.
    auto *panel = new RecorderPanel(!composited || composited());
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    // Its buttons and text sit over whatever lies behind: frosted where the desktop blurs it, else opaque.
    panel->setFrosted(true);
    // The model's actions are wired at once; each checks later whether this model is still the one
    // shown.
    auto *model = new RecordingPreviewModel(path, m_defaults, m_scheduler);
    wire(*model);
    // The player starts muted; onToggleMute is what unmutes it.
    auto *player = new MoviePlayer(path);
    player->setMuted(true);
    if (!player->failure().isEmpty())
        model->setToast(player->failure()); // stays: the panel shows nothing else
    // A sound that can't play shows on the sound button, muted again: a click tries once more.
    connect(player, &MoviePlayer::soundFailed, model, [player, model](const QString &reason) {
        player->setMuted(true);
        model->setMuted(true);
        model->setSoundProblem(reason);
    });
    panel->setWindowTitle(model->title());

    // The aspect comes from the track's capture size when a track came along, else from the
    // movie's shown size, else kDefaultAspect; e.g. a 1920x1080 capture gives about 1.78. The
    // height check keeps a zero height out of the division.
    double aspect = kDefaultAspect;
    if (m_track && m_track->capture.videoHeight >= 1)
        aspect = double(m_track->capture.videoWidth) / m_track->capture.videoHeight;
    else if (const QSize shown = player->shownSize(); !shown.isEmpty())
        aspect = double(shown.width()) / shown.height(); // the track comes later: the movie's own
    auto *view = new RecordingPreviewView(*model, player, aspect);
    model->setParent(view); // the view shows the model until its panel is gone
    // With the player a child of the view too, the model and player are destroyed together with
    // the view.
    player->setParent(view);

    // The round close button at the right end of the clear strip.
    auto *closeButton = new HudButton(QSize(kCloseSide, kCloseSide), kCloseSide / 2.0);
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    // The label draws an 8-pixel cross centred in the button, white at the opacity the button
    // passes in.
    closeButton->setLabel([](QPainter &painter, const QRectF &rect, double opacity) {
        const qreal side = 8;
        Icons::paint(painter, QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side),
            QStringLiteral("xmark"), QColor::fromRgbF(1, 1, 1, float(opacity)));
    });
    // The layout goes on the view's clear strip; the stretch pushes the close button to the right
    // end, 6 pixels in.
    auto *strip = new QHBoxLayout(view->strip());
    strip->setContentsMargins(0, 4, 6, 4);
    strip->addStretch(1);
    strip->addWidget(closeButton);
    // A click closes only while this panel is the current one, so the button of a panel already
    // fading out does nothing.
    connect(closeButton, &QAbstractButton::clicked, this, [this, panel] {
        if (m_panel == panel)
            close();
    });

    // The panel hosts the view and takes its outline from the view's shapePath callback.
    panel->host(view, [view] { return view->shapePath(); });
    // These are set before slideIn, which reads m_panel, and before load and readTrack, which read
    // m_model.
    m_panel = panel;
    m_view = view;
    m_model = model;
    m_player = player;
    // A size change refits the panel only while this view is still the current one.
    connect(view, &RecordingPreviewView::preferredSizeChanged, this, [this, view] {
        if (m_view == view)
            fitPanel();
    });

    // With a window the panel goes beside it on the window's screen; without one it goes into the
    // corner of the given screen.
    const std::optional<QRect> frame = window ? std::optional<QRect>(window->frameGeometry()) : std::nullopt;
    slideIn(placement(visibleFrame(screen), panel->size(), frame));

    // playsMovies is a flag; while it is false the player stays paused on its first frame until
    // something plays it.
    if (playsMovies)
        player->play();
    // load gets the track as it came (possibly none); readTrack then looks for one beside the
    // movie only when the show call brought none.
    load(m_track);
    if (!track)
        readTrack();
}

void RecordingPreviewController::readTrack()
{
    // The path and model are captured so a result arriving after a close, a new movie or a rename
    // is dropped.
    const QString path = m_model->url();
    QPointer<RecordingPreviewModel> model(m_model);
    Background::run(
        this, [path] { return RecordingTrack::readBeside(path); },
        [this, model, path](const std::optional<RecordingTrack> &track) {
            // Only for the movie still shown under that name.
            if (!model || m_model != model || model->url() != path || !track)
                return;
            m_track = track;
            // A track read later updates the click count and, while a zoom is on, rebuilds the
            // zoom with the track's clicks.
            model->setClicks(int(track->clicks().size()));
            if (model->zoomMode() != ZoomMode::Off)
                applyZoom();
        });
}

void RecordingPreviewController::slideIn(const QPoint &origin)
{
    RecorderPanel *panel = m_panel;
    // Without compositing the panel is just moved to its place and shown, with no slide or fade.
    if (!panel->isComposited()) {
        panel->move(origin);
        panel->present(0, false);
        return;
    }
    // It starts kSlide pixels right of its place and fully transparent; as t runs from 0 to 1 it
    // moves left to origin and becomes opaque. At t = 0.5 it is kSlide/2 right of origin at half
    // opacity.
    panel->move(origin + QPoint(int(kSlide), 0));
    panel->setWindowOpacity(0);
    panel->present(0, false);
    auto *slide = new AnimatedValue(0, panel);
    QPointer<RecorderPanel> guard(panel);
    // The panel may change its height while it slides (fitPanel keeps its bottom edge): so does the slide.
    const int bottom = origin.y() + panel->height();
    slide->onChange = [guard, slide, origin, bottom] {
        if (!guard || guard->ignoresMouseEvents()) // fading out: the fade owns the opacity now
            return;
        const double t = slide->value();
        guard->move(origin.x() + int(std::lround(kSlide * (1 - t))), bottom - guard->height());
        guard->setWindowOpacity(std::clamp(t, 0.0, 1.0));
    };
    // The curve rises fast and settles slowly over kSlideDuration.
    slide->animateTo(1, Motion::curve(CubicBezier {0.16, 1.0, 0.3, 1.0}, kSlideDuration));
}

void RecordingPreviewController::fitPanel()
{
    // Does nothing before a panel exists or after close, and an unchanged size skips the resize
    // and reshaping.
    if (!m_panel || !m_view)
        return;
    const QSize size = m_view->sizeHint();
    if (size == m_panel->size())
        return;
    // Grows and shrinks upwards, so a panel at the bottom of the screen keeps its place there.
    const int bottom = m_panel->y() + m_panel->height();
    // The view is laid over the whole new size and the panel's shape is refreshed to match it.
    m_panel->setFixedSize(size);
    m_view->setGeometry(QRect(QPoint(0, 0), size));
    m_panel->move(m_panel->x(), bottom - size.height());
    m_panel->refreshShape();
}

void RecordingPreviewController::load(const std::optional<RecordingTrack> &track)
{
    RecordingPreviewModel *model = m_model;
    const QString path = model->url();
    const QFileInfo info(path);
    // A missing file shows a size of 0; with no track the click count stays unknown (nullopt),
    // which differs from a track with zero clicks.
    model->setFileSize(info.exists() ? info.size() : 0);
    model->setClicks(track ? std::optional<int>(int(track->clicks().size())) : std::nullopt);
    QPointer<RecordingPreviewController> self(this);
    QPointer<RecordingPreviewModel> guard(model);
    // The facts are read later and may arrive as nullopt; they are passed on as they come.
    RecordingInfo::facts(path, model, [self, guard](std::optional<RecordingInfo::Facts> facts) {
        // Only into the model that asked, while it is still the one shown.
        if (self && guard && self->m_model == guard)
            guard->setFacts(facts);
    });
}

void RecordingPreviewController::close()
{
    // A running export is cancelled and deleted before the rest is cleared.
    if (m_job) {
        m_job->cancel();
        delete m_job;
        m_job = nullptr;
    }
    // Cancelling the debounce timer and bumping m_zoomGeneration makes any zoom still being built
    // discard its result in applyZoom's apply.
    m_scheduler.cancelAndClear(m_zoomTimer);
    ++m_zoomGeneration;
    // The player is paused, not deleted: the view owns it and goes with the fading panel.
    if (m_player)
        m_player->pause();
    m_player = nullptr;
    m_model = nullptr;
    m_view = nullptr;
    // The track and the probed render source belong to the movie being closed; clearing the source
    // makes the next movie be probed afresh.
    m_track.reset();
    m_renderSource.reset();
    if (RecorderPanel *panel = m_panel) {
        // m_panel is cleared before the fade starts, so callbacks that compare with m_panel no
        // longer treat the fading panel as current.
        m_panel = nullptr;
        RecorderPanel::fadeOut(panel, kFadeOut);
    }
}

QScreen *RecordingPreviewController::panelScreen() const
{
    // The screen of the current panel, used to place the next one after a zoom save; null when
    // there is none, which visibleFrame turns into the primary screen.
    return m_panel ? m_panel->screen() : nullptr;
}

// The silence check.

bool RecordingPreviewController::needsSilenceCheck(const ScreenRecorder::Saved &saved)
{
    // Only recordings made with computer audio on are checked: all those without a track, and
    // those whose track has clicks. A track with zero clicks skips the check.
    if (!saved.systemAudio)
        return false;
    return !saved.track || !saved.track->clicks().empty();
}

void RecordingPreviewController::checkSilence(const ScreenRecorder::Saved &saved)
{
    // Also skips when no panel is shown any more.
    if (!needsSilenceCheck(saved) || !m_model)
        return;
    QPointer<RecordingPreviewModel> model(m_model);
    const QString name = QFileInfo(saved.url).fileName();
    // warn logs the file name and how the silence was found, and sets the warning only while the
    // model still exists.
    const auto warn = [model, name](const char *result) {
        qCCritical(lcScreenRecording, "No sound in %s although Computer Audio was on (%s)", qUtf8Printable(name), result);
        if (model)
            model->setSilentWarning(true);
    };
    if (saved.microphone) {
        // The microphone's sound fills the file, so the file can't tell; the capture heard the computer
        // audio on its own.
        if (!saved.computerAudioHeard)
            warn("silent");
        return;
    }
    // Otherwise the file itself is checked: Silent and NoAudioTrack warn, while Sound and Unknown
    // say nothing.
    AudioCheck::check(saved.url, m_model, [warn](AudioCheck::Result result) {
        if (result == AudioCheck::Result::Silent || result == AudioCheck::Result::NoAudioTrack)
            warn(checkName(result));
    });
}

// The live zoom.

std::optional<CameraPath::Style> RecordingPreviewController::zoomStyle(ZoomMode mode, double level)
{
    // Off yields no style, which applyZoom turns into removing the composition from the player.
    switch (mode) {
    case ZoomMode::Clicks:
        return CameraPath::Style::clicks(level);
    case ZoomMode::Follow:
        return CameraPath::Style::follow(level);
    case ZoomMode::Off:
        break;
    }
    return std::nullopt;
}

void RecordingPreviewController::applyZoom()
{
    if (!m_model)
        return;
    // Each change restarts the debounce and takes a new generation, so of several quick changes
    // only the last one's composition reaches the player.
    m_scheduler.cancelAndClear(m_zoomTimer);
    const quint64 generation = ++m_zoomGeneration;
    const QString path = m_model->url();
    const std::optional<CameraPath::Style> style = zoomStyle(m_model->zoomMode(), m_model->zoomLevel());
    // The track and the known source are copied now, so the pool thread works on its own values.
    const std::optional<RecordingTrack> track = m_track;
    const std::optional<RenderPlan::Source> known = m_renderSource;
    QPointer<RecordingPreviewController> self(this);
    QPointer<RecordingPreviewModel> model(m_model);
    const auto apply = [self, generation, path](std::shared_ptr<const MoviePlayer::Composition> composition) {
        // Dropped when a newer change or a close came meanwhile, or the movie was renamed.
        if (!self || generation != self->m_zoomGeneration || !self->m_model || self->m_model->url() != path)
            return;
        if (self->m_player)
            self->m_player->setComposition(std::move(composition));
        Q_EMIT self->zoomApplied();
    };
    struct Rebuilt
    {
        std::optional<RenderPlan::Source> source;
        std::shared_ptr<const MoviePlayer::Composition> composition;
    };
    m_zoomTimer = m_scheduler.after(kZoomDebounce, this, [this, style, path, track, known, model, apply] {
        m_zoomTimer = 0;
        // With zoom off the player gets no composition at once, without pool work.
        if (!style) {
            apply(nullptr);
            return;
        }
        Background::run(
            this,
            [style, path, track, known] {
                // The movie is probed once while it is shown; later changes only draw a new plan.
                Rebuilt rebuilt {known, nullptr};
                if (!rebuilt.source) {
                    if (const Expected<RenderPlan::Source> read = RecordingInfo::readRenderSource(path))
                        rebuilt.source = *read;
                }
                // When the movie can't be probed the composition stays null, and apply then shows
                // the plain movie.
                if (rebuilt.source)
                    rebuilt.composition
                        = FrameRenderer::composition(RenderPlan::preview(*rebuilt.source, track, *style));
                return rebuilt;
            },
            [this, model, apply](const Rebuilt &rebuilt) {
                // The probed source is kept only for the model that asked and only when none is
                // known yet, so later zoom changes skip the probe.
                if (model && m_model == model && !m_renderSource)
                    m_renderSource = rebuilt.source;
                apply(rebuilt.composition);
            });
    });
}

// The actions.

void RecordingPreviewController::wire(RecordingPreviewModel &model)
{
    QPointer<RecordingPreviewController> self(this);
    QPointer<RecordingPreviewModel> guard(&model);
    // Each action runs only while both the controller and its model exist, and only for the model shown.
    const auto when = [self, guard](auto action) {
        return [self, guard, action](auto &&...args) {
            if (self && guard && self->m_model == guard)
                action(*self, *guard, args...);
        };
    };
    model.onToggleMute = when([](RecordingPreviewController &c, RecordingPreviewModel &m) {
        if (!c.m_player)
            return;
        m.setSoundProblem(std::nullopt); // tried again
        m.setMuted(!m.isMuted());
        c.m_player->setMuted(m.isMuted());
    });
    model.onRename = when([](RecordingPreviewController &c, RecordingPreviewModel &, const QString &name) { c.rename(name); });
    // Copy puts this model's movie on the clipboard and confirms with a toast while the model
    // exists.
    model.onCopy = [guard] {
        if (!guard)
            return;
        FileHandoff::copyFile(guard->url());
        guard->showToast(QStringLiteral("Video copied"));
    };
    model.onReveal = [self, guard] {
        if (self && guard)
            self->revealFile(guard->url(), Reveal::Asked);
    };
    model.onDelete = when([](RecordingPreviewController &c, RecordingPreviewModel &) { c.trash(); });
    model.onShare = when([](RecordingPreviewController &c, RecordingPreviewModel &, QWidget *anchor) { c.share(anchor); });
    model.onPostToX = [self, guard] {
        if (!self || !guard)
            return;
        // Posts the clip when one has been made, else the whole movie.
        self->postToX(guard->clipUrl().value_or(guard->url()));
        guard->showToast(QStringLiteral("Video copied: paste it into the post"));
    };
    // A clip goes next to the movie under the first free "(clip)" name, with no dialog.
    model.onMakeClip = when([](RecordingPreviewController &c, RecordingPreviewModel &m) {
        c.run(RecordingFormat::Clip, freeName(m.url(), QStringLiteral("clip")), std::nullopt);
    });
    // The level is saved to the defaults first, then the preview rebuilds with it.
    model.onZoomChange = when([](RecordingPreviewController &c, RecordingPreviewModel &m) {
        c.m_defaults.setValue(QLatin1String(RecordingPreviewModel::kZoomLevelKey), m.zoomLevel());
        c.applyZoom();
    });
    // With zoom off there is nothing to save; otherwise a zoomed copy goes next to the movie under
    // the first free "(zoom)" name.
    model.onSaveZoom = when([](RecordingPreviewController &c, RecordingPreviewModel &m) {
        const std::optional<CameraPath::Style> style = zoomStyle(m.zoomMode(), m.zoomLevel());
        if (!style)
            return;
        c.run(RecordingFormat::Zoom, freeName(m.url(), QStringLiteral("zoom")), style);
    });
    model.onSave = when([](RecordingPreviewController &c, RecordingPreviewModel &, RecordingFormat format) { c.saveAs(format); });
    // Cancel only asks the running job to stop; nothing else is cleared here.
    model.onCancelExport = [self] {
        if (self && self->m_job)
            self->m_job->cancel();
    };
}

void RecordingPreviewController::rename(const QString &name)
{
    RecordingPreviewModel *model = m_model;
    RecordingLibrary *library = RecordingLibrary::shared();
    // Without a shared library the rename fails with a message, shown like any other rename error.
    const Expected<QString> renamed = library ? library->rename(model->url(), name)
                                              : Expected<QString>(Error {QStringLiteral("The recordings can't be renamed now.")});
    if (renamed) {
        // The player opens the file again whenever its sound starts: it must know the new name.
        if (m_player)
            m_player->setPath(*renamed);
        model->setUrl(*renamed);
        model->setTitle(RecordingPreviewModel::titleFor(*renamed));
        model->setRenameError(std::nullopt);
        if (m_panel)
            m_panel->setWindowTitle(model->title());
    } else {
        // On failure the error is shown and the title goes back to the name the file still has,
        // replacing what the user typed.
        model->setRenameError(renamed.error().message);
        model->setTitle(RecordingPreviewModel::titleFor(model->url()));
    }
}

void RecordingPreviewController::trash()
{
    // The player is paused before the move and played again only when the move failed and playing
    // is on.
    if (m_player)
        m_player->pause();
    const QString path = m_model->url();
    RecordingLibrary *library = RecordingLibrary::shared();
    const Expected<void> moved
        = library ? library->trash(path) : Expected<void>(Error {QStringLiteral("The recordings can't be moved now.")});
    if (!moved) {
        // The recording is still there, so the panel stays to show it.
        showError(QString::fromLatin1(kTrashFailed), moved.error().message);
        if (m_player && playsMovies)
            m_player->play();
        return;
    }
    // Once the movie is in the trash the panel has nothing to show and closes.
    close();
}

void RecordingPreviewController::fillShareMenu(QMenu &menu, const QString &path)
{
    // The menu's icons take the menu's text colour, so they match its theme.
    const QColor tint = menu.palette().color(QPalette::Text);
    QPointer<RecordingPreviewController> self(this);
    menu.addAction(Icons::icon(QStringLiteral("play.rectangle"), tint), QStringLiteral("Open in Video Player"),
        [path] { FileHandoff::openInDefaultApp(path); });
    // "Open With…" and "Email…" appear only when FileHandoff reports them available.
    if (FileHandoff::canOpenWith())
        menu.addAction(QStringLiteral("Open With…"), [path] { FileHandoff::openWith(path); });
    if (FileHandoff::canEmail())
        menu.addAction(QStringLiteral("Email…"), [path] { FileHandoff::email(path); });
    menu.addAction(Icons::icon(QStringLiteral("doc.on.doc"), tint), QStringLiteral("Copy Video"), [self, path] {
        FileHandoff::copyFile(path);
        if (self && self->m_model)
            self->m_model->showToast(QStringLiteral("Video copied"));
    });
    menu.addAction(Icons::icon(QStringLiteral("folder"), tint), QStringLiteral("Show in Folder"), [self, path] {
        if (self)
            self->revealFile(path, Reveal::Asked);
    });
}

void RecordingPreviewController::share(QWidget *anchor)
{
    // Shares the clip when one exists, else the movie. The menu deletes itself once closed and
    // opens below the anchor, or at the cursor with no anchor.
    const QString path = m_model->clipUrl().value_or(m_model->url());
    auto *menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillShareMenu(*menu, path);
    menu->popup(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
}

QString RecordingPreviewController::caption() const
{
    // The text posted with a clip and copied to the clipboard after one is saved; webAddress is
    // filled into it.
    return QStringLiteral("Zinnet for Linux · %1 #zinnet").arg(webAddress);
}

QUrl RecordingPreviewController::postAddress() const
{
    // The caption goes into the "text" query item, which QUrlQuery encodes into the address.
    QUrl address(QStringLiteral("https://x.com/intent/post"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("text"), caption());
    address.setQuery(query);
    return address;
}

void RecordingPreviewController::postToX(const QString &path)
{
    // The file goes on the clipboard before the page opens, to be pasted into the post; an
    // openAddress hook, when set, opens the address instead.
    FileHandoff::copyFile(path);
    const QUrl address = postAddress();
    if (openAddress) {
        openAddress(address);
        return;
    }
    QPointer<RecordingPreviewController> self(this);
    FileHandoff::open(address, [self](const Error &error) {
        if (self)
            self->showError(QString::fromLatin1(kPostPageFailed), error.message);
    });
}

void RecordingPreviewController::revealFile(const QString &path, Reveal kind)
{
    // A reveal hook, when set, replaces showing the file in its folder.
    if (reveal) {
        reveal(path);
        return;
    }
    // After a save a failed reveal is not reported; when the user asked for it, the failure shows
    // as an error.
    if (kind == Reveal::AfterSave) {
        FileHandoff::showInFolder(path);
        return;
    }
    QPointer<RecordingPreviewController> self(this);
    FileHandoff::showInFolder(path, [self](const Error &error) {
        if (self)
            self->showError(QString::fromLatin1(kRevealFailed), error.message);
    });
}

// Names for a new file beside the movie: for "Demo.mov" and tag "clip", n = 1 gives "Demo
// (clip).mov" and n = 2 "Demo (clip 2).mov"; firstFreeMoviePath picks among them.
QString RecordingPreviewController::freeName(const QString &moviePath, const QString &tag)
{
    const QFileInfo movie(moviePath);
    const QDir folder = movie.dir();
    const QString base = movie.completeBaseName();
    return RecordingTrack::firstFreeMoviePath([&](int n) {
        return folder.filePath(n == 1 ? QStringLiteral("%1 (%2).mov").arg(base, tag)
                                      : QStringLiteral("%1 (%2 %3).mov").arg(base, tag).arg(n));
    });
}

void RecordingPreviewController::saveAs(RecordingFormat format)
{
    if (m_job)
        return; // one save at a time: no dialog for a save that would be refused
    const QString source = m_model->url();
    const QFileInfo movie(source);
    // A clip proposes "<name> (clip).mov", other formats the movie's base name with their
    // extension: for "Demo.mov" a GIF proposes "Demo.gif", while a MOV proposes the movie's own
    // path, which the check below refuses.
    const QString name = format == RecordingFormat::Clip
        ? QStringLiteral("%1 (clip).mov").arg(movie.completeBaseName())
        : QStringLiteral("%1.%2").arg(movie.completeBaseName(), suffix(format));
    const QString proposed = movie.dir().filePath(name);
    std::optional<QString> chosen;
    // A chooseDestination hook, when set, replaces the dialog; its nullopt means cancelled.
    if (chooseDestination) {
        chosen = chooseDestination(format, proposed);
    } else {
        // The panel's own dialog: the window manager keeps it above the panel, which floats above the rest. The
        // panel may go while the dialog is open, and takes it along.
        QPointer<QFileDialog> dialog = new QFileDialog(m_panel, QStringLiteral("Save As"), proposed, fileFilter(format));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(suffix(format));
        dialog->selectFile(proposed);
        // A long name (a zoomed copy's) would show its end, where the cursor goes whenever the dialog sets or
        // selects it; its start is what tells it apart. A selected name stays selected, and what the user
        // types is left alone.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
            // Example: after selectFile the cursor sits at the end of the name. showStart moves it
            // to 0 unless the user has typed or it is already there; a whole-name selection is
            // reselected from the end back to the start, so the start shows and the name stays
            // selected.
            const auto showStart = [name] {
                const int length = int(name->text().size());
                if (name->isModified() || name->cursorPosition() == 0)
                    return;
                if (!name->hasSelectedText())
                    name->setCursorPosition(0);
                else if (name->selectionLength() == length)
                    name->setSelection(length, -length);
            };
            showStart();
            QObject::connect(name, &QLineEdit::textChanged, name, showStart);
            QObject::connect(name, &QLineEdit::selectionChanged, name, showStart);
        }
        // dialog is checked again after exec because it is a QPointer and may have gone with the
        // panel.
        if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().constFirst();
        delete dialog.data();
    }
    // The panel may have moved on while the dialog was open.
    if (!chosen || chosen->isEmpty() || !m_model || m_model->url() != source)
        return;
    // Never over the recording itself, however the chosen path reaches it.
    if (QFileInfo(*chosen).absoluteFilePath() == movie.absoluteFilePath()
        || RecordingLibrary::sameFile(*chosen, source))
        return;
    // Saves in the chosen format, with no zoom style.
    run(format, *chosen, std::nullopt);
}

void RecordingPreviewController::run(
    RecordingFormat format, const QString &destination, const std::optional<CameraPath::Style> &style)
{
    // One export at a time: a request while a job runs, or with no panel, is ignored.
    if (m_job || !m_model)
        return;
    auto *job = new RecordingExportJob(format, m_model->url(), destination, m_scheduler);
    job->zoomStyle = style;
    m_job = job;
    // Progress starts at 0; onProgress updates it only while the model still shows an export.
    m_model->setExport(RecordingPreviewModel::Export {format, 0});
    QPointer<RecordingPreviewModel> model(m_model);
    job->onProgress = [model, format](double progress) {
        if (model && model->currentExport())
            model->setExport(RecordingPreviewModel::Export {format, progress});
    };
    QPointer<RecordingPreviewController> self(this);
    // The outcome reaches finished only while the controller exists.
    job->onFinish = [self, format](const RecordingExportJob::Outcome &outcome) {
        if (self)
            self->finished(format, outcome);
    };
    job->start();
}

void RecordingPreviewController::finished(RecordingFormat format, const std::optional<Expected<QString>> &outcome)
{
    // deleteLater, not delete, since this runs from the job's own onFinish callback.
    if (m_job) {
        m_job->deleteLater();
        m_job = nullptr;
    }
    QPointer<RecordingPreviewModel> model(m_model);
    if (model)
        model->setExport(std::nullopt);
    // An empty outcome ends quietly: only the progress display is cleared.
    if (!outcome)
        return;
    if (!*outcome) {
        showError(QString::fromLatin1(format == RecordingFormat::Clip ? kClipFailed : kSaveFailed), outcome->error().message);
        return;
    }
    const QString saved = **outcome;
    switch (format) {
    // A zoomed copy replaces the panel with one showing the new movie on the same screen;
    // refreshLibrary, when set, lets the list pick it up.
    case RecordingFormat::Zoom:
        if (refreshLibrary)
            refreshLibrary();
        showMovie(saved, panelScreen(), nullptr, std::nullopt);
        if (m_model)
            m_model->showToast(QStringLiteral("Zoom saved"));
        return;
    // The caption goes on the clipboard and the folder opens even when the panel was closed
    // meanwhile; only the toast and clip path need the model.
    case RecordingFormat::Clip:
        if (model) {
            model->setClipUrl(saved);
            model->showToast(QStringLiteral("Clip saved · Caption copied"));
        }
        QGuiApplication::clipboard()->setText(caption());
        revealFile(saved, Reveal::AfterSave);
        return;
    case RecordingFormat::Mov:
    case RecordingFormat::Mp4:
    case RecordingFormat::Gif:
        if (model)
            model->showToast(QStringLiteral("Saved"));
        revealFile(saved, Reveal::AfterSave);
        return;
    }
}

void RecordingPreviewController::showError(const QString &message, const QString &description)
{
    qCCritical(lcScreenRecording, "%s %s", qUtf8Printable(message), qUtf8Printable(description));
    // alert, when set, shows the error to the user; without it the error is only logged.
    if (alert)
        alert(message, description);
}

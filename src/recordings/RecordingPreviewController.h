// RecordingPreviewController.h: the floating preview of one recording at a time. It opens by itself after
// every saved recording (at the bottom right of the screen it was made on) and when the recordings window
// asks for a movie (beside that window); it plays the movie muted in a loop, fills in what it learns about the
// file, warns when a recording with the computer audio came out silent, rebuilds the live zoom when the user
// changes it, and carries out the panel's actions on the file: rename, copy, show in the file manager, move
// to the trash, share, post, make a vertical clip, save a zoomed copy, save in another format, one save at
// a time. Late answers go only into the model that asked for them while it is still the one shown.
// Owned by AppDelegate and installed as shared(); main thread only.
#pragma once

#include "base/Expected.h"
#include "media/MoviePlayer.h"
#include "recorder/RecorderPanel.h"
#include "recorder/ScreenRecorder.h"
#include "recordings/CameraPath.h"
#include "recordings/RecordingPreviewModel.h"
#include "recordings/RecordingPreviewView.h"
#include "recordings/RecordingFormat.h"
#include "recordings/RenderPlan.h"
#include "recordings/ZoomMode.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;
class QScreen;
class QWidget;
class RecordingExportJob;
class Scheduler;
class UserDefaults;

class RecordingPreviewController : public QObject
{
    Q_OBJECT

public:
    static constexpr double kEdgeInset = 16; // from the visible frame's bottom right
    static constexpr double kWindowGap = 12; // right of a window
    static constexpr double kVerticalMargin = 8; // kept inside the visible frame beside a window
    static constexpr double kSlide = 40;
    static constexpr double kSlideDuration = 0.35;
    static constexpr double kFadeOut = 0.2;
    static constexpr double kZoomDebounce = 0.15;
    static constexpr double kDefaultAspect = 1.6;

    static constexpr const char *kClipFailed = "Zinnet couldn't save the clip.";
    static constexpr const char *kSaveFailed = "Zinnet couldn't save the file.";
    static constexpr const char *kTrashFailed = "Zinnet couldn't move the recording to the Trash.";
    static constexpr const char *kRevealFailed = "Zinnet couldn't show the file in its folder.";
    static constexpr const char *kPostPageFailed = "Zinnet couldn't open the post page.";

    RecordingPreviewController(Scheduler &scheduler, UserDefaults &defaults, QObject *parent = nullptr);
    ~RecordingPreviewController() override;

    static RecordingPreviewController *shared();
    static void setShared(RecordingPreviewController *controller);

    // A recording just saved, on the screen it was made on (none: the primary screen); then the silence
    // check when the computer audio was recorded.
    void show(const ScreenRecorder::Saved &saved, QScreen *screen);
    // A movie from the recordings window, beside `window` (none: at the corner of the primary screen). The
    // movie already shown only comes forward: its playhead, zoom and a running save go on.
    void show(const QString &path, QWidget *window);
    // Cancels a running save and the pending work, and fades the panel out.
    void close();

    // The top-left corner of a panel of `size` on the visible frame `visible` (Qt's coordinates): 16 in from
    // the bottom right; beside `window` 12 to its right, centred on it (over it when the right leaves no
    // room), kept 8 inside the frame's top and bottom.
    static QPoint placement(const QRect &visible, const QSize &size, const std::optional<QRect> &window);
    // The first free "<name> (<tag>).mov", "<name> (<tag> 2).mov", … beside the movie; a name is taken when
    // the movie or its pointer track exists.
    static QString freeName(const QString &moviePath, const QString &tag);
    // "Zinnet for Linux · <web address> #zinnet".
    QString caption() const;
    // The post page with the caption.
    QUrl postAddress() const;
    // The zoom style of a mode at a level; none for off.
    static std::optional<CameraPath::Style> zoomStyle(ZoomMode mode, double level);
    // Whether a saved recording's sound is checked: the computer audio was recorded and the recording
    // has no pointer track or a track with clicks.
    static bool needsSilenceCheck(const ScreenRecorder::Saved &saved);
    // The share menu's entries for `path`.
    void fillShareMenu(QMenu &menu, const QString &path);
    // Copies the file to the clipboard and opens the post page in the browser.
    void postToX(const QString &path);

    // What is shown now (null when nothing is).
    RecorderPanel *panel() const { return m_panel; }
    RecordingPreviewModel *model() const { return m_model; }
    RecordingPreviewView *view() const { return m_view; }
    MoviePlayer *player() const { return m_player; }
    RecordingExportJob *job() const { return m_job; }

    // The product's web address for the caption; AppDelegate gives the build's.
    QString webAddress = QStringLiteral("zinnet.example");
    // What the controller asks of the desktop; defaults do the real thing, tests replace them.
    std::function<bool()> composited; // translucent windows show now; unset: yes
    std::function<void(const QString &title, const QString &text)> alert; // a warning alert; unset: only logged
    std::function<void()> refreshLibrary;
    // Unset: FileHandoff::showInFolder and FileHandoff::open, with an alert when nothing on the desktop opens
    // what the user asked for (the file shown after a save only notes it in the log).
    std::function<void(const QString &path)> reveal;
    std::function<bool(const QUrl &address)> openAddress;
    // The Save As dialog: the chosen path, or none when the user cancelled. Unset: a QFileDialog.
    std::function<std::optional<QString>(RecordingFormat format, const QString &proposedPath)> chooseDestination;
    // Whether the player plays (tests of the panel's work turn it off to keep the decoder quiet).
    bool playsMovies = true;

Q_SIGNALS:
    // A zoom rebuild reached the player (with a composition or without one).
    void zoomApplied();

private:
    void showMovie(const QString &path, QScreen *screen, QWidget *window, const std::optional<RecordingTrack> &track);
    void load(const std::optional<RecordingTrack> &track);
    // Reads the shown movie's pointer track on a pool thread; the clicks and the zoom follow when it comes.
    void readTrack();
    void slideIn(const QPoint &origin);
    void fitPanel();
    void wire(RecordingPreviewModel &model);
    void applyZoom();
    void rename(const QString &name);
    void trash();
    void share(QWidget *anchor);
    void saveAs(RecordingFormat format);
    void run(RecordingFormat format, const QString &destination, const std::optional<CameraPath::Style> &style);
    void finished(RecordingFormat format, const std::optional<Expected<QString>> &outcome);
    void checkSilence(const ScreenRecorder::Saved &saved);
    void showError(const QString &message, const QString &description);
    // Asked: the user pressed Show in Folder. AfterSave: the saved file is shown as a courtesy; the toast has
    // told the user what matters, so a desktop where nothing opens folders is not worth an alert.
    enum class Reveal { Asked, AfterSave };
    void revealFile(const QString &path, Reveal reveal);
    QScreen *panelScreen() const;

    Scheduler &m_scheduler;
    UserDefaults &m_defaults;
    QPointer<RecorderPanel> m_panel;
    QPointer<RecordingPreviewView> m_view;
    QPointer<RecordingPreviewModel> m_model;
    QPointer<MoviePlayer> m_player;
    RecordingExportJob *m_job = nullptr;
    // What is known of the movie shown: its pointer track, and what a render plan needs of it once the
    // first zoom has read it.
    std::optional<RecordingTrack> m_track;
    std::optional<RenderPlan::Source> m_renderSource;
    std::uint64_t m_zoomTimer = 0; // Scheduler::TaskId
    quint64 m_zoomGeneration = 0;
};

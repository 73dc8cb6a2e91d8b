// RecordingPreviewView.h: the whole face of the floating preview of one recording, 400 wide and always dark
// on the heads-up material: a clear strip on top (where the panel's close button sits), the looping video
// with its sound switch and short messages, the name to edit, a line of facts, the silence warning, the zoom
// row, the actions (or the progress of a running save) and the file's smaller actions. It shows the model
// and hands every action to one of the model's callbacks; it touches no file and starts no work. Dragging
// its background moves the panel. The warning comes down from its top edge as it fades in and the actions
// give way to a save's progress with the recorder's spring (at once under Reduce Motion); the height the view
// asks for follows each step, so the panel grows and shrinks with the motion. Main thread only.
#pragma once

#include "recorder/HudBackground.h"
#include "recordings/RecordingFormat.h"

#include <QMenu>
#include <QPointer>

#include <array>

class ExportProgress;
class IconHoverStyle;
class MoviePlayer;
class PlayerView;
class PreviewActionSlot;
class PreviewButtonStyle;
class PreviewMuteButton;
class PreviewToast;

class RecordingPreviewModel;
class RenameField;
class ShareButton;
class SilentWarning;
class SlideReveal;
class TextLabel;
class ZoomControls;

class RecordingPreviewView : public HudBackground
{
    Q_OBJECT

public:
    // `aspect`: the video's width over its height (the caller passes 1.6 when it doesn't know).
    RecordingPreviewView(RecordingPreviewModel &model, MoviePlayer *player, double aspect, QWidget *parent = nullptr);

    static constexpr int kWidth = 400;
    static constexpr int kStripHeight = 26;
    static constexpr int kVideoWidth = 376;
    static constexpr qreal kCornerRadius = 12;

    // 376 over the aspect (at least 0.2), raised to 150 and capped at 360.
    static double videoHeight(double aspect);
    // The Save As entries, in order: format, title, symbol.
    struct SaveAsEntry
    {
        RecordingFormat format;
        const char *title;
        const char *symbol;
    };
    static const std::array<SaveAsEntry, 4> &saveAsEntries();
    // The Save As menu, filled for `model`: each entry calls onSave with its format.
    static void fillSaveAsMenu(QMenu &menu, RecordingPreviewModel &model);

    RecordingPreviewModel &model() const { return m_model; }
    QWidget *strip() const { return m_strip; }
    PlayerView *playerView() const { return m_player; }
    PreviewMuteButton *muteButton() const { return m_mute; }
    PreviewToast *toast() const { return m_toast; }
    RenameField *renameField() const { return m_rename; }
    TextLabel *factsLine() const { return m_facts; }
    SilentWarning *silentWarning() const { return m_warning; }
    // The holder that brings the warning in.
    SlideReveal *silentWarningReveal() const { return m_warningReveal; }
    ZoomControls *zoomControls() const { return m_zoom; }
    QWidget *primaryRow() const { return m_primary; }
    // The progress row of the running save; null while none runs (a row still leaving is not it).
    ExportProgress *exportProgress() const { return m_progress; }
    // Where the actions and a save's progress take turns.
    PreviewActionSlot *actionSlot() const { return m_actionSlot; }
    PreviewButtonStyle *makeClipButton() const { return m_makeClip; }
    ShareButton *shareButton() const { return m_share; }
    PreviewButtonStyle *postButton() const { return m_post; }
    IconHoverStyle *copyButton() const { return m_copy; }
    IconHoverStyle *revealButton() const { return m_reveal; }
    IconHoverStyle *saveAsButton() const { return m_saveAs; }
    IconHoverStyle *deleteButton() const { return m_delete; }
    // The open Save As menu, or null.
    QMenu *saveAsMenu() const { return m_saveAsMenu; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The height the view asks for changed (a warning, the zoom level or a progress row is coming or going).
    void preferredSizeChanged();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshFacts();
    void refreshExport();
    void placeOverlays();
    void showSaveAsMenu();

    RecordingPreviewModel &m_model;
    QWidget *m_strip;
    PlayerView *m_player;
    PreviewMuteButton *m_mute;
    PreviewToast *m_toast;
    RenameField *m_rename;
    TextLabel *m_facts;
    SilentWarning *m_warning;
    SlideReveal *m_warningReveal;
    ZoomControls *m_zoom;
    PreviewActionSlot *m_actionSlot;
    QWidget *m_primary;
    ExportProgress *m_progress = nullptr;
    PreviewButtonStyle *m_makeClip;
    ShareButton *m_share;
    PreviewButtonStyle *m_post;
    IconHoverStyle *m_copy;
    IconHoverStyle *m_reveal;
    IconHoverStyle *m_saveAs;
    IconHoverStyle *m_delete;
    QPointer<QMenu> m_saveAsMenu;
    class QVBoxLayout *m_column;
    int m_lastHeight = 0;
};

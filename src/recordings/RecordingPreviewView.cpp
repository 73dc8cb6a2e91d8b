// RecordingPreviewView.cpp: building the face from the model and following its changes.
#include "recordings/RecordingPreviewView.h"

#include "recordings/ExportProgress.h"
#include "recorder/RecorderStyle.h"
#include "recordings/IconHoverStyle.h"
#include "recordings/PlayerView.h"
#include "recordings/PreviewActionSlot.h"
#include "recordings/PreviewButtonStyle.h"
#include "recordings/PreviewMuteButton.h"
#include "recordings/PreviewToast.h"
#include "recordings/RecordingPreviewModel.h"
#include "recordings/RenameField.h"
#include "recordings/ShareButton.h"
#include "recordings/SilentWarning.h"
#include "recordings/ZoomControls.h"
#include "theme/Icons.h"
#include "theme/SlideReveal.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Half the spare width goes on each side, so the video sits centred in the panel.
constexpr int kVideoInset = (RecordingPreviewView::kWidth - RecordingPreviewView::kVideoWidth) / 2;
constexpr int kColumnInset = 16;
constexpr int kMuteInset = 8;
constexpr int kToastTop = 10;
constexpr int kRowSpacing = 12;

// A row of the controls column: it lines up with the column's edges, which the name field's highlight
// reaches beyond. The spacing above a row is its own, so a row sliding in brings its spacing with it.
QHBoxLayout *inset(QWidget *widget, int spacingAbove)
{
    // The side padding matches the name field's, so with the column's reduced margins the widget
    // lines up at kColumnInset. The returned layout has no parent until the caller adds it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(RenameField::kHorizontalPadding, spacingAbove, RenameField::kHorizontalPadding, 0);
    row->addWidget(widget);
    return row;
}

} // namespace

RecordingPreviewView::RecordingPreviewView(RecordingPreviewModel &model, MoviePlayer *player, double aspect, QWidget *parent)
    : HudBackground(Shape::RoundedRect, true, kCornerRadius, parent)
    , m_model(model)
{
    // The view is always dark, whatever the system scheme, and always kWidth wide; its height
    // follows the content.
    Theme::setColorScheme(this, ColorScheme::Dark);
    setFixedWidth(kWidth);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_strip = new QWidget;
    m_strip->setFixedHeight(kStripHeight);
    root->addWidget(m_strip);

    // The drag path is read from the model at drag time, so a renamed file is dragged under its
    // current name.
    m_player = new PlayerView(player);
    m_player->setFixedSize(kVideoWidth, int(std::lround(videoHeight(aspect))));
    m_player->dragPath = [this] { return m_model.url(); };
    m_player->setToolTip(QString());
    auto *videoRow = new QHBoxLayout;
    videoRow->setContentsMargins(kVideoInset, 0, kVideoInset, 0);
    videoRow->addWidget(m_player);
    root->addLayout(videoRow);

    // The mute button and the message are children of the player and sit outside any layout, so
    // placeOverlays positions them over the video by hand.
    m_mute = new PreviewMuteButton(m_player);
    m_toast = new PreviewToast(m_player);

    // The column's side margins are kColumnInset less the name field's padding. Rows added through
    // inset() add that padding back, so they start kColumnInset from the edge, while the name
    // field, added without inset(), reaches the padding further out.
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(kColumnInset - RenameField::kHorizontalPadding, 12,
        kColumnInset - RenameField::kHorizontalPadding, 14);
    m_column->setSpacing(0);
    root->addLayout(m_column);

    auto *titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(3);
    m_rename = new RenameField(model);
    titleBlock->addWidget(m_rename);
    m_facts = new TextLabel(QString(), Theme::font(11), Theme::text(Theme::TextRole::Secondary));
    titleBlock->addLayout(inset(m_facts, 0));
    m_column->addLayout(titleBlock);

    m_warning = new SilentWarning;
    auto *warningBox = new QWidget;
    warningBox->setLayout(inset(m_warning, kRowSpacing));
    m_warningReveal = new SlideReveal(warningBox);
    // Its wrapped text makes it taller than its one-line hint; a fixed height would cap it at that hint. The view
    // is always exactly as high as it asks, so nothing stretches it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_warningReveal->setSizePolicy(policy);
    // The warning starts closed with a zero-length animation, so nothing slides while the panel is
    // being built.
    m_warningReveal->setOpen(false, Motion::easeOut(0));
    m_column->addWidget(m_warningReveal);

    m_zoom = new ZoomControls(model);
    m_column->addLayout(inset(m_zoom, kRowSpacing));

    m_primary = new QWidget;
    auto *primary = new QHBoxLayout(m_primary);
    primary->setContentsMargins(0, 0, 0, 0);
    primary->setSpacing(8);
    m_makeClip = new PreviewButtonStyle(QStringLiteral("Make a Clip"), QStringLiteral("rectangle.portrait"), true);
    m_makeClip->setToolTip(QStringLiteral("A vertical 9:16 video for TikTok, Reels and Shorts that follows your clicks. "
                                          "Saved next to the recording; the caption is copied."));
    m_makeClip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    primary->addWidget(m_makeClip, 1);
    m_share = new ShareButton([this](QWidget *anchor) { m_model.onShare(anchor); });
    primary->addWidget(m_share);
    m_post = new PreviewButtonStyle(QStringLiteral("Post"), QStringLiteral("arrow.up.forward.app"), false);
    m_post->setToolTip(QStringLiteral("Opens a new post on X with the caption. X can't attach a video from a link, so "
                                      "the video is copied: paste it into the post (Ctrl+V)."));
    primary->addWidget(m_post);
    // The slot is given the primary row; refreshExport later asks it to show either that row or a
    // progress row.
    m_actionSlot = new PreviewActionSlot(m_primary);
    m_column->addLayout(inset(m_actionSlot, kRowSpacing));

    auto *secondaryWidget = new QWidget;
    auto *secondary = new QHBoxLayout(secondaryWidget);
    secondary->setContentsMargins(0, 0, 0, 0);
    secondary->setSpacing(2);
    m_copy = new IconHoverStyle(QStringLiteral("doc.on.doc"), QStringLiteral("Copy the video"));
    m_reveal = new IconHoverStyle(QStringLiteral("folder"), QStringLiteral("Show in Folder"));
    m_saveAs = new IconHoverStyle(QStringLiteral("square.and.arrow.down"), QString());
    m_saveAs->setTitle(QStringLiteral("Save As…"));
    m_saveAs->setToolTip(QStringLiteral("Save a copy as MOV, MP4, a GIF or a vertical clip"));
    m_saveAs->setAccessibleName(QStringLiteral("Save As…"));
    m_saveAs->setTint(QColor::fromRgbF(1, 1, 1, 0.75f));
    m_delete = new IconHoverStyle(QStringLiteral("trash"), QStringLiteral("Move to Trash"));
    secondary->addWidget(m_copy);
    secondary->addWidget(m_reveal);
    secondary->addWidget(m_saveAs);
    secondary->addStretch(1);
    secondary->addWidget(m_delete);
    m_column->addLayout(inset(secondaryWidget, kRowSpacing));

    connect(m_mute, &QAbstractButton::clicked, this, [this] { m_model.onToggleMute(); });
    connect(m_makeClip, &QAbstractButton::clicked, this, [this] { m_model.onMakeClip(); });
    connect(m_post, &QAbstractButton::clicked, this, [this] { m_model.onPostToX(); });
    connect(m_copy, &QAbstractButton::clicked, this, [this] { m_model.onCopy(); });
    connect(m_reveal, &QAbstractButton::clicked, this, [this] { m_model.onReveal(); });
    connect(m_saveAs, &QAbstractButton::clicked, this, &RecordingPreviewView::showSaveAsMenu);
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_model.onDelete(); });

    // Each follow lambda is connected to its signals and then run once, so the view starts from
    // the model's current state instead of waiting for the first change.
    auto followMute = [this] {
        m_mute->setMuted(m_model.isMuted());
        m_mute->setUnavailable(m_model.soundProblem());
    };
    connect(&m_model, &RecordingPreviewModel::mutedChanged, this, followMute);
    connect(&m_model, &RecordingPreviewModel::soundProblemChanged, this, followMute);
    followMute();
    auto followToast = [this] {
        m_toast->setText(m_model.toast());
        placeOverlays();
    };
    connect(&m_model, &RecordingPreviewModel::toastChanged, this, followToast);
    followToast();
    auto followWarning = [this] {
        const bool shown = m_model.silentWarning();
        // Only a real change of state moves the reveal, so a repeated signal doesn't restart it. A
        // visible view springs open or shut; a hidden one jumps with no animation.
        if (shown != m_warningReveal->isOpen())
            m_warningReveal->setOpen(shown, isVisible() ? RecorderStyle::spring() : Motion::easeOut(0));
    };
    connect(&m_model, &RecordingPreviewModel::silentWarningChanged, this, followWarning);
    followWarning();
    connect(&m_model, &RecordingPreviewModel::detailsChanged, this, &RecordingPreviewView::refreshFacts);
    // A rename error takes the summary's place, so its changes also refresh the facts line.
    connect(&m_model, &RecordingPreviewModel::renameErrorChanged, this, &RecordingPreviewView::refreshFacts);
    refreshFacts();
    connect(&m_model, &RecordingPreviewModel::exportChanged, this, &RecordingPreviewView::refreshExport);
    refreshExport();

    placeOverlays();
    // Records the starting height so event() reports only later changes. Then it sizes the view to
    // its hint and lays it out at once.
    m_lastHeight = sizeHint().height();
    resize(sizeHint());
    layout()->activate();
}

// The aspect is width over height; a non-finite value or one below 0.2 counts as 0.2. The height
// is kVideoWidth divided by that, held between 150 and 360 pixels.
double RecordingPreviewView::videoHeight(double aspect)
{
    const double wide = std::isfinite(aspect) ? std::max(aspect, 0.2) : 0.2;
    return std::min(std::max(kVideoWidth / wide, 150.0), 360.0);
}

const std::array<RecordingPreviewView::SaveAsEntry, 4> &RecordingPreviewView::saveAsEntries()
{
    // The array is built once, and its order is the menu's order.
    static const std::array<SaveAsEntry, 4> entries {{
        {RecordingFormat::Mov, "Movie (MOV, original)", "film"},
        {RecordingFormat::Mp4, "MP4 (H.264)", "play.rectangle"},
        {RecordingFormat::Gif, "Animated GIF (no sound)", "photo.stack"},
        {RecordingFormat::Clip, "Vertical Clip (9:16)", "rectangle.portrait"},
    }};
    return entries;
}

// Any menu that needs the Save As entries can use this. Icons take the menu's text colour. Each
// action calls onSave with its format only while the model still exists, and the connection lives
// as long as the menu.
void RecordingPreviewView::fillSaveAsMenu(QMenu &menu, RecordingPreviewModel &model)
{
    const QColor tint = menu.palette().color(QPalette::Text);
    QPointer<RecordingPreviewModel> guard(&model);
    for (const SaveAsEntry &entry : saveAsEntries()) {
        QAction *action = menu.addAction(Icons::icon(QString::fromLatin1(entry.symbol), tint), QString::fromUtf8(entry.title));
        const RecordingFormat format = entry.format;
        QObject::connect(action, &QAction::triggered, &menu, [guard, format] {
            if (guard)
                guard->onSave(format);
        });
    }
}

void RecordingPreviewView::showSaveAsMenu()
{
    // Does nothing while a save runs; refreshExport also disables the button during a save.
    if (m_model.currentExport())
        return;
    // The menu deletes itself once closed, and it opens below the button's bottom-left corner.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillSaveAsMenu(*menu, m_model);
    m_saveAsMenu = menu;
    menu->popup(m_saveAs->mapToGlobal(QPoint(0, m_saveAs->height())));
}

void RecordingPreviewView::refreshFacts()
{
    if (const std::optional<QString> error = m_model.renameError()) {
        m_facts->setText(*error);
        m_facts->setColor(Theme::orange());
    } else {
        m_facts->setText(m_model.details());
        m_facts->setColor(Theme::text(Theme::TextRole::Secondary));
    }
}

// Runs on every export change. While a save runs, the progress row is created once and afterwards
// only updated with the format and the fraction. When the save ends, the row is dropped and the
// actions come back.
void RecordingPreviewView::refreshExport()
{
    const std::optional<RecordingPreviewModel::Export> save = m_model.currentExport();
    m_saveAs->setEnabled(!save);
    if (save) {
        if (!m_progress) {
            // A row still on its way out comes back rather than a second one stacking on it.
            m_progress = m_actionSlot->progress();
            if (!m_progress)
                m_progress = new ExportProgress(save->format, save->progress, [this] { m_model.onCancelExport(); });
            m_actionSlot->showProgress(m_progress);
        }
        m_progress->set(save->format, save->progress);
    } else {
        m_progress = nullptr;
        m_actionSlot->showActions();
    }
}

// The mute button sits kMuteInset from the video's bottom left. The message is centred
// horizontally, kToastTop from the top, at its own hint size, which is why this runs again after
// each toast change.
void RecordingPreviewView::placeOverlays()
{
    m_mute->move(kMuteInset, m_player->height() - kMuteInset - PreviewMuteButton::kSide);
    const QSize toast = m_toast->sizeHint();
    m_toast->setGeometry((m_player->width() - toast.width()) / 2, kToastTop, toast.width(), toast.height());
}

// The width is fixed. The height comes from the layout's height at kWidth when it depends on
// width, as the wrapped warning does; otherwise it comes from the layout's plain hint.
QSize RecordingPreviewView::sizeHint() const
{
    const QLayout *root = layout();
    const int height = root->hasHeightForWidth() ? root->heightForWidth(kWidth) : root->sizeHint().height();
    return QSize(kWidth, height);
}

bool RecordingPreviewView::event(QEvent *event)
{
    // The base runs first so a pending layout is processed. Then a layout request that changed the
    // preferred height emits preferredSizeChanged once; an unchanged height emits nothing.
    const bool handled = HudBackground::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        const int height = sizeHint().height();
        if (height != m_lastHeight) {
            m_lastHeight = height;
            Q_EMIT preferredSizeChanged();
        }
    }
    return handled;
}

void RecordingPreviewView::resizeEvent(QResizeEvent *event)
{
    // Puts the overlays back in place after any resize.
    HudBackground::resizeEvent(event);
    placeOverlays();
}

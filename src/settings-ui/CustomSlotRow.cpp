// CustomSlotRow.cpp: the row's texts and controls, the drop highlight, drags and the file chooser.
#include "settings-ui/CustomSlotRow.h"

#include "settings-ui/SymbolButton.h"
#include "settings-ui/WaveformGlyph.h"
#include "theme/AnimatedValue.h"
#include "theme/SecondaryButton.h"
#include "theme/Shapes.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Layout of the row: 12 at the sides, 8 above and below, 10 between the texts and each control.
constexpr int kSidePadding = 12;
constexpr int kVerticalPadding = 8;
constexpr int kSpacing = 10;
constexpr qreal kTitleSize = 13;
constexpr qreal kDetailSize = 11;
constexpr qreal kRemoveSize = 13;
// Pen width of the dashed highlight edge; paintEvent also divides the dash lengths by it, because
// Qt counts dashes in pen widths.
constexpr qreal kEdgeWidth = 1.5;

// Used only by the file chooser; drops are not checked by extension, only for carrying a local
// file, and the store decides what it can import.
const QString kAudioFilter = QStringLiteral(
    "Audio files (*.wav *.wave *.aif *.aiff *.aifc *.mp3 *.m4a *.aac *.flac *.ogg *.oga *.opus *.caf)");

} // namespace

QString CustomSlotRow::title(CustomSounds::Slot slot)
{
    // The title is the store's default name for the slot, and lowerCaseName lowers it for use
    // inside sentences.
    return CustomSounds::defaultName(slot);
}

QString CustomSlotRow::lowerCaseName(CustomSounds::Slot slot)
{
    return title(slot).toLower();
}

long long CustomSlotRow::wholeMilliseconds(double seconds)
{
    // Whole microseconds first, so that a length written as a decimal half (0.2115 s) rounds up as written
    // instead of down by the binary fraction's error.
    const double micro = std::round(seconds * 1e6);
    // Worked example: 0.2115 s times 1e6 rounds to 211500 µs, and 211.5 ms then rounds away from
    // zero to 212.
    return std::llround(micro / 1000.0);
}

QString CustomSlotRow::detailText(const std::optional<CustomSounds::Info> &info)
{
    // An empty slot shows how to fill it instead of a name and length.
    if (!info)
        return QStringLiteral("Drop a WAV, AIFF, MP3 or M4A here");
    // For example, a file named clap.wav lasting 0.2115 s reads "clap.wav · 212 ms".
    return QStringLiteral("%1 \u00B7 %2 ms").arg(info->name).arg(wholeMilliseconds(info->duration));
}

CustomSlotRow::CustomSlotRow(CustomSounds::Slot slot, CustomSounds &sounds, QWidget *parent)
    : QWidget(parent)
    , m_slot(slot)
    , m_sounds(sounds)
    , m_detail(new TextLabel(QString(), Theme::font(kDetailSize), Theme::text(Theme::TextRole::Secondary)))
    , m_glyph(new WaveformGlyph({}, true, kGlyphSize))
    , m_remove(
          new SymbolButton(QStringLiteral("xmark.circle.fill"), kRemoveSize, Theme::text(Theme::TextRole::Secondary)))
    , m_choose(new SecondaryButton(QStringLiteral("Choose\u2026"), CapsuleButton::Size::Regular))
    , m_highlight(new AnimatedValue(0, this))
{
    // Eliding in the middle keeps both the start of a long file name and the length at its end in
    // view.
    m_detail->setElideMode(Qt::ElideMiddle);
    m_remove->setToolTip(QStringLiteral("Remove"));
    // The button shows only a glyph, so its accessible name spells out which slot it clears.
    m_remove->setAccessibleName(QStringLiteral("Remove custom %1 sound").arg(lowerCaseName(slot)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(new TextLabel(title(slot), Theme::font(kTitleSize), Theme::primary()));
    texts->addWidget(m_detail);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kSidePadding, kVerticalPadding, kSidePadding, kVerticalPadding);
    row->setSpacing(kSpacing);
    // The texts take the room; the spacing keeps them at least 8 (here 10) from the controls. The choose
    // button is the small one of the plain buttons, like those of a dialog's row.
    row->addLayout(texts, 1);
    row->addWidget(m_glyph, 0, Qt::AlignVCenter);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    row->addWidget(m_choose, 0, Qt::AlignVCenter);
    // The minimum height is 44, so the row stays as tall whether or not the waveform and remove
    // button are shown.
    setMinimumHeight(kMinimumHeight);
    setAcceptDrops(true);

    // Removal goes through the store only; the row changes its look when the store's changed
    // signal reaches refresh.
    connect(m_remove, &QAbstractButton::clicked, this, [this] { m_sounds.remove(m_slot); });
    connect(m_choose, &QAbstractButton::clicked, this, &CustomSlotRow::choose);
    // Any change in the store, to any slot, refreshes this row, which then looks up its own slot
    // again.
    connect(&m_sounds, &CustomSounds::changed, this, &CustomSlotRow::refresh);
    // Each step of the highlight animation repaints the row, because paintEvent reads the animated
    // value.
    m_highlight->onChange = [this] { update(); };
    refresh();
}

double CustomSlotRow::highlight() const
{
    return m_highlight->value();
}

void CustomSlotRow::refresh()
{
    // A slot missing from the store's map counts as empty.
    const auto it = m_sounds.slots().find(m_slot);
    const std::optional<CustomSounds::Info> info
        = it == m_sounds.slots().end() ? std::nullopt : std::optional<CustomSounds::Info>(it->second);
    m_detail->setText(detailText(info));
    m_glyph->setVisible(info.has_value());
    // The waveform and the remove button exist only for a filled slot.
    m_remove->setVisible(info.has_value());
    if (info)
        m_glyph->setPeaks(info->peaks);
    m_choose->setText(info ? QStringLiteral("Replace\u2026") : QStringLiteral("Choose\u2026"));
    // "Replace…" is wider than "Choose…", so the layout has to ask for the button's new size.
    m_choose->updateGeometry();
}

void CustomSlotRow::choose()
{
    // The QPointer becomes null when the chooser deletes itself on close, so a second click while
    // it is open does nothing instead of stacking another one.
    if (m_dialog)
        return;
    // The settings window is raised and activated first so that the window-modal chooser opens
    // over a window in view.
    QWidget *host = window();
    host->raise();
    host->activateWindow();
    auto *dialog = new QFileDialog(host, QStringLiteral("Choose a %1 sound").arg(lowerCaseName(m_slot)));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setSupportedSchemes({QStringLiteral("file")});
    dialog->setNameFilter(kAudioFilter);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Use Sound"));
    // A selection with an empty path is ignored; otherwise the import starts straight away from
    // the chooser's signal.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        if (!path.isEmpty())
            m_sounds.importFile(path, m_slot);
    });
    m_dialog = dialog;
    // open() returns at once rather than running a nested loop, so the row keeps painting and the
    // result arrives through fileSelected.
    dialog->open();
}

std::optional<QString> CustomSlotRow::draggedFile(const QMimeData *data)
{
    // A drag that carries no URLs, or an empty URL list, offers no file.
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return std::nullopt;
    const QUrl first = data->urls().constFirst();
    // Only the first URL is looked at: if it is not a local file, the drag is refused even when
    // later URLs are local files.
    if (!first.isLocalFile() || first.toLocalFile().isEmpty())
        return std::nullopt;
    return first.toLocalFile();
}

void CustomSlotRow::setTargeted(bool targeted)
{
    // Repeated calls with the same state return early, so a second drag enter does not restart the
    // highlight fade.
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    m_detail->setColor(targeted ? Theme::accent() : Theme::text(Theme::TextRole::Secondary));
    // Fades in to 1 or out to 0 with the theme's hover motion.
    m_highlight->animateTo(targeted ? 1 : 0, Theme::hover());
}

void CustomSlotRow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag whose first item is a local file takes part; anything else is refused and goes back.
    if (!draggedFile(event->mimeData())) {
        event->ignore();
        return;
    }
    // A copy action tells the drag source that its file stays where it is.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void CustomSlotRow::dragMoveEvent(QDragMoveEvent *event)
{
    // Qt delivers move events only after dragEnterEvent has accepted, so every move here belongs
    // to a drag that carries a file.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CustomSlotRow::dragLeaveEvent(QDragLeaveEvent *event)
{
    // The highlight fades out when a drag leaves without dropping.
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void CustomSlotRow::dropEvent(QDropEvent *event)
{
    // The highlight is cleared before the check, so it fades out whether or not the drop is taken.
    setTargeted(false);
    const std::optional<QString> file = draggedFile(event->mimeData());
    if (!file) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The import reads and writes files; it runs once the drop has been answered, so the program the file
    // came from never waits for it. Only the first file counts.
    QMetaObject::invokeMethod(
        this, [this, path = *file] { m_sounds.importFile(path, m_slot); }, Qt::QueuedConnection);
}

void CustomSlotRow::paintEvent(QPaintEvent *)
{
    // Once the fade has fully gone out nothing is painted, and the row shows only its children.
    const double shown = m_highlight->value();
    if (shown <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The value is capped at 1 in case the easing passes its end.
    painter.setOpacity(std::min(shown, 1.0));
    // The box sits 3 in from each edge with corners of radius 8.
    const QRectF box = QRectF(rect()).adjusted(kHighlightInset, kHighlightInset, -kHighlightInset, -kHighlightInset);
    painter.fillPath(Shapes::roundedRect(box, kHighlightRadius), Theme::accentSoft().resolve(this));
    QPen edge(Theme::accent().resolve(this), kEdgeWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dashes 4 long with gaps of 3, in points (Qt measures dash patterns in pen widths).
    edge.setDashPattern({4 / kEdgeWidth, 3 / kEdgeWidth});
    // The dashes start at the path's start, with no offset.
    edge.setDashOffset(0);
    edge.setMiterLimit(10);
    painter.strokePath(Shapes::insetStroke(box, kHighlightRadius, kEdgeWidth), edge);
}

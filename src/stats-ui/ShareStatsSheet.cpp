// ShareStatsSheet.cpp: the sheet's layout, its choices and the three image actions.
#include "stats-ui/ShareStatsSheet.h"

#include "base/AtomicFile.h"
#include "platform/FileHandoff.h"
#include "platform/PrivateFolder.h"
#include "stats-ui/SharePreview.h"
#include "stats-ui/StatsShareRenderer.h"
#include "stats/ClickStats.h"
#include "theme/AnimatedValue.h"
#include "theme/PrimaryButton.h"
#include "theme/SecondaryButton.h"
#include "theme/SegmentedControl.h"
#include "theme/SwitchToggle.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

namespace {

// Pixel spacing: the dialog's outer margin, the gap between the preview and the control column,
// and the gap between rows of controls.
constexpr int kMargin = 22;
constexpr int kColumnSpacing = 22;
constexpr int kControlSpacing = 14;

// A titled row of the controls: the title over its content.
QWidget *option(const QString &title, QWidget *content, QWidget *below = nullptr)
{
    auto *row = new QWidget;
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(new TextLabel(title, Theme::font(11, QFont::DemiBold), Theme::text(Theme::TextRole::Secondary)));
    // With a `below` widget (the size caption), the content and it form their own stack at 4
    // apart, tighter than the 5 between the title and what follows.
    if (below) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(4);
        stack->addWidget(content, 0, Qt::AlignLeft);
        stack->addWidget(below);
        column->addLayout(stack);
    } else {
        column->addWidget(content, 0, Qt::AlignLeft);
    }
    return row;
}

// One title serves both the visible label and the switch's accessible name, so setKind changes the
// two together.
QString appSwitchTitle(ShareKind kind)
{
    return kind == ShareKind::Clicks ? QStringLiteral("Show top app") : QStringLiteral("Show most-recorded app");
}

} // namespace

ShareStatsSheet::ShareStatsSheet(ClickStats &stats, ShareKind kind, QWidget *parent)
    : QDialog(parent)
    , m_stats(stats)
    , m_kind(kind)
    , m_preview(new SharePreview(this))
    , m_kindPicker(new SegmentedControl({QStringLiteral("Clicks"), QStringLiteral("Recording")}))
    , m_periodPicker(new SegmentedControl({QStringLiteral("This week"), QStringLiteral("All time")}))
    , m_sizePicker(new SegmentedControl({ShareLayouts::label(ShareLayout::Portrait),
          ShareLayouts::label(ShareLayout::Landscape)}))
    , m_sizeCaption(new TextLabel(ShareLayouts::caption(ShareLayout::Portrait), Theme::font(10.5),
          Theme::text(Theme::TextRole::Tertiary)))
    , m_appSwitch(new SwitchToggle(SwitchToggle::Size::Small))
    , m_appTitle(new TextLabel(appSwitchTitle(kind), Theme::font(12), Theme::primary()))
    , m_statusLine(new TextLabel(QString(), Theme::font(11), Theme::text(Theme::TextRole::Secondary)))
    , m_copyButton(new SecondaryButton(QStringLiteral("Copy"), CapsuleButton::Size::Regular))
    , m_saveButton(new SecondaryButton(QStringLiteral("Save\u2026"), CapsuleButton::Size::Regular))
    , m_doneButton(new SecondaryButton(QStringLiteral("Done"), CapsuleButton::Size::Regular))
    , m_shareButton(new PrimaryButton(QStringLiteral("Share\u2026"), CapsuleButton::Size::Regular))
{
    setWindowTitle(QStringLiteral("Share your stats"));
    // Window-modal: it blocks input only to its parent window's chain, not to the whole
    // application.
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);
    // save() calls whatever this member holds; it is public, so assigning another function
    // replaces the save dialog.
    chooseSaveFile = [this](const QString &proposed) { return runSaveDialog(proposed); };

    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    columns->setSpacing(kColumnSpacing);
    columns->setAlignment(Qt::AlignTop);
    // The preview takes its own size on the left; the controls get stretch 1 below, so they take
    // all the remaining width.
    columns->addWidget(m_preview);

    auto *controls = new QVBoxLayout;
    controls->setSpacing(kControlSpacing);
    columns->addLayout(controls, 1);

    auto *heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(new TextLabel(QStringLiteral("Share your stats"), Theme::font(17, QFont::DemiBold), Theme::primary()));
    heading->addWidget(new TextLabel(QStringLiteral("An image made on this computer. Nothing is uploaded unless you share it."),
        Theme::font(11.5), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap));
    controls->addLayout(heading);

    m_kindPicker->setAccessibleName(QStringLiteral("Stats"));
    m_periodPicker->setAccessibleName(QStringLiteral("Period"));
    m_sizePicker->setAccessibleName(QStringLiteral("Size"));
    // Set before the connections further down, so this initial index reaches no setKind call; the
    // sheet's kind is already `kind`.
    m_kindPicker->setCurrentIndex(kind == ShareKind::Clicks ? 0 : 1);
    controls->addWidget(option(QStringLiteral("Stats"), m_kindPicker));
    controls->addWidget(option(QStringLiteral("Period"), m_periodPicker));
    controls->addWidget(option(QStringLiteral("Size"), m_sizePicker, m_sizeCaption));

    auto *appRow = new QHBoxLayout;
    appRow->setSpacing(8);
    // On by default to match m_showApp, and like the picker set before the toggled connection.
    m_appSwitch->setChecked(true);
    m_appSwitch->setAccessibleName(appSwitchTitle(kind));
    appRow->addWidget(m_appSwitch, 0, Qt::AlignTop);
    auto *appText = new QVBoxLayout;
    appText->setSpacing(1);
    appText->addWidget(m_appTitle);
    appText->addWidget(new TextLabel(QStringLiteral("Its name and icon only. Never window titles."), Theme::font(10.5),
        Theme::text(Theme::TextRole::Secondary)));
    appRow->addLayout(appText, 1);
    controls->addLayout(appRow);

    // The stretch pushes the status line and the buttons to the bottom of the column.
    controls->addStretch(1);
    // Hidden until the first setStatus shows it, so no empty line takes room before any action.
    m_statusLine->hide();
    controls->addWidget(m_statusLine);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_saveButton);
    buttons->addStretch(1);
    buttons->addWidget(m_doneButton);
    m_shareButton->setSymbol(QStringLiteral("square.and.arrow.up"));
    buttons->addWidget(m_shareButton);
    controls->addLayout(buttons);

    // Each picker index maps to a setter: index 0 is Clicks, Week or Portrait, and index 1 is the
    // other choice.
    connect(m_kindPicker, &SegmentedControl::currentIndexChanged, this,
        [this](int index) { setKind(index == 0 ? ShareKind::Clicks : ShareKind::Recording); });
    connect(m_periodPicker, &SegmentedControl::currentIndexChanged, this,
        [this](int index) { setPeriod(index == 0 ? SharePeriod::Week : SharePeriod::AllTime); });
    connect(m_sizePicker, &SegmentedControl::currentIndexChanged, this,
        [this](int index) { setLayout(index == 0 ? ShareLayout::Portrait : ShareLayout::Landscape); });
    connect(m_appSwitch, &SwitchToggle::toggled, this, [this](bool on) { setShowApp(on); });
    connect(m_copyButton, &QAbstractButton::clicked, this, [this] { copy(); });
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { save(); });
    // Done closes the sheet as rejected; nothing is written.
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { reject(); });
    connect(m_shareButton, &QAbstractButton::clicked, this, [this] { share(); });
    // Any change in the statistics redraws the preview with the current choices.
    connect(&m_stats, &ClickStats::statsChanged, this, [this] { refresh(); });
    refresh();
}

// Built fresh on every call from the newest summary and insights, so copy, save and share render
// the statistics as they are at that moment.
ShareCardModel ShareStatsSheet::model() const
{
    return ShareCardModel::make(m_kind, m_period, m_stats.summary(), m_stats.insights(), m_showApp);
}

// The setters also move their control to match, so calling them from code keeps the controls in
// step with the sheet's state.
void ShareStatsSheet::setKind(ShareKind kind)
{
    m_kind = kind;
    m_kindPicker->setCurrentIndex(kind == ShareKind::Clicks ? 0 : 1);
    m_appTitle->setText(appSwitchTitle(kind));
    m_appSwitch->setAccessibleName(appSwitchTitle(kind));
    refresh();
}

void ShareStatsSheet::setPeriod(SharePeriod period)
{
    m_period = period;
    m_periodPicker->setCurrentIndex(period == SharePeriod::Week ? 0 : 1);
    refresh();
}

void ShareStatsSheet::setLayout(ShareLayout layout)
{
    m_layout = layout;
    m_sizePicker->setCurrentIndex(layout == ShareLayout::Portrait ? 0 : 1);
    // The caption under the size picker follows the layout.
    m_sizeCaption->setText(ShareLayouts::caption(layout));
    refresh();
}

void ShareStatsSheet::setShowApp(bool show)
{
    m_showApp = show;
    m_appSwitch->setChecked(show);
    refresh();
}

// Only the preview is redrawn; the image actions each build their own model when called.
void ShareStatsSheet::refresh()
{
    m_preview->setCard(model(), m_layout);
}

void ShareStatsSheet::copy()
{
    // If rendering fails, the action ends silently: the clipboard is untouched and no status is
    // shown.
    const std::optional<QImage> image = StatsShareRenderer::image(model(), m_layout);
    if (!image)
        return;
    // QClipboard takes ownership of the mime data handed to setMimeData, so it is not deleted
    // here.
    auto *data = new QMimeData;
    data->setImageData(*image);
    // The PNG bytes are offered as image/png as well as the image itself; if encoding fails, only
    // the image data goes on the clipboard.
    if (const std::optional<QByteArray> png = StatsShareRenderer::png(*image))
        data->setData(QStringLiteral("image/png"), *png);
    // On X11 the clipboard is served by the program that owns it; a tray program stays to serve it.
    QApplication::clipboard()->setMimeData(data);
    setStatus(QStringLiteral("Copied: paste it anywhere."));
}

// Renders and encodes before asking for a path, so the dialog opens only when there is something
// to write.
void ShareStatsSheet::save()
{
    const std::optional<QImage> image = StatsShareRenderer::image(model(), m_layout);
    if (!image)
        return;
    const std::optional<QByteArray> png = StatsShareRenderer::png(*image);
    if (!png)
        return;
    // The proposal is the renderer's file name for the current kind and period.
    const QString path = chooseSaveFile(StatsShareRenderer::fileName(m_kind, m_period));
    // An empty answer means cancelled: there is no write and no status.
    if (path.isEmpty())
        return;
    // Success reports only the file's name, not its folder; failure shows the writer's error
    // message.
    if (const Expected<void> written = AtomicFile::write(path, *png))
        setStatus(QStringLiteral("Saved ") + QFileInfo(path).fileName() + QStringLiteral("."));
    else
        setStatus(QStringLiteral("Couldn't save: ") + written.error().message);
}

// Each failing step (render, encode, folder, write) returns without a status, leaving sharedFile()
// and the old menu as they were.
void ShareStatsSheet::share()
{
    const std::optional<QImage> image = StatsShareRenderer::image(model(), m_layout);
    if (!image)
        return;
    const std::optional<QByteArray> png = StatsShareRenderer::png(*image);
    if (!png)
        return;
    // A folder of our own, never a fixed name in the temporary folder all users share: another user could
    // make it first and read, swap or redirect the images before the receiving program opens them.
    const std::optional<QString> folder
        = PrivateFolder::ensure(QStringLiteral("Zinnet Share"), QStringLiteral("zinnet-share"));
    if (!folder)
        return;
    const QString path = *folder + QLatin1Char('/') + StatsShareRenderer::fileName(m_kind, m_period);
    if (!AtomicFile::write(path, *png))
        return;
    // Recorded only after a successful write, so sharedFile() always names a file that was
    // written.
    m_sharedFile = path;
    // The previous menu is handed to the event loop for deletion and replaced, so shareMenu()
    // names the newest one.
    if (m_shareMenu)
        m_shareMenu->deleteLater();
    m_shareMenu = makeShareMenu(path);
    // Pops up just under the Share… button, its left edge at the button's left edge.
    m_shareMenu->popup(m_shareButton->mapToGlobal(QPoint(0, m_shareButton->height())));
}

QMenu *ShareStatsSheet::makeShareMenu(const QString &file)
{
    // Parented to the sheet, so the menu is deleted with it at the latest.
    auto *menu = new QMenu(this);
    // Each action copies the path into its lambda and uses the sheet as its context, so the
    // actions stop working when the sheet goes.
    menu->addAction(QStringLiteral("Open in Image Viewer"), this, [file] { FileHandoff::openInDefaultApp(file); });
    // Open With… and Email… appear only when FileHandoff reports them available; the other three
    // are always there.
    if (FileHandoff::canOpenWith())
        menu->addAction(QStringLiteral("Open With\u2026"), this, [file] { FileHandoff::openWith(file); });
    if (FileHandoff::canEmail())
        menu->addAction(QStringLiteral("Email\u2026"), this, [file] { FileHandoff::email(file); });
    menu->addAction(QStringLiteral("Show in Folder"), this, [file] { FileHandoff::showInFolder(file); });
    menu->addAction(QStringLiteral("Copy File"), this, [file] { FileHandoff::copyFile(file); });
    return menu;
}

QString ShareStatsSheet::runSaveDialog(const QString &proposed)
{
    QFileDialog dialog(this, QStringLiteral("Save Stats Image"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    dialog.setNameFilter(QStringLiteral("PNG image (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(proposed);
    // Cancelled or with nothing selected, the empty string tells save() to stop.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// m_status is empty until the first call; that first call shows the line and starts a fade, and
// later calls only replace the text.
void ShareStatsSheet::setStatus(const QString &text)
{
    const bool first = !m_status;
    m_status = text;
    m_statusLine->setText(text);
    if (!first)
        return;
    m_statusLine->show();
    // With reduced motion the line appears at once in the colour it was created with.
    if (Theme::reduceMotion())
        return;
    // The line fades in the first time; later texts replace it in place.
    auto *fade = new AnimatedValue(0, m_statusLine);
    fade->onChange = [this, fade] {
        m_statusLine->setColor(Theme::text(Theme::TextRole::Secondary).withOpacity(fade->value()));
    };
    // Applied once right away so the line starts fully transparent instead of flashing at full
    // colour before the first animation step.
    fade->onChange();
    fade->animateTo(1, Motion::curve(CubicBezier::easeInOut(), 0.35));
}

void ShareStatsSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The sheet counts as an insight watcher only while it is shown; hideEvent turns the watch off
    // again.
    m_watch.setOn(true);
}

void ShareStatsSheet::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    m_watch.setOn(false);
}

void ShareStatsSheet::keyPressEvent(QKeyEvent *event)
{
    // Return is the Share… button's (the default action); Escape is Done's, as QDialog gives it.
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        share();
        return;
    }
    // Return or Enter with a modifier, and every other key, go on to QDialog.
    QDialog::keyPressEvent(event);
}

void ShareStatsSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole sheet is filled with the pane background, resolved for this widget's appearance.
    painter.fillRect(rect(), Theme::paneBackground().resolve(this));
}

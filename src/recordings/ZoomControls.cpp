// ZoomControls.cpp: the mode row, the note and the level row, kept in step with the model.
#include "recordings/ZoomControls.h"

#include "recordings/PreviewButtonStyle.h"
#include "recordings/RecordingPreviewModel.h"
#include "recorder/RecorderStyle.h"
#include "theme/DisabledFade.h"
#include "theme/SegmentedControl.h"
#include "theme/SlideReveal.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"
#include "theme/ThemeSlider.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The slider starts at this width, but the level row lets it stretch from 60 points up to any
// width.
constexpr int kSliderWidth = 180;
constexpr int kValueWidth = 38;
constexpr int kSpacing = 8;

} // namespace

ZoomControls::ZoomControls(RecordingPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_shownMode(model.zoomMode())
{
    // The spacing between the rows belongs to the row below, so a row sliding in brings its spacing with it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *modeRow = new QHBoxLayout;
    modeRow->setSpacing(10);
    auto *label = new QHBoxLayout;
    label->setSpacing(4);
    label->addWidget(new SymbolImage(QStringLiteral("plus.magnifyingglass"), 12, Theme::text(Theme::TextRole::Secondary)));
    auto *title = new TextLabel(QStringLiteral("Zoom"), Theme::font(12, QFont::DemiBold), Theme::text(Theme::TextRole::Secondary));
    title->setMinimumWidth(title->sizeHint().width()); // kept at its natural size
    label->addWidget(title);
    modeRow->addLayout(label);
    // The labels must stay in the order of kAllZoomModes, because a picked index is looked up in
    // that array and refresh turns the model's mode back into an index the same way.
    m_picker = new SegmentedControl({QStringLiteral("Off"), QStringLiteral("On Clicks"), QStringLiteral("Follow Cursor")});
    m_picker->setToolTip(QStringLiteral("On Clicks zooms in towards each click and back out when you stop clicking; "
                                        "Follow Cursor stays zoomed in and follows the pointer. The player shows it live."));
    m_picker->setAccessibleName(QStringLiteral("Zoom"));
    // The picker is enabled and disabled only through this fade, which refresh drives.
    m_pickerFade = new DisabledFade(m_picker);
    modeRow->addWidget(m_picker);
    modeRow->addStretch(1);
    column->addLayout(modeRow);

    auto *note = new TextLabel(QString::fromUtf8(kNote), Theme::font(11), Theme::text(Theme::TextRole::Tertiary),
        TextLabel::Lines::Wrap);
    // The note's box holds its own top spacing, so hiding it without a track also removes the gap
    // above it.
    m_noteBox = new QWidget;
    auto *noteBox = new QVBoxLayout(m_noteBox);
    noteBox->setContentsMargins(0, kSpacing, 0, 0);
    noteBox->addWidget(note);
    column->addWidget(m_noteBox);

    auto *levelRowBox = new QWidget;
    auto *levelRow = new QHBoxLayout(levelRowBox);
    levelRow->setContentsMargins(0, kSpacing, 0, 0);
    levelRow->setSpacing(10);
    m_slider = new ThemeSlider(RecordingPreviewModel::kMinZoomLevel, RecordingPreviewModel::kMaxZoomLevel, kSliderWidth);
    m_slider->setMinimumWidth(60);
    m_slider->setMaximumWidth(QWIDGETSIZE_MAX);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One slider step is one level step in the slider's integer units; a page step moves five
    // levels at once.
    const int step = int(std::lround(kLevelStep * ThemeSlider::kStepsPerUnit));
    m_slider->setSingleStep(step);
    m_slider->setPageStep(step * 5);
    m_slider->setAccessibleName(QStringLiteral("Zoom level"));
    // The slider describes its value by the snapped level, so what it reports matches what gets
    // stored.
    m_slider->valueText = [](double value) { return levelText(snappedLevel(value)); };
    levelRow->addWidget(m_slider, 1);
    m_value = new TextLabel(QString(), Theme::font(11, QFont::Medium), Theme::text(Theme::TextRole::Secondary));
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setFixedWidth(kValueWidth);
    levelRow->addWidget(m_value);
    m_saveZoom = new PreviewButtonStyle(QStringLiteral("Save Zoom"), QStringLiteral("square.and.arrow.down"), false);
    m_saveZoom->setToolTip(QStringLiteral("Saves the zoomed video next to the recording, same size, with the sound untouched."));
    levelRow->addWidget(m_saveZoom);
    m_levelReveal = new SlideReveal(levelRowBox);
    // The row starts closed with no motion; the first refresh opens it at once if a track and a
    // zoom mode are already there, because m_shownMode starts equal to the model's mode.
    m_levelReveal->setOpen(false, Motion::easeOut(0));
    column->addWidget(m_levelReveal);

    // An index outside the array is ignored, and choosing the current mode again reports nothing.
    connect(m_picker, &SegmentedControl::activated, this, [this](int index) {
        if (index < 0 || index >= int(kAllZoomModes.size()))
            return;
        const ZoomMode mode = kAllZoomModes[std::size_t(index)];
        if (mode == m_model.zoomMode())
            return;
        m_model.setZoomMode(mode);
        m_model.onZoomChange();
    });
    // The thumb is put back on the snapped level, and a drag that stays within one step writes
    // nothing and reports nothing.
    connect(m_slider, &ThemeSlider::moved, this, [this](double value) {
        const double level = snappedLevel(value);
        m_slider->setDoubleValue(level);
        if (level == m_model.zoomLevel())
            return;
        m_model.setZoomLevel(level);
        m_model.onZoomChange();
    });
    connect(m_saveZoom, &QAbstractButton::clicked, this, [this] { m_model.onSaveZoom(); });
    // Any of these four model changes rebuilds the whole row's state from the model.
    for (auto signal : {&RecordingPreviewModel::zoomModeChanged, &RecordingPreviewModel::zoomLevelChanged,
             &RecordingPreviewModel::clicksChanged, &RecordingPreviewModel::exportChanged})
        connect(&m_model, signal, this, &ZoomControls::refresh);
    refresh();
}

QString ZoomControls::levelText(double level)
{
    // asprintf formats without the locale, so 1.75 always reads "1.75" followed by the
    // multiplication sign.
    return QString::asprintf("%.2f", level) + QChar(0x00D7);
}

// Anything not finite snaps to the lower end. With a lower end of 1.25, 1.87 is 12.4 steps up,
// rounds to 12 and gives 1.85; the final clamp keeps floating-point drift from passing the upper
// end.
double ZoomControls::snappedLevel(double level)
{
    const double lower = RecordingPreviewModel::kMinZoomLevel;
    const double upper = RecordingPreviewModel::kMaxZoomLevel;
    if (!std::isfinite(level))
        return lower;
    const double steps = std::round((std::clamp(level, lower, upper) - lower) / kLevelStep);
    return std::clamp(lower + steps * kLevelStep, lower, upper);
}

bool ZoomControls::pickerEnabled() const
{
    return m_picker->isEnabled();
}

bool ZoomControls::showsNote() const
{
    return !m_noteBox->isHidden();
}

bool ZoomControls::showsLevelRow() const
{
    return m_levelReveal->isOpen();
}

void ZoomControls::refresh()
{
    const bool hasTrack = m_model.clicks().has_value();
    const bool saving = m_model.currentExport().has_value();
    // The mode's position in kAllZoomModes is the picker's index.
    const auto index = std::find(kAllZoomModes.begin(), kAllZoomModes.end(), m_model.zoomMode()) - kAllZoomModes.begin();
    // The picker slides to its new segment only while the row is on screen; while hidden it just
    // jumps there.
    if (m_picker->currentIndex() != int(index))
        m_picker->setCurrentIndex(int(index), isVisible());
    // The mode can't be changed without a pointer track or while an export is running.
    m_pickerFade->setEnabled(hasTrack && !saving, isVisible());
    m_noteBox->setVisible(!hasTrack);
    // Only a change of mode on screen moves the level row; a track coming or going just shows the result.
    const bool modeChanged = m_model.zoomMode() != m_shownMode;
    m_shownMode = m_model.zoomMode();
    // The level row belongs only with a track and a mode other than Off.
    const bool levelRow = hasTrack && m_model.zoomMode() != ZoomMode::Off;
    if (levelRow != m_levelReveal->isOpen())
        m_levelReveal->setOpen(levelRow, modeChanged && isVisible() ? RecorderStyle::spring() : Motion::easeOut(0));
    m_slider->setDoubleValue(m_model.zoomLevel());
    m_value->setText(levelText(m_model.zoomLevel()));
    // Save Zoom stays off while an export runs, so only one runs at a time from here.
    m_saveZoom->setEnabled(!saving);
}

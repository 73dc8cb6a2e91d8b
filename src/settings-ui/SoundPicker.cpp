// SoundPicker.cpp: which families and cards show, the cards' actions, and a family change coming in.
#include "settings-ui/SoundPicker.h"

#include "feedback/CustomSounds.h"
#include "model/AppModel.h"
#include "model/Settings.h"
#include "settings-ui/FamilySwitcher.h"
#include "settings-ui/HoverPreviewFilter.h"
#include "settings-ui/HoverPreviewer.h"
#include "settings-ui/ProfileCard.h"
#include "settings-ui/SettingsContext.h"
#include "theme/AnimatedValue.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Point size of the family tagline under the chips.
constexpr qreal kTaglineSize = 11;
// Left and right inset of the tagline, in pixels, so it sits slightly in from the chips' edges.
constexpr int kTaglinePadding = 2;
// Cards are laid out row by row in this many columns, so card i goes to row i / 2 and column i %
// 2.
constexpr int kColumns = 2;

// How a new family comes in: a rise and fade on the picker's curve, a short fade under Reduce Motion.
const Motion &entranceMotion()
{
    // Both motions are built once, on the first call; the Reduce Motion setting is read again on
    // every call, so a change to it applies from the next family change.
    static const Motion glide = Motion::curve({0.22, 1.0, 0.36, 1.0}, 0.32);
    static const Motion reduced = Motion::easeOut(0.15);
    return Theme::reduceMotion() ? reduced : glide;
}

// The profile's channels are passed as fractions, which is what fromRgbF expects; they become
// floats first.
QColor colorOf(const SoundProfile::RGB &rgb)
{
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
}

} // namespace

// The id "custom" is the one currentFamilyID returns for a custom sound and the one rebuildGrid
// tests to make the single Custom card. Its profile list is empty.
ProfileCatalog::Family SoundPicker::customFamily()
{
    return {QStringLiteral("custom"), QStringLiteral("Custom"), QStringLiteral("Your own sounds, from Customize."), {}};
}

// Hover keys and m_cards both come from the choice's id, so a card's preview key and its map key
// stay in step.
QString SoundPicker::previewKey(const SoundChoice &choice)
{
    return QStringLiteral("card-") + choice.id();
}

SoundPicker::SoundPicker(const SettingsContext &context, QWidget *parent)
    : QWidget(parent)
    , m_model(context.model)
    , m_customSounds(context.customSounds)
    , m_previewer(context.hoverPreviewer)
    , m_switcher(new FamilySwitcher)
    , m_tagline(new TextLabel(QString(), Theme::font(kTaglineSize), Theme::text(Theme::TextRole::Secondary)))
    , m_gridHolder(new QWidget)
    , m_entrance(new AnimatedValue(1, this))
{
    // Top to bottom: the chips, the tagline row, then the holder that clips the grid while its
    // height moves.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(m_switcher);
    auto *taglineRow = new QHBoxLayout;
    taglineRow->setContentsMargins(kTaglinePadding, 0, kTaglinePadding, 0);
    taglineRow->addWidget(m_tagline);
    column->addLayout(taglineRow);
    column->addWidget(m_gridHolder);
    // The holder's height is set only by placeGrid through setFixedHeight; the Fixed vertical
    // policy keeps the layout from stretching it.
    m_gridHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Resizes of the holder come through eventFilter, so the grid is re-placed at the holder's new
    // width.
    m_gridHolder->installEventFilter(this);

    // A chip only records the chosen family; the sound setting is left as it is.
    m_switcher->onSelect = [this](const QString &id) { select(id); };
    // Runs on every step of the entrance value: both fades follow it, and placeGrid moves the
    // height and the rise with it.
    m_entrance->onChange = [this] {
        const double shown = m_entrance->value();
        if (m_gridFade)
            m_gridFade->setOpacity(shown);
        if (m_taglineFade)
            m_taglineFade->setOpacity(shown);
        // The effects are dropped only once the animation has stopped at full value, not on a pass
        // that merely reaches 1.
        if (!m_entrance->isRunning() && shown >= 1) {
            // Settled: drop the effects, which would otherwise redraw the cards through an image.
            if (m_grid && m_gridFade)
                m_grid->setGraphicsEffect(nullptr);
            if (m_taglineFade)
                m_tagline->setGraphicsEffect(nullptr);
            m_gridFade = nullptr;
            m_taglineFade = nullptr;
        }
        placeGrid();
    };

    // Settings and custom-sound changes both refresh with animation; only the first refresh,
    // below, is instant.
    connect(&m_model.settings(), &Settings::changed, this, [this] { refresh(true); });
    if (m_customSounds)
        connect(m_customSounds, &CustomSounds::changed, this, [this] { refresh(true); });
    // m_shownID starts empty, so this first pass builds the grid for the shown family without an
    // entrance.
    refresh(false);
}

// Custom is added last and only while a custom press sound exists. Without CustomSounds the list
// is the catalogue's alone.
std::vector<ProfileCatalog::Family> SoundPicker::families() const
{
    std::vector<ProfileCatalog::Family> list = ProfileCatalog::families();
    if (m_customSounds && m_customSounds->hasPress())
        list.push_back(customFamily());
    return list;
}

// The custom check comes first, so a custom sound maps to "custom" even while the Custom family is
// not listed. A built-in profile in no family gives no id.
std::optional<QString> SoundPicker::currentFamilyID() const
{
    const SoundChoice sound = m_model.settings().sound();
    if (sound.isCustom())
        return QStringLiteral("custom");
    if (const ProfileCatalog::Family *family = ProfileCatalog::familyOf(sound.profile()))
        return family->id;
    return std::nullopt;
}

// Example: the current sound is custom but its press sound was removed. "custom" is not in the
// list, so the first catalogue family shows.
std::optional<ProfileCatalog::Family> SoundPicker::shownFamily() const
{
    const std::vector<ProfileCatalog::Family> list = families();
    // A chosen family that has gone (Custom, after its sound was removed) falls back to the first family,
    // not to the current sound's.
    const std::optional<QString> wanted = m_familyID ? m_familyID : currentFamilyID();
    if (wanted) {
        for (const ProfileCatalog::Family &family : list)
            if (family.id == *wanted)
                return family;
    }
    if (list.empty())
        return std::nullopt;
    return list.front();
}

// Items are read in the order they were added, which is row-major. Layout items that are not cards
// are skipped.
std::vector<ProfileCard *> SoundPicker::cards() const
{
    std::vector<ProfileCard *> out;
    if (auto *grid = m_grid ? qobject_cast<QGridLayout *>(m_grid->layout()) : nullptr) {
        for (int i = 0; i < grid->count(); ++i)
            if (auto *card = qobject_cast<ProfileCard *>(grid->itemAt(i)->widget()))
                out.push_back(card);
    }
    return out;
}

// Only cards of the family on show are in m_cards, since rebuildGrid clears the map.
ProfileCard *SoundPicker::card(const SoundChoice &choice) const
{
    const auto it = m_cards.find(choice.id());
    return it == m_cards.end() ? nullptr : it->second;
}

double SoundPicker::gridEntrance() const
{
    return m_entrance->value();
}

// maximumHeight stays QWIDGETSIZE_MAX until setFixedHeight is first called. Until then, and while
// the holder is hidden, the height counts as 0.
int SoundPicker::gridHeight() const
{
    // The holder's fixed height, which the layout gives it at its next pass.
    return m_gridHolder->isHidden() || m_gridHolder->maximumHeight() == QWIDGETSIZE_MAX
        ? 0
        : m_gridHolder->maximumHeight();
}

// The choice persists for this picker's lifetime; a newly built picker follows the current sound
// again.
void SoundPicker::select(const QString &familyID)
{
    m_familyID = familyID;
    refresh(true);
}

// Both custom helpers read the Press slot. With no CustomSounds or no press slot, the blurb is
// empty and there are no peaks.
std::optional<QString> SoundPicker::customBlurb() const
{
    if (!m_customSounds)
        return std::nullopt;
    const auto it = m_customSounds->slots().find(CustomSounds::Slot::Press);
    return it == m_customSounds->slots().end() ? std::nullopt : std::optional<QString>(it->second.name);
}

std::vector<float> SoundPicker::customPeaks() const
{
    if (!m_customSounds)
        return {};
    const auto it = m_customSounds->slots().find(CustomSounds::Slot::Press);
    return it == m_customSounds->slots().end() ? std::vector<float> {} : it->second.peaks;
}

void SoundPicker::refresh(bool animated)
{
    const std::vector<ProfileCatalog::Family> list = families();
    const std::optional<ProfileCatalog::Family> shown = shownFamily();
    // With a single family the chips would offer no choice, so chips and tagline hide.
    const bool chips = list.size() >= 2;
    m_switcher->setFamilies(list);
    m_switcher->setCurrent(currentFamilyID());
    if (shown)
        m_switcher->setSelected(shown->id, animated);
    m_switcher->setVisible(chips);
    m_tagline->setText(shown ? shown->tagline : QString());
    m_tagline->setVisible(chips && shown);

    // A new family rebuilds the grid and returns early; the new cards take their selected state
    // from makeCard.
    const std::optional<QString> shownID = shown ? std::optional<QString>(shown->id) : std::nullopt;
    if (shownID != m_shownID) {
        // Only a change away from a family already on show comes in; the very first family appears
        // at once.
        const bool comesIn = animated && m_shownID.has_value();
        m_shownID = shownID;
        if (shown)
            rebuildGrid(*shown, comesIn);
        else
            rebuildGrid(ProfileCatalog::Family {}, false);
        return;
    }
    // Same family: the cards are kept and only their selection marks and the Custom card's name
    // and waveform are updated.
    const QString current = m_model.settings().sound().id();
    for (const auto &[id, card] : m_cards)
        card->setSelected(id == current);
    if (ProfileCard *custom = card(SoundChoice::custom())) {
        custom->setBlurb(customBlurb());
        custom->setPeaks(customPeaks());
    }
}

ProfileCard *SoundPicker::makeCard(const SoundChoice &choice, const QString &title, const std::optional<QString> &blurb,
    const QColor &swatch, const std::vector<float> &peaks)
{
    // The lambdas capture the model pointer, the key and the choice by value, not this.
    const QString key = previewKey(choice);
    auto *card = new ProfileCard(title, blurb, swatch, peaks, m_model.settings().sound() == choice);
    AppModel *model = &m_model;
    // A QPointer, so a press after the previewer is destroyed skips the hover bookkeeping instead
    // of touching it.
    QPointer<HoverPreviewer> previewer = m_previewer;
    card->onPress = [model, previewer, key, choice] {
        // The click sounds by itself: no hover sample on top of it, now or for the rest of this visit.
        if (previewer)
            previewer->played(key);
        model->cardPressed(choice);
    };
    card->onRelease = [model, choice] { model->cardReleased(choice); };
    HoverPreviewFilter::attach(card, m_previewer, key, [model, choice] { model->hoverPreview(choice); });
    // A second card with the same id would replace the first in the map, though both would stay in
    // the grid.
    m_cards[choice.id()] = card;
    return card;
}

// Cards are remade rather than reused, so each family change gives fresh hover filters and
// callbacks.
void SoundPicker::rebuildGrid(const ProfileCatalog::Family &family, bool animated)
{
    // The old grid goes at once; the new one comes in.
    m_cards.clear();
    // The grid fade is a child of the grid, so deleting the grid below deletes it too; the pointer
    // is cleared first.
    m_gridFade = nullptr;
    delete m_grid;
    m_grid = nullptr;
    // setGraphicsEffect(nullptr) deletes the tagline's fade, so the pointer is cleared right
    // after.
    if (m_taglineFade)
        m_tagline->setGraphicsEffect(nullptr);
    m_taglineFade = nullptr;

    m_grid = new QWidget(m_gridHolder);
    auto *grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kSpacing);
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    std::vector<ProfileCard *> made;
    // The Custom family has no profile list; it always makes exactly one card for the custom
    // choice.
    if (family.id == customFamily().id) {
        made.push_back(makeCard(SoundChoice::custom(), QStringLiteral("Custom"), customBlurb(),
            colorOf(ProfileCatalog::customSwatch()), customPeaks()));
    } else {
        for (const SoundProfile::ID id : family.profiles) {
            const SoundProfile &profile = SoundProfile::profile(id);
            // A profile with no computed waveform gets empty peaks.
            const auto waveform = m_model.waveforms().find(id);
            made.push_back(makeCard(SoundChoice::builtin(id), profile.name,
                profile.blurb.isEmpty() ? std::nullopt : std::optional<QString>(profile.blurb),
                colorOf(profile.swatchRGB()),
                waveform == m_model.waveforms().end() ? std::vector<float> {} : waveform->second));
        }
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        grid->addWidget(made[i], int(i) / kColumns, int(i) % kColumns);
    // Activating the layout now makes sizeHint below reflect the new cards before the grid is
    // shown.
    grid->activate();
    // The height glides from where it is to the new grid's with the change (below), or is there at once.
    m_heightFrom = gridHeight();
    m_heightTo = made.empty() ? 0 : m_grid->sizeHint().height();
    // While animating out to an empty family, the holder stays visible so its height can shrink
    // from m_heightFrom; placeGrid hides it at 0.
    m_gridHolder->setVisible(!made.empty() || (animated && m_heightFrom > 0));

    if (animated) {
        m_gridFade = new QGraphicsOpacityEffect(m_grid);
        m_gridFade->setOpacity(0);
        m_grid->setGraphicsEffect(m_gridFade);
        m_taglineFade = new QGraphicsOpacityEffect(m_tagline);
        m_taglineFade->setOpacity(0);
        m_tagline->setGraphicsEffect(m_taglineFade);
        // Reset to 0 first, so the fades and the height start from the old state even if an
        // entrance was already running.
        m_entrance->setValue(0);
        m_entrance->animateTo(1, entranceMotion());
    } else {
        // At 1 the interpolated height is m_heightTo, so placeGrid jumps straight to the new
        // height.
        m_entrance->setValue(1);
    }
    placeGrid();
    m_grid->show();
}

void SoundPicker::placeGrid()
{
    if (!m_grid)
        return;
    // The stack's height moves with the change; within it, the new grid rises and fades in at its own height
    // (cut by the stack's while that is still shorter).
    const double shown = m_entrance->value();
    // Example: 200 from, 320 to, entrance 0.25 gives 200 + 120 × 0.25 = 230.
    const int height = int(std::lround(m_heightFrom + (m_heightTo - m_heightFrom) * shown));
    // Set only on change, to avoid a layout pass on every animation step.
    if (m_gridHolder->minimumHeight() != height || m_gridHolder->maximumHeight() != height)
        m_gridHolder->setFixedHeight(height);
    // Hides the holder once an empty family's height has reached 0.
    if (height == 0 && m_heightTo == 0)
        m_gridHolder->hide();
    // Example: at entrance 0.5 the grid sits 6 × 0.5 = 3 pixels below its rest; under Reduce
    // Motion it never moves.
    const qreal rise = Theme::reduceMotion() ? 0 : kEntranceRise * (1 - shown);
    // The grid keeps its full new height, so the holder clips it while the holder is still
    // shorter.
    m_grid->setGeometry(0, int(std::lround(rise)), m_gridHolder->width(), m_heightTo);
}

// Only the holder's resizes are handled here; every event still goes on to the base filter.
bool SoundPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gridHolder && event->type() == QEvent::Resize)
        placeGrid();
    return QWidget::eventFilter(watched, event);
}

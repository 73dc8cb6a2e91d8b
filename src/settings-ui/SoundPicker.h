// SoundPicker.h: where the user chooses the click sound, heading the Basics tab: the family chips, the
// tagline of the family on show and a two-column grid of its sound cards (the user's own sound is the
// "Custom" family, last, while a custom press sound exists). Browsing families never changes the sound; a
// card does, sounding at once; resting on a card plays its sample. The family the user chose lives in the
// picker only, so a new Basics tab follows the current sound again. Main thread only.
#pragma once

#include "feedback/ProfileCatalog.h"
#include "model/SoundChoice.h"

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

struct SettingsContext;
class AnimatedValue;
class AppModel;
class CustomSounds;
class FamilySwitcher;
class HoverPreviewer;
class ProfileCard;
class QGraphicsOpacityEffect;
class QGridLayout;
class TextLabel;

class SoundPicker : public QWidget
{
    Q_OBJECT

public:
    explicit SoundPicker(const SettingsContext &context, QWidget *parent = nullptr);

    // The chips' families: the catalogue's, then Custom while a custom press sound exists.
    std::vector<ProfileCatalog::Family> families() const;
    // The family whose tagline and cards show: the chosen one, else the current sound's, else the first.
    std::optional<ProfileCatalog::Family> shownFamily() const;
    // The family holding the current sound ("custom" for the custom sound, listed or not).
    std::optional<QString> currentFamilyID() const;
    std::optional<QString> chosenFamilyID() const { return m_familyID; }

    FamilySwitcher *switcher() const { return m_switcher; }
    TextLabel *tagline() const { return m_tagline; }
    QWidget *grid() const { return m_grid; }
    // The cards on show, in grid order.
    std::vector<ProfileCard *> cards() const;
    // The card of a choice, when it is on show.
    ProfileCard *card(const SoundChoice &choice) const;
    // How far a family change has come in: 0 just replaced, 1 settled. The grid's height follows it from the
    // old family's to the new one's, so what lies below the picker moves with the change.
    double gridEntrance() const;
    // The height the grid takes in the picker now, and the one it is heading for.
    int gridHeight() const;
    int gridTargetHeight() const { return m_heightTo; }

    // A chip was clicked: show that family (never changes the sound).
    void select(const QString &familyID);

    // The made-up family of the user's own sounds.
    static ProfileCatalog::Family customFamily();
    // "card-" and the choice's stored text: the hover key of a card.
    static QString previewKey(const SoundChoice &choice);

    static constexpr int kSpacing = 10;
    static constexpr qreal kEntranceRise = 6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh(bool animated);
    void rebuildGrid(const ProfileCatalog::Family &family, bool animated);
    ProfileCard *makeCard(const SoundChoice &choice, const QString &title, const std::optional<QString> &blurb,
        const QColor &swatch, const std::vector<float> &peaks);
    std::optional<QString> customBlurb() const;
    std::vector<float> customPeaks() const;
    void placeGrid();

    AppModel &m_model;
    CustomSounds *m_customSounds;
    HoverPreviewer *m_previewer;
    std::optional<QString> m_familyID;
    std::optional<QString> m_shownID;
    FamilySwitcher *m_switcher;
    TextLabel *m_tagline;
    QWidget *m_gridHolder;
    QWidget *m_grid = nullptr;
    std::map<QString, ProfileCard *> m_cards; // by the choice's stored text
    AnimatedValue *m_entrance;
    int m_heightFrom = 0; // the grid's height when the family change began
    int m_heightTo = 0; // the new grid's own height
    QGraphicsOpacityEffect *m_gridFade = nullptr;
    QGraphicsOpacityEffect *m_taglineFade = nullptr;
};

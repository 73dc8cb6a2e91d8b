// RightSoundPicker.h: the pop-up that gives the right button a sound of its own: "Same as left", then every
// built-in sound under its family's heading, then "Custom" while a custom press sound exists. Its entries carry
// the stored text of the choice ("" for none). Choosing an entry, the current one too, stores it and plays the
// right button's sound at once. Main thread only.
#pragma once

#include "model/SoundChoice.h"
#include "theme/PopUpPicker.h"

#include <optional>

class AppModel;
class CustomSounds;

class RightSoundPicker : public PopUpPicker
{
    Q_OBJECT

public:
    RightSoundPicker(AppModel &model, CustomSounds *customSounds, QWidget *parent = nullptr);

    // The entry value of a stored right sound: "" for none, "custom", or the profile id.
    static QString textFor(const std::optional<SoundChoice> &choice);
    // The right sound an entry value stores: "custom", a profile id, or none for any other text.
    static std::optional<SoundChoice> choiceFor(const QString &text);

    // What choosing the entry of this value does: store it, then play the right button's sound.
    void choose(const QString &text);

    // The delay before the preview's release.
    static constexpr double kReleaseDelay = 0.08;

private:
    void rebuild();
    void refresh();

    AppModel &m_model;
    CustomSounds *m_customSounds;
    bool m_listsCustom = false;
};

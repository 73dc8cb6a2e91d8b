// RightSoundPicker.cpp: the entries, rebuilt as custom sounds come and go, and the choice kept in step with
// the settings.
#include "settings-ui/RightSoundPicker.h"

#include "feedback/CustomSounds.h"
#include "feedback/ProfileCatalog.h"
#include "model/AppModel.h"
#include "model/Button.h"
#include "model/Settings.h"

RightSoundPicker::RightSoundPicker(AppModel &model, CustomSounds *customSounds, QWidget *parent)
    : PopUpPicker(parent)
    , m_model(model)
    , m_customSounds(customSounds)
{
    setAccessibleName(QStringLiteral("Right click"));
    rebuild();
    // Fires for every user choice, including the entry already shown, so picking it again replays
    // the preview.
    connect(this, &PopUpPicker::activated, this, [this](int index) { choose(itemValue(index).toString()); });
    // Any settings change re-selects the stored entry, so a reset or another window's edit shows
    // here.
    connect(&model.settings(), &Settings::changed, this, &RightSoundPicker::refresh);
    if (customSounds) {
        connect(customSounds, &CustomSounds::changed, this, [this] {
            // Rebuilds only when the custom press sound appears or disappears; other custom-sound
            // changes keep the entries and the selection as they are.
            if (m_customSounds->hasPress() != m_listsCustom)
                rebuild();
        });
    }
}

QString RightSoundPicker::textFor(const std::optional<SoundChoice> &choice)
{
    return choice ? choice->id() : QString();
}

std::optional<SoundChoice> RightSoundPicker::choiceFor(const QString &text)
{
    return SoundChoice::fromId(text);
}

void RightSoundPicker::choose(const QString &text)
{
    Settings &settings = m_model.settings();
    settings.setRightSound(choiceFor(text));
    // Reads the resolved right-button sound after storing, so "Same as left" previews what the
    // right button will actually make, not an empty choice.
    const SoundChoice sound = settings.sound(Button::Right);
    if (m_model.playPress)
        m_model.playPress(sound);
    if (settings.releaseSoundsEnabled()) {
        // The delayed release captures the sound by value and gets the model from the callback, so
        // it does not depend on this picker still existing.
        m_model.after(kReleaseDelay, [sound](AppModel &model) {
            if (model.playRelease)
                model.playRelease(sound);
        });
    }
}

void RightSoundPicker::rebuild()
{
    clear();
    // The empty value matches textFor of no choice, so a stored "none" selects this entry.
    addItem(QStringLiteral("Same as left"), QString());
    addSeparator();
    for (const ProfileCatalog::Family &family : ProfileCatalog::families()) {
        // A family with no profiles gets no heading at all.
        if (family.profiles.empty())
            continue;
        addSection(family.title);
        for (const SoundProfile::ID id : family.profiles)
            addItem(SoundProfile::profile(id).name, SoundProfile::idText(id));
    }
    // Remembered so the CustomSounds handler can tell whether the list needs the Custom entry
    // added or removed.
    m_listsCustom = m_customSounds && m_customSounds->hasPress();
    if (m_listsCustom) {
        addSeparator();
        addItem(QStringLiteral("Custom"), QStringLiteral("custom"));
    }
    // clear() dropped the selection, so it is restored from the settings.
    refresh();
}

void RightSoundPicker::refresh()
{
    // A stored custom sound without the custom entry (its press was removed) selects nothing.
    setCurrentIndex(findValue(textFor(m_model.settings().rightSound())));
}

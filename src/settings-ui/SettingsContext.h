// SettingsContext.h: everything the settings window's views need from the rest of the program, made by the
// application each time it builds the window and handed to the views by constructor. Sections that belong
// to other subsystems come through factory slots the application fills as those subsystems exist; an empty
// slot places nothing. Main thread only; the pointed-to objects outlive every window.
#pragma once

#include "model/AppModel.h"

#include <QWidget>

#include <functional>

class Animator;
class ClickShortcutStore;
class CustomSounds;
class DesktopApps;
class DesktopWindows;
class Haptics;
class HoverPreviewer;
class MicWatcher;

struct SettingsContext
{
    // Builds one section for a pane; the pane takes ownership of the widget it returns.
    using Factory = std::function<QWidget *(const SettingsContext &)>;

    explicit SettingsContext(AppModel &model)
        : model(model)
    {
    }

    // The model, and through it the settings, the launch-at-login state and the scheduler.
    AppModel &model;
    CustomSounds *customSounds = nullptr;
    MicWatcher *micWatcher = nullptr;
    Animator *animator = nullptr;
    Haptics *haptics = nullptr;
    ClickShortcutStore *shortcutStore = nullptr;
    // The installed applications and the desktop's windows, for the quiet list's names, icons and offers.
    DesktopApps *desktopApps = nullptr;
    DesktopWindows *desktopWindows = nullptr;
    // Decides when resting on a sound card or scroll chip plays its sample; one for the whole program.
    HoverPreviewer *hoverPreviewer = nullptr;

    // True only when a pane is drawn for a still picture rather than the live window; the window leaves it
    // false. Panes that lay out differently for a picture (the Stats pane) read it.
    bool isSnapshot = false;

    // The Stats tab's pane.
    Factory statsPane;
    // The pet's group in the Basics tab, after the Ripples group.
    Factory petSection;
    // The updates row, third in the Basics tab's General group.
    Factory updatesRow;
    // The recordings section of the Customize tab.
    Factory recordingsSection;

    // The widget a slot makes, or null when the slot is empty.
    QWidget *make(const Factory &slot) const { return slot ? slot(*this) : nullptr; }
};

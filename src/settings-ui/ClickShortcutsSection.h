// ClickShortcutsSection.h: the Customize pane's section in which the user switches click shortcuts on or off
// and picks, for each action, which click rhythm runs it: none, a ready-made one, or one recorded on a pad.
// Every lasting choice goes straight to the ClickShortcutStore; the section itself only remembers which
// action's recorder is open (at most one). The matcher follows the store on its own. Main thread only.
#pragma once

#include "input/ClickPattern.h"
#include "input/ClickShortcutAction.h"
#include "model/ScrollSound.h"
#include "theme/Motion.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class ClickShortcutStore;
class PatternRecorder;
class Scheduler;
class ShortcutRow;
class SlideReveal;
class SwitchToggle;

class ClickShortcutsSection : public QWidget
{
    Q_OBJECT

public:
    // `store` and `scheduler` (the recorder's timers and press times) must outlive the section.
    ClickShortcutsSection(ClickShortcutStore &store, Scheduler &scheduler, QWidget *parent = nullptr);
    ~ClickShortcutsSection() override;

    // Plays a recorder tick: Runtime::engine()->playTick(std::nullopt, style, 1.0). Handed to every recorder
    // the section opens; nothing sounds while unset.
    std::function<void(const ScrollSound &style)> onTick;

    // The action whose recorder is open, or none.
    std::optional<ClickShortcutAction> recordingFor() const { return m_recordingFor; }
    // Opens that action's recorder (moving it from another row), or closes it (none).
    void setRecordingFor(std::optional<ClickShortcutAction> action);

    SwitchToggle *enabledSwitch() const { return m_switch; }
    ShortcutRow *row(ClickShortcutAction action) const;
    // The open recorder, none while closed (one that is sliding away no longer counts).
    PatternRecorder *recorder() const;

    // The rhythm a recorder starts with: the action's binding when it is custom, else the empty rhythm.
    ClickPattern padPattern(ClickShortcutAction action) const;

    // Opening and closing the recorder: a fast-out curve over 0.3 s.
    static Motion recorderMotion();

private:
    void refresh();
    void openRecorder(ClickShortcutAction action);
    void closeRecorder();

    ClickShortcutStore &m_store;
    Scheduler &m_scheduler;
    std::optional<ClickShortcutAction> m_recordingFor;
    SwitchToggle *m_switch;
    std::array<ShortcutRow *, 4> m_rowWidgets {};
    SlideReveal *m_reveal = nullptr; // the open recorder's holder
};

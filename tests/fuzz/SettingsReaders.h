// SettingsReaders.h: every reader of a stored preference, run over one UserDefaults as the program's parts
// run them at start (the settings, the click shortcuts, the pet, the recorder, the recordings, the recording
// look's way back, the what's-new version), with the promises of each: values within
// their ranges, and what a writer makes of a value reads back as that value.
#pragma once

#include "input/ClickShortcutStore.h"

class UserDefaults;

namespace SettingsReaders {

// The keys the readers read, for putting one value under each.
const char *const *keys();

void check(UserDefaults &defaults);

// Bindings as read: each rhythm one the pattern recorder can make (every gap from 0 to its longest), so that
// the matcher never waits longer for one than a person takes to click it, and written they read back the same.
void checkBindings(const ClickShortcutStore::Bindings &bindings);

} // namespace SettingsReaders

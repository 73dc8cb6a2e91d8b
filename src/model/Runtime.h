// Runtime.h: weak process-wide links to the live settings and sound engine, and two shared answers:
// whether a call in progress quiets the click sounds, and how wide the desktop is for stereo placement.
// The links never own their objects (the application does); a reader that finds none falls back.
// Facts that live in other layers (microphone use, the screens) come in through providers the
// application installs, so this stays free of desktop libraries. Main thread only.
#pragma once

#include <QList>
#include <QRectF>

#include <functional>
#include <optional>
#include <utility>

class Settings;
class SoundEngine;

namespace Runtime {

Settings *settings();
// Set by the settings store when it is created; cleared automatically when it is destroyed.
void setSettings(Settings *settings);

SoundEngine *engine();
// Set by the engine's constructor and cleared (with nullptr) by its destructor.
void setEngine(SoundEngine *engine);

// Whether another program records from a microphone now (the microphone watcher). Default: no.
void setMicrophoneInUseProvider(std::function<bool()> provider);
// Whether the program's own screen recording records a microphone now (the recorder). Default: no.
void setOwnRecordingUsesMicrophoneProvider(std::function<bool()> provider);
// The frames of all screens in global logical pixels (the desktop layer). Default: none.
void setScreenFramesProvider(std::function<QList<QRectF>()> provider);

// Quiet-during-calls is on (or there are no settings), a microphone is in use, and it is not the
// program's own recording that uses it.
bool callQuietsSounds();

// From the smallest left edge to the largest right edge of all screens, or none.
std::optional<std::pair<double, double>> desktopSpan();
std::optional<std::pair<double, double>> desktopSpan(const QList<QRectF> &frames);

} // namespace Runtime

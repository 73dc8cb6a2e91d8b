// MediaLibraries.h: loads FFmpeg's libraries when the program first needs them rather than at start, so a
// program that never records, plays or exports doesn't carry them (and what they pull in) while it idles.
//
// How: nothing links against FFmpeg. The build lists every FFmpeg function the media code calls and gives each a
// trampoline of its own name (a jump through a slot, cmake/FfmpegTrampolines.cmake), so the media code calls
// FFmpeg as before. load() opens the libraries by soname and points every slot at its function; a call before
// that goes first through load() itself, so a path that forgot to load still works. The entry points (a
// recording, the preview's player, a movie's reading and writing, a sound file that is not a WAV) call load()
// first, so that a missing library is reported in their own error paths rather than ending the program. Once
// loaded, the libraries stay loaded: FFmpeg's threads and callbacks make unloading not worth its risk.
//
// The trampolines are x86-64 code. On another processor, or built with ZINNET_LINK_FFMPEG, the program links FFmpeg
// and maps it at start: the libraries are loaded from the outset, and load() succeeds at once.
#pragma once

#include "base/Expected.h"

#include <functional>

namespace MediaLibraries {

// Loads the libraries and binds every function, once; later calls answer at once. Fails with a sentence that
// names what is missing (a library, or a function the installed one lacks). [any thread]
Expected<void> load();
// Whether load() has succeeded. [any thread]
bool isLoaded();
// Runs `action` right after the libraries are loaded, or now when they are. [any thread]
void whenLoaded(std::function<void()> action);

} // namespace MediaLibraries

// FfmpegTrampolines.h: the table the build generates (cmake/FfmpegTrampolines.cmake) of the FFmpeg functions the
// media code calls, the libraries that define them, and the slot each function's trampoline jumps through.
#pragma once

namespace FfmpegTrampolines {

struct Symbol
{
    const char *name;
    int library; // into kLibraries
};

// Sonames, as the build's FFmpeg names them ("libavcodec.so.59").
extern const char *const kLibraries[];
extern const int kLibraryCount;
extern const Symbol kSymbols[];
extern const int kSymbolCount;

} // namespace FfmpegTrampolines

extern "C" {
// Where each trampoline jumps, in the order of kSymbols; until the libraries are loaded, to the code that loads
// them. Written only by MediaLibraries, under its lock.
extern void *zinnet_ffmpeg_slots[];
// Called by a trampoline whose function is not bound yet: loads the libraries and gives the function's address.
__attribute__((visibility("hidden"))) void *zinnet_ffmpeg_bind(long index);
}

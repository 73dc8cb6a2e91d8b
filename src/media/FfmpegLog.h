// FfmpegLog.h: FFmpeg's own messages (a damaged file, an encoder's complaint) go through the program's log,
// category "sound", in its format, rather than to standard error in FFmpeg's. Warnings and worse only.
#pragma once

namespace FfmpegLog {

// Installs the callback for the whole process; FFmpeg may call it from any of its threads.
void route();

} // namespace FfmpegLog

// FfmpegLog.h: FFmpeg's own messages (a damaged file, an encoder's complaint) go through the program's log, in
// its format, rather than to standard error in FFmpeg's: under the category of the work that caused them, one
// level below FFmpeg's own, since they only explain what the code that called FFmpeg reports itself (a failure
// as an error, with what it was doing) or a blemish FFmpeg got over. Warnings and worse only, and the warnings
// the program's own work always brings (a GIF palette's repeated colour, x264's note on a forced key frame) at
// debug level.
#pragma once

class QLoggingCategory;

namespace FfmpegLog {

// Installs the callback for the whole process once FFmpeg is loaded (MediaLibraries); FFmpeg may call it from
// any of its threads.
void route();

// Names the category of the work the calling thread does with FFmpeg while the scope lives (inner scopes
// win). A thread without one logs under "screen-recording": apart from reading sound files, everything here
// that uses FFmpeg films, reads, plays or saves movies, and so do FFmpeg's own threads.
class Scope
{
public:
    explicit Scope(const QLoggingCategory &category);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    const QLoggingCategory *m_outer;
};

} // namespace FfmpegLog

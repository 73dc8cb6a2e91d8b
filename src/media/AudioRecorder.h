// AudioRecorder.h: the sound of a screen recording, taken from the sound server before any mixing: the
// computer audio (the monitor of the default output, Zinnet's own clicks included) and a microphone, each a
// libpulse record stream of 48 kHz stereo float placed on the monotonic clock by its capture time.
// Made and destroyed on the main thread; the streams fill their buffers on the sound server's loop thread,
// the recording's writer reads them. A source lost mid-recording leaves silence and is logged once.
#pragma once

#include "base/Expected.h"
#include "media/TimedAudioBuffer.h"

#include <QString>

#include <memory>

class AudioRecorder
{
public:
    // One recorded source. [any]
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual TimedAudioBuffer &buffer() = 0;
        // The stream ended (source removed, server gone); nothing more will come.
        virtual bool lost() const = 0;
    };

    // Starts recording what is asked: the computer audio, and the microphone named `microphone` (a source
    // name; empty for none). Fails with the library's reason when the sound server can't be reached or a
    // source is missing: a recording that asked for sound never goes on silently without it.
    static Expected<std::unique_ptr<AudioRecorder>> open(bool computerAudio, const QString &microphone);
    AudioRecorder(const AudioRecorder &) = delete;
    AudioRecorder &operator=(const AudioRecorder &) = delete;
    ~AudioRecorder();

    // Null when not asked for.
    Source *computerAudio() const;
    Source *microphone() const;

private:
    AudioRecorder();

    struct Impl;
    std::unique_ptr<Impl> d;
};

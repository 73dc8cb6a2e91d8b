// SoundOutput.h: where the sound engine's mix goes when it plays live: a device stream that calls the
// engine's render function on a thread of its own. The engine makes it through a factory (the program's is
// LiveSoundOutput, over the sound server) and owns it; an engine made without one renders offline.
// Every method is [main]; the render function runs on the output's thread.
#pragma once

#include "base/Expected.h"

#include <cstddef>
#include <functional>
#include <memory>

class SoundOutput
{
public:
    // Fills `frames` frames of interleaved 48 kHz stereo float. [render]
    using Render = std::function<void(float *interleavedStereo, std::size_t frames)>;
    using Factory = std::function<std::unique_ptr<SoundOutput>(Render render)>;

    virtual ~SoundOutput() = default;

    // The output plays (calls the render function as the device needs it).
    virtual bool isRunning() const = 0;
    // Makes it play: resumes a paused output, else opens the device afresh. The error says why not.
    virtual Expected<void> start() = 0;
    // Stops calling the render function for now, so the device may sleep; start() resumes.
    virtual void pause() = 0;

    // The device changed under the output (another default device, a moved stream, a lost server).
    // Set by the engine; called on the main thread.
    std::function<void()> onConfigurationChanged;
};

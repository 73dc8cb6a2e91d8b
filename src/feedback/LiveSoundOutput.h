// LiveSoundOutput.h: the sound engine's live output: one low-latency stream on the sound server
// (AudioStream) whose thread renders the engine's mix; a change of the output device reaches the engine as
// a configuration change. Also the program's engine configuration: this output, the resources folder and
// FFmpeg for the recorded sounds. Owned by the engine; main thread, except the render function.
#pragma once

#include "feedback/SoundEngine.h"
#include "feedback/SoundOutput.h"
#include "platform/AudioStream.h"

#include <memory>

class LiveSoundOutput final : public SoundOutput
{
public:
    // Recorded sounds are short clicks; anything past this is cut rather than held in memory.
    static constexpr double kMaxRecordedSeconds = 10;

    explicit LiveSoundOutput(Render render);
    ~LiveSoundOutput() override;

    // The engine configuration of the program: live output on the session's sound server, recorded sounds
    // from `resourceDir` (the program's resources when empty) read with FFmpeg. `made`, when given, is told
    // of each output made, for tools that read the stream's buffering.
    static SoundEngine::Config engineConfig(
        const QString &resourceDir = {}, std::function<void(LiveSoundOutput &)> made = {});
    // Reads a recorded sound with FFmpeg (local files only), mono at 48 kHz.
    static Expected<std::vector<float>> decode(const QString &path);

    bool isRunning() const override { return m_stream.isRunning(); }
    Expected<void> start() override { return m_stream.start(); }
    void pause() override { m_stream.pause(); }

    const AudioStream &stream() const { return m_stream; }

private:
    AudioStream m_stream;
};

// LiveSoundOutput.cpp: the stream, its configuration changes and the program's engine configuration.
#include "feedback/LiveSoundOutput.h"

#include "media/AudioFileReader.h"
#include "platform/Paths.h"

LiveSoundOutput::LiveSoundOutput(Render render)
    : m_stream(std::move(render))
{
    // The callback is looked up when the signal fires, so it may be set after construction. The
    // stream is the context object, so the connection ends with the stream.
    QObject::connect(&m_stream, &AudioStream::configurationChanged, &m_stream, [this] {
        if (onConfigurationChanged)
            onConfigurationChanged();
    });
}

LiveSoundOutput::~LiveSoundOutput() = default;

SoundEngine::Config LiveSoundOutput::engineConfig(
    const QString &resourceDir, std::function<void(LiveSoundOutput &)> made)
{
    SoundEngine::Config config;
    // A factory: each call makes a new live output around the engine's render function and reports
    // it to `made` before handing it over.
    config.output = [made = std::move(made)](Render render) -> std::unique_ptr<SoundOutput> {
        auto output = std::make_unique<LiveSoundOutput>(std::move(render));
        if (made)
            made(*output);
        return output;
    };
    // An empty folder falls back to the program's resources.
    config.resourceDir = resourceDir.isEmpty() ? Paths::resourceDir() : resourceDir;
    config.decoder = &LiveSoundOutput::decode;
    return config;
}

Expected<std::vector<float>> LiveSoundOutput::decode(const QString &path)
{
    // Longer files are cut at kMaxRecordedSeconds.
    return AudioFileReader::readMono(path, kMaxRecordedSeconds);
}

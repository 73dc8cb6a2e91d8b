// SoundFuzz.cpp: a sound file as the program meets it: placed by hand as a custom sound, imported as one,
// or placed as a recorded sound among the resources, and then played through the mixer. Promises checked:
// what is read is finite and never beyond full scale (at 48 kHz, after the rate conversion); an import is
// a click of at most 0.3 s at a peak of 0.8, and the file written for it reads back as those samples; the
// bars shown for a sound lie within 0 to 1; the mixer's output stays finite and within full scale.
#include "FuzzSupport.h"

#include "base/Scheduler.h"
#include "feedback/CustomAudio.h"
#include "feedback/CustomSounds.h"
#include "feedback/LiveSoundOutput.h"
#include "feedback/SoundEngine.h"
#include "feedback/SoundFile.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<VirtualScheduler> s_scheduler;
std::unique_ptr<SoundEngine> s_engine;

float peakOf(const std::vector<float> &samples, const char *where)
{
    float peak = 0;
    for (const float s : samples) {
        FUZZ_CHECK(std::isfinite(s), QStringLiteral("%1: a value that is not a number").arg(QLatin1String(where)));
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

QString emptyFolder(const QString &name)
{
    const QString path = Fuzz::folder() + QLatin1Char('/') + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// Placed by hand in the custom sounds folder, as the press.
std::optional<std::vector<float>> placedCustom(const QByteArray &bytes)
{
    const QString folder = emptyFolder(QStringLiteral("custom"));
    Fuzz::writeFile(QStringLiteral("custom/press.wav"), bytes);
    const CustomSounds sounds(folder);
    const std::optional<std::vector<float>> samples = sounds.samples(CustomSounds::Slot::Press);
    if (samples) {
        const float peak = peakOf(*samples, "a placed custom sound");
        FUZZ_CHECK(peak <= 1, QStringLiteral("a placed custom sound peaks at %1").arg(peak));
        const auto info = sounds.slots().find(CustomSounds::Slot::Press);
        FUZZ_CHECK(info != sounds.slots().end() && std::isfinite(info->second.duration), QStringLiteral("its facts"));
        for (const float bar : info->second.peaks)
            FUZZ_CHECK(bar >= 0 && bar <= 1, QStringLiteral("a bar of %1").arg(bar));
    }
    return samples;
}

// Imported from elsewhere, as the release.
std::optional<std::vector<float>> imported(const QByteArray &bytes)
{
    const QString folder = emptyFolder(QStringLiteral("imported"));
    const QString source = Fuzz::writeFile(QStringLiteral("chosen.wav"), bytes);
    CustomSounds sounds(folder);
    sounds.importFile(source, CustomSounds::Slot::Release);
    const std::optional<std::vector<float>> samples = sounds.samples(CustomSounds::Slot::Release);
    if (!samples) {
        FUZZ_CHECK(sounds.lastError().has_value(), QStringLiteral("an import failed without saying why"));
        return std::nullopt;
    }
    const float peak = peakOf(*samples, "an imported sound");
    FUZZ_CHECK(peak <= 0.8f * (1 + 1e-6f) && samples->size() <= CustomAudio::kMaxFrames,
        QStringLiteral("an import of %1 samples peaks at %2").arg(samples->size()).arg(peak));
    const Expected<std::vector<float>> back = CustomAudio::read(sounds.filePath(CustomSounds::Slot::Release), 1);
    FUZZ_CHECK(back && *back == *samples, QStringLiteral("the imported sound's file reads back otherwise"));
    return samples;
}

// Placed among the resources as a recorded sound.
void placedRecorded(const QByteArray &bytes)
{
    const QString resources = emptyFolder(QStringLiteral("resources"));
    QDir().mkpath(resources + QStringLiteral("/Sounds"));
    Fuzz::writeFile(QStringLiteral("resources/Sounds/crisp-down.wav"), bytes);
    const SoundFile files(resources, &LiveSoundOutput::decode);
    if (const std::optional<Synth::Samples> samples = files.load(QStringLiteral("crisp-down"))) {
        const float peak = peakOf(*samples, "a recorded sound");
        FUZZ_CHECK(peak <= 1, QStringLiteral("a recorded sound peaks at %1").arg(peak));
    }
}

void play(const std::optional<std::vector<float>> &press, const std::optional<std::vector<float>> &release)
{
    if (!press && !release)
        return;
    s_engine->loadCustom(press ? press : release, release, std::nullopt);
    s_engine->playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    s_engine->playClick(SoundChoice::custom(), SoundEngine::Phase::Up);
    // A tenth of a second, in blocks the offline engine takes.
    std::vector<float> block(2 * 2400);
    for (int i = 0; i < 2; ++i) {
        FUZZ_CHECK(s_engine->renderOffline(block.data(), 2400), QStringLiteral("the offline render failed"));
        const float peak = peakOf(block, "the mix");
        FUZZ_CHECK(peak <= 1, QStringLiteral("the mix peaks at %1").arg(peak));
    }
    s_scheduler->advance(1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Core);
    s_scheduler = std::make_unique<VirtualScheduler>();
    s_engine = std::make_unique<SoundEngine>(*s_scheduler, SoundEngine::Config {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const std::optional<std::vector<float>> press = placedCustom(bytes);
    const std::optional<std::vector<float>> release = imported(bytes);
    placedRecorded(bytes);
    play(press, release);
    return 0;
}

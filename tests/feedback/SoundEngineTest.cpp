// The sound engine rendered offline, checked sample by sample: a press on the next voice at its level; the
// ninth sound back on voice 0, cutting what it played (and the replaced custom buffer kept alive until
// then); variation 0 plays take 0 exactly; tone changes the rate; levels and volume are squared; stereo
// placement; the limiter under eight full presses; the drag sound's glide and fade; call quieting; the
// custom sound's rules; scroll ticks through the scroll feel; preparation and its log line; waveforms.
// Idling against an output that stands in for the sound server: bypass, pause, wake reasons, drags and
// recordings keeping it awake, a failed start. The live output itself is tested on the test desktop.
#include "feedback/SoundEngine.h"

#include "feedback/PeakLimiter.h"
#include "model/Runtime.h"
#include "model/Settings.h"
#include "support/LogCapture.h"
#include "support/TempDefaults.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

const SoundChoice kCrisp = SoundChoice::builtin(SoundProfile::ID::Crisp);
constexpr float kMaster = 0.49f; // the default volume 0.7, squared

// A voice's channel gains at a pan, as the equal-power law with the √2 make-up gives them.
std::pair<double, double> channelGains(double pan)
{
    // Pan −1 gives angle 0 (left only), +1 gives π/2 (right only), 0 gives π/4 with both gains
    // exactly 1; e.g. pan 0.8 gives angle 0.45π, left ≈ 0.221 and right ≈ 1.397. The tests'
    // centre, 0.0001, gives gains within 0.0001 of 1.
    const double angle = (pan + 1) * std::numbers::pi / 4;
    return {std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
}

// Interleaved stereo, split.
struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
    // Largest absolute sample over both channels; 0 when nothing was rendered.
    float peak() const
    {
        float p = 0;
        for (const auto *channel : {&left, &right})
            for (float s : *channel)
                p = std::max(p, std::abs(s));
        return p;
    }
};

// Sampled at 48000 per second, the rate the renders here are measured against; phase 0 at the
// first sample.
std::vector<float> sine(double frequency, double amplitude, std::size_t frames)
{
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / 48000));
    return s;
}

// Rising zero crossings per second of a stretch of samples.
double frequencyOf(const std::vector<float> &s, std::size_t from, std::size_t to)
{
    std::vector<double> crossings;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0)
            crossings.push_back(double(i - 1) + double(-s[i - 1]) / double(s[i] - s[i - 1]));
    // Fewer than two crossings hold no whole period, so 0 is returned.
    if (crossings.size() < 2)
        return 0;
    // Whole periods between the first and last crossing, not the length of the stretch, so part
    // periods at its ends do not bias the result.
    return 48000.0 * double(crossings.size() - 1) / (crossings.back() - crossings.front());
}

// Stands in for the sound server's stream in the idle tests.
class FakeOutput final : public SoundOutput
{
public:
    // Lives in the fixture and outlives each FakeOutput, so a test can read and change what the
    // output does after the engine has taken it.
    struct State
    {
        bool running = false;
        bool paused = false;
        bool refuse = false; // start() fails
        // Counts every call, refused ones included.
        int starts = 0;
        // Points at the current output so a test can call its onConfigurationChanged; the
        // destructor clears it, so it is null while no output exists.
        FakeOutput *output = nullptr;
    };
    explicit FakeOutput(State &state)
        : m_state(state)
    {
        m_state.output = this;
    }
    ~FakeOutput() override { m_state.output = nullptr; }
    bool isRunning() const override { return m_state.running; }
    // A refused start leaves running and paused as they were; a successful one clears paused.
    Expected<void> start() override
    {
        ++m_state.starts;
        if (m_state.refuse)
            return Error {QStringLiteral("Connection refused")};
        m_state.running = true;
        m_state.paused = false;
        return {};
    }
    // Not running but marked paused, so a paused stream can be told from one that never started.
    void pause() override
    {
        m_state.running = false;
        m_state.paused = true;
    }

private:
    State &m_state;
};

class SoundEngineTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Runtime::setMicrophoneInUseProvider({});
        Runtime::setScreenFramesProvider({});
    }

    SoundEngine &offline()
    {
        // Assigning m_engine destroys any engine made earlier in the same test, so each case
        // starts fresh.
        m_engine = std::make_unique<SoundEngine>(m_scheduler, SoundEngine::Config {});
        return *m_engine;
    }
    // A live engine over a stand-in output whose state is m_state.
    SoundEngine &live()
    {
        SoundEngine::Config config;
        // The engine gets its output from this factory; the render callback it passes is dropped,
        // so nothing pulls samples from the mixer.
        config.output = [this](SoundOutput::Render) { return std::make_unique<FakeOutput>(m_state); };
        m_engine = std::make_unique<SoundEngine>(m_scheduler, std::move(config));
        return *m_engine;
    }

    // Renders `frames` frames in blocks as the offline engine allows.
    Stereo render(std::size_t frames)
    {
        Stereo out;
        std::vector<float> block(2 * SoundEngine::kMaxOfflineFrames);
        while (frames > 0) {
            // A longer request is refused, so frames are asked for in blocks: 9600 frames come as
            // 4096, 4096 and 1408.
            const std::size_t n = std::min(frames, SoundEngine::kMaxOfflineFrames);
            EXPECT_TRUE(m_engine->renderOffline(block.data(), n));
            // Blocks are interleaved stereo: even indices left, odd right.
            for (std::size_t i = 0; i < n; ++i) {
                out.left.push_back(block[2 * i]);
                out.right.push_back(block[2 * i + 1]);
            }
            frames -= n;
        }
        return out;
    }

    // The left channel expected for `samples` played at rate 1 with `gain` and the centre pan, after
    // the limiter's delay.
    void expectPlayed(const std::vector<float> &played, const std::vector<float> &samples, double gain)
    {
        const std::size_t delay = m_engine->mixer().latency();
        const double left = channelGains(0.0001).first * gain;
        // Every frame before the mixer's latency must be exactly zero, then each must match within
        // 1e-6, which only holds while the limiter leaves the level alone.
        ASSERT_GE(played.size(), samples.size() + delay);
        for (std::size_t i = 0; i < delay; ++i)
            ASSERT_EQ(played[i], 0.0f) << "at " << i;
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(played[i + delay], samples[i] * left, 1e-6) << "at " << i;
    }

    const std::vector<float> &crispPress(int take = 0)
    {
        // Dereferenced unchecked, so crisp must already be built, as it is once the engine is
        // constructed.
        return *m_engine->library().builtClicks(kCrisp)->down->buffers()[std::size_t(take)];
    }

    VirtualScheduler m_scheduler;
    FakeOutput::State m_state;
    // Declared after m_state, so the engine, and the FakeOutput whose destructor writes into
    // m_state, go first.
    std::unique_ptr<SoundEngine> m_engine;
};

} // namespace

TEST_F(SoundEngineTest, APressPlaysTakeZeroOnTheNextVoiceAtItsLevel)
{
    SoundEngine &engine = offline();
    engine.setVariation(0);
    const std::size_t length = crispPress().size();
    // Variation 0 plays take 0 every time, at exactly the takes' rate and gain, each press on the next voice.
    for (int voice = 0; voice < 5; ++voice) {
        SCOPED_TRACE(voice);
        engine.playClick(kCrisp, SoundEngine::Phase::Down);
        EXPECT_EQ(engine.pressSerial(), quint64(voice + 1));
        // After a short render only the voice just used is busy; the earlier presses have
        // finished.
        Stereo out = render(256);
        for (int v = 0; v < Mixer::kClickVoices; ++v)
            EXPECT_EQ(engine.mixer().voiceSerial(v) != 0, v == voice) << "voice " << v;
        // The rest covers the whole take plus the latency, so the voice has finished when checked.
        const Stereo rest = render(length + 4096);
        out.left.insert(out.left.end(), rest.left.begin(), rest.left.end());
        expectPlayed(out.left, crispPress(), kMaster);
        EXPECT_EQ(engine.mixer().voiceSerial(voice), 0u) << "finished by now";
    }
    EXPECT_EQ(engine.mixer().consumed(), 5u);
}

TEST_F(SoundEngineTest, TheNinthSoundReusesVoiceZeroAndCutsItsSound)
{
    SoundEngine &engine = offline();
    engine.setVariation(0);
    // One second at a constant 0.1, far longer than the 1024 + 24000 frames rendered before it is
    // cut.
    const std::vector<float> longSound(48000, 0.1f);
    const std::vector<float> shortSound(200, 0.05f);
    engine.loadCustom(longSound, longSound, std::nullopt);
    // Watches the first custom buffer without keeping it alive.
    const std::weak_ptr<const Synth::Samples> longBuffer
        = engine.library().builtClicks(SoundChoice::custom())->down->buffers().front();

    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    render(1024);
    // The custom sound changes while voice 0 still plays it: its samples must stay.
    engine.loadCustom(shortSound, shortSound, std::nullopt);
    // Presses, releases, ticks and moments take turns on the same voices.
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Up);
    engine.playTick(SoundChoice::custom(), ScrollSound::match(), 1);
    engine.playMoment(Moment::Double);
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    engine.playMoment(Moment::Hold);
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    // Enough for the short sounds to end; voice 0's second-long sound started only 1024 frames
    // earlier and still plays.
    const Stereo ringing = render(24000);
    for (int v = 1; v < Mixer::kClickVoices; ++v)
        EXPECT_EQ(engine.mixer().voiceSerial(v), 0u) << "voice " << v << " has finished";
    EXPECT_NE(engine.mixer().voiceSerial(0), 0u);
    EXPECT_FALSE(longBuffer.expired()) << "freed while voice 0 plays it";
    const double longLevel = 0.1 * channelGains(0.0001).first * kMaster;
    // The last frame holds the long sound's constant level alone, so no other voice still adds to
    // it.
    EXPECT_NEAR(ringing.left.back(), longLevel, 1e-6) << "only the first sound rings";

    // The eight sounds so far took voices 0 to 7 in turn, so this one wraps to voice 0 and
    // replaces the long sound there.
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down); // the ninth: voice 0 again
    const std::size_t delay = engine.mixer().latency();
    const Stereo after = render(2000);
    const double shortLevel = 0.05 * channelGains(0.0001).first * kMaster;
    // 100 frames in, the level is the short sound's 0.05 alone; with the long sound still mixed in
    // it would be 0.15 before pan and master.
    EXPECT_NEAR(after.left[delay + 100], shortLevel, 1e-6) << "the new sound alone: the old one was cut";
    EXPECT_NEAR(after.left[delay + 199], shortLevel, 1e-6);
    // Past the short sound's 200 frames the output is exactly zero, so the long sound did not
    // resume.
    EXPECT_EQ(after.left[delay + 300], 0.0f) << "nothing of the long sound is left";
    EXPECT_EQ(engine.mixer().voiceSerial(0), 0u);
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    EXPECT_TRUE(longBuffer.expired()) << "freed once no voice can play it";
}

TEST_F(SoundEngineTest, ToneChangesTheRate)
{
    struct Case
    {
        double tone;
        double rate;
    };
    // Rate is 1 + 0.12 × tone with tone clamped to [−1, 1]: 0.5 gives 1.06, −2 gives 0.88, 3 gives
    // 1.12.
    const Case cases[] = {{0, 1}, {1, 1.12}, {0.5, 1.06}, {-1, 0.88}, {-2, 0.88}, {3, 1.12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tone);
        SoundEngine &engine = offline();
        engine.setVariation(0);
        // A 1 kHz sine half a second long, whose measured pitch moves with the playback rate.
        engine.loadCustom(sine(1000, 0.5, 24000), std::nullopt, std::nullopt);
        engine.setTone(c.tone);
        engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
        const Stereo out = render(12000);
        // Frames 1000 to 11000 stay clear of the start and the end; the tolerance is 0.2 %, e.g.
        // ±2.24 Hz around 1120 Hz at tone 1.
        EXPECT_NEAR(frequencyOf(out.left, 1000, 11000), 1000 * c.rate, 1000 * c.rate * 0.002);
    }
}

TEST_F(SoundEngineTest, LevelsAndVolumeAreSquared)
{
    struct Case
    {
        double volume;
        double pressLevel;
        double releaseLevel;
        SoundEngine::Phase phase;
        double gain; // of the played sound, master volume included
    };
    using P = SoundEngine::Phase;
    // Volume and the phase's level are each clamped to [0, 1] and squared, then multiplied: 0.5
    // and 0.5 give 0.25 × 0.25 = 0.0625; volume 1.5 or release level 1.3 count as 1; a negative
    // one gives 0.
    const Case cases[] = {
        {0.7, 1, 1, P::Down, 0.49},
        {1, 0.5, 1, P::Down, 0.25},
        {1, 1, 1.3, P::Up, 1},
        {1, 1, 0.3, P::Up, 0.09},
        {0.5, 0.5, 1, P::Down, 0.0625},
        {1.5, 1, 1, P::Down, 1},
        {-0.2, 1, 1, P::Down, 0},
        {1, -1, 1, P::Down, 0},
    };
    // A flat 0.25 lets one frame past the latency, frame 1000, show the gain directly.
    const std::vector<float> level(2000, 0.25f);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pressLevel << " " << c.releaseLevel);
        SoundEngine &engine = offline();
        engine.setVariation(0);
        engine.loadCustom(level, level, std::nullopt);
        engine.setVolume(c.volume);
        engine.setPressLevel(c.pressLevel);
        engine.setReleaseLevel(c.releaseLevel);
        // The phase picks the level that applies: the press level for Down, the release level for
        // Up.
        engine.playClick(SoundChoice::custom(), c.phase);
        const Stereo out = render(1500);
        EXPECT_NEAR(out.left[1000], 0.25 * channelGains(0.0001).first * c.gain, 1e-6);
    }
}

TEST_F(SoundEngineTest, VolumeAndToneSetTheMixAsTheyAreSet)
{
    struct Case
    {
        double volume;
        float master;
    };
    // masterGain is the volume clamped to [0, 1] and squared; NaN also gives 0.
    const Case volumes[] = {{0.7, 0.49f}, {1.5, 1}, {-0.2, 0}, {std::nan(""), 0}, {0.5, 0.25f}};
    SoundEngine &engine = offline();
    EXPECT_FLOAT_EQ(engine.mixer().masterGain(), 0.49f) << "the default volume applies from the start";
    for (const Case &c : volumes) {
        engine.setVolume(c.volume);
        EXPECT_FLOAT_EQ(engine.mixer().masterGain(), c.master) << c.volume;
    }
    struct ToneCase
    {
        double tone;
        float decibels;
        bool bypassed;
    };
    // The treble shelf is 6 dB × tone with tone clamped to [−1, 1]: 0.5 gives 3 dB, −3 gives −6
    // dB; 0.001 still sets 0.006 dB but leaves the shelf bypassed, as at 0.
    const ToneCase tones[] = {{0, 0, true}, {0.5, 3, false}, {-1, -6, false}, {-3, -6, false}, {0.001, 0.006f, true}};
    EXPECT_TRUE(engine.mixer().isToneBypassed());
    for (const ToneCase &c : tones) {
        engine.setTone(c.tone);
        EXPECT_NEAR(engine.mixer().toneGain(), c.decibels, 1e-6) << c.tone;
        EXPECT_EQ(engine.mixer().isToneBypassed(), c.bypassed) << c.tone;
    }
}

TEST_F(SoundEngineTest, BrightToneLiftsTheTrebleOfTheMix)
{
    struct Case
    {
        double tone;
        double frequency;
        double decibels; // the change of the sound's level
    };
    // 12 kHz moves by the shelf's full 6 dB × tone; 100 Hz stays level.
    const Case cases[] = {{1, 12000, 6}, {1, 100, 0}, {-1, 12000, -6}, {0.5, 12000, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tone << " at " << c.frequency);
        SoundEngine &engine = offline();
        engine.setVariation(0);
        engine.setTone(c.tone);
        // Play the tone at rate 1 whatever the tone does to the rate: the shelf alone changes the level.
        engine.loadCustom(
            sine(c.frequency / (c.tone <= -1 ? 0.88 : 1 + 0.12 * c.tone), 0.3, 48000), std::nullopt, std::nullopt);
        engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
        const Stereo out = render(24000);
        double sum = 0;
        // Only the second half of the render is measured; a sine of amplitude A has an RMS of A /
        // √2.
        for (std::size_t i = 12000; i < 24000; ++i)
            sum += double(out.left[i]) * out.left[i];
        const double rms = std::sqrt(sum / 12000);
        const double expected = 0.3 / std::sqrt(2.0) * channelGains(0.0001).first * kMaster;
        // The change must fall within 0.3 dB of the case's.
        EXPECT_NEAR(20 * std::log10(rms / expected), c.decibels, 0.3);
    }
}

TEST_F(SoundEngineTest, StereoPlacementFollowsThePointer)
{
    TempDefaults temp;
    Settings settings(temp.defaults());
    // A single screen 1000 wide sets the range the pointer's x is placed in.
    Runtime::setScreenFramesProvider([] { return QList<QRectF> {QRectF(0, 0, 1000, 800)}; });
    struct Case
    {
        StereoMode mode;
        double x;
        double pan;
    };
    // Off stays at centre; Subtle reaches ±0.45 and Wide ±0.8 at the edges, and x past the screen
    // counts as its edge (5000 gives 0.8). The curve is not linear: x 250, halfway from the left
    // edge to centre, gives 0.6875 of −0.45.
    const Case cases[] = {{StereoMode::Off, 0, 0.0001}, {StereoMode::Off, 1000, 0.0001}, {StereoMode::Subtle, 0, -0.45},
        {StereoMode::Subtle, 250, -0.309375}, {StereoMode::Subtle, 500, 0.0001}, {StereoMode::Wide, 1000, 0.8},
        {StereoMode::Wide, 5000, 0.8}};
    const std::vector<float> level(2000, 0.25f);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << caseName(kStereoModeNames, c.mode).toStdString() << " at " << c.x);
        settings.setStereo(c.mode);
        SoundEngine &engine = offline();
        // The engine asks pointerX for the x that places the press.
        engine.pointerX = [&c] { return c.x; };
        engine.setVariation(0);
        engine.loadCustom(level, level, std::nullopt);
        // Every voice in turn.
        for (int v = 0; v < Mixer::kClickVoices; ++v) {
            engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
            const Stereo out = render(1500);
            const auto [left, right] = channelGains(c.pan);
            EXPECT_NEAR(out.left[1000], 0.25 * left * kMaster, 1e-6) << "voice " << v;
            EXPECT_NEAR(out.right[1000], 0.25 * right * kMaster, 1e-6) << "voice " << v;
        }
    }
}

TEST_F(SoundEngineTest, TheLimiterKeepsEightFullPressesUnderFullScale)
{
    SoundEngine &engine = offline();
    engine.setVolume(1);
    engine.setVariation(0);
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    const float single = render(9600).peak();
    float takePeak = 0;
    for (float s : crispPress())
        takePeak = std::max(takePeak, std::abs(s));
    // At volume 1 one press passes untouched, so its peak is the take's peak times the right gain,
    // the larger of the two at pan 0.0001.
    EXPECT_NEAR(single, takePeak * channelGains(0.0001).second, 1e-5) << "one press passes untouched";

    // Eight presses of the same take start together and sum far above full scale.
    for (int i = 0; i < Mixer::kClickVoices; ++i)
        engine.playClick(kCrisp, SoundEngine::Phase::Down);
    const float eight = render(9600).peak();
    EXPECT_LE(eight, PeakLimiter::kCeiling + 1e-6f);
    EXPECT_GT(eight, 0.8f * PeakLimiter::kCeiling) << "limited, not silenced";

    // A second of quiet lets the limiter release before the last single press.
    render(48000);
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_NEAR(render(9600).peak(), single, 1e-4) << "the limiter let go again";
}

TEST_F(SoundEngineTest, TheDragSoundFollowsSpeedAndFadesOut)
{
    struct Case
    {
        double speed;
        double level;
        double rate;
    };
    // Speed over 1800, clamped to [0, 1], gives s; the target level is 0.5 × s^0.7 and the rate
    // 0.85 + 0.45 × s: 900 gives s 0.5, level 0.3078 and rate 1.075; 3600 is capped at 0.5 and
    // 1.3.
    const Case cases[] = {{900, 0.5 * std::pow(0.5, 0.7), 1.075}, {3600, 0.5, 1.3}, {-20, 0, 0.85}, {0, 0, 0.85}};
    SoundEngine &engine = offline();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed);
        engine.startDrag(DragStyle::Pencil);
        engine.updateDrag(c.speed);
        ASSERT_TRUE(engine.drag());
        EXPECT_NEAR(engine.drag()->targetLevel, c.level, 1e-12);
        EXPECT_NEAR(engine.drag()->targetRate, c.rate, 1e-12);
    }
    EXPECT_NEAR(cases[0].level, 0.3078, 1e-4);

    // One timer step from silence towards 0.5.
    engine.setPressLevel(0.5);
    engine.startDrag(DragStyle::Pencil);
    engine.updateDrag(1800);
    // The level starts at 0 and moves only on timer steps.
    EXPECT_EQ(engine.drag()->level, 0);
    m_scheduler.advance(1.0 / 60);
    // Each 1/60 s step closes 1 − e^(−(1/60)/0.03) ≈ 42.6 % of the gap to the target: 0.5 × 0.4262
    // ≈ 0.2131.
    EXPECT_NEAR(engine.drag()->level, 0.5 * (1 - std::exp(-(1.0 / 60) / 0.03)), 1e-12);
    EXPECT_NEAR(engine.drag()->level, 0.2131, 1e-4);
    EXPECT_FLOAT_EQ(engine.mixer().loopGain(), float(engine.drag()->level * 0.25)) << "press level 0.5, squared";
    EXPECT_FLOAT_EQ(engine.mixer().loopRate(), float(engine.drag()->rate));

    // Settled at full speed, the loop plays at 0.5 × 0.25 = 0.125 (then the master volume).
    for (int i = 0; i < 60; ++i)
        m_scheduler.advance(1.0 / 60);
    EXPECT_NEAR(engine.mixer().loopGain(), 0.125, 1e-6);
    EXPECT_NEAR(engine.mixer().loopRate(), 1.3, 1e-6);
    // The first render lets the loop voice start; the following second is measured.
    render(4800);
    EXPECT_NE(engine.mixer().voiceSerial(Mixer::kLoopVoice), 0u);
    const Stereo out = render(48000);
    const std::vector<float> loop = Synth::dragLoop(DragStyle::Pencil, 48000);
    const auto rms = [](const std::vector<float> &s) {
        double sum = 0;
        for (float x : s)
            sum += double(x) * x;
        return std::sqrt(sum / double(s.size()));
    };
    // The loop's RMS must come out within 10 % of the source loop's RMS times the loop gain, the
    // centre gain and the master volume.
    EXPECT_NEAR(rms(out.left) / (rms(loop) * 0.125 * channelGains(0.0001).first * kMaster), 1, 0.1);

    // From level 0.3, the fade takes 20 steps.
    engine.setPressLevel(1);
    engine.startDrag(DragStyle::Pencil);
    // (0.6^(1/0.7))^0.7 = 0.6, so the target level is 0.5 × 0.6 = 0.3.
    engine.updateDrag(1800 * std::pow(0.6, 1 / 0.7)); // target 0.3
    // Ten seconds of steps settle the level on its target.
    for (int i = 0; i < 600; ++i)
        m_scheduler.advance(1.0 / 60);
    EXPECT_NEAR(engine.drag()->level, 0.3, 1e-6);
    engine.endDrag();
    engine.updateDrag(1800);
    EXPECT_EQ(engine.drag()->targetLevel, 0) << "no speed counts once the drag has ended";
    // From 0.3 the fade after the end lasts exactly 20 steps: the drag is still there after each
    // of the first 19.
    for (int step = 1; step <= 19; ++step) {
        m_scheduler.advance(1.0 / 60);
        ASSERT_TRUE(engine.drag()) << "stopped after " << step << " steps";
    }
    m_scheduler.advance(1.0 / 60);
    EXPECT_FALSE(engine.drag()) << "silent after the 20th step";
    render(512);
    EXPECT_EQ(engine.mixer().voiceSerial(Mixer::kLoopVoice), 0u);
    EXPECT_EQ(m_scheduler.pendingCount(), 0u) << "the drag timer stopped with the sound";

    // Off makes no drag at all; the update and end after it still leave none.
    engine.startDrag(DragStyle::Off);
    EXPECT_FALSE(engine.drag());
    engine.updateDrag(900);
    engine.endDrag();
    EXPECT_FALSE(engine.drag());
}

TEST_F(SoundEngineTest, ACallQuietsEverySoundButThePressStillSetsTheTickSound)
{
    SoundEngine &engine = offline();
    // A microphone in use stands for a call; while it reports true every sound is quieted.
    Runtime::setMicrophoneInUseProvider([] { return true; });
    const SoundChoice tap = SoundChoice::builtin(SoundProfile::ID::Tap);
    engine.playClick(tap, SoundEngine::Phase::Down);
    // The quieted press is not heard, yet still sets the profile matching ticks use.
    EXPECT_EQ(engine.tickProfile(), tap);
    EXPECT_EQ(engine.pressSerial(), 0u) << "a quieted press is not heard";
    engine.playTick(std::nullopt, ScrollSound::match(), 1);
    engine.playMoment(Moment::Hold);
    engine.startDrag(DragStyle::Hum);
    EXPECT_FALSE(engine.drag());
    // No sound of any kind reached the mixer.
    EXPECT_EQ(engine.mixer().lastIssued(), 0u);
    EXPECT_EQ(render(2048).peak(), 0.0f);

    // A call that starts during a drag leaves it until the drag ends.
    Runtime::setMicrophoneInUseProvider({});
    engine.startDrag(DragStyle::Hum);
    engine.updateDrag(1800);
    Runtime::setMicrophoneInUseProvider([] { return true; });
    // Half a second of drag steps with the call active leaves the started drag running.
    m_scheduler.advance(0.5);
    ASSERT_TRUE(engine.drag());
    engine.endDrag();
    // With the call on, ending the drag stops it at the next step rather than fading it out.
    m_scheduler.advance(1.0 / 60);
    EXPECT_FALSE(engine.drag());
}

TEST_F(SoundEngineTest, TheCustomSoundFillsInWhatItLacks)
{
    SoundEngine &engine = offline();
    engine.setVariation(0);
    // Without a custom sound a custom press plays crisp, and crisp's tick follows.
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    EXPECT_EQ(engine.tickProfile(), kCrisp);
    EXPECT_EQ(engine.pressSerial(), 1u);
    expectPlayed(render(12000).left, crispPress(), kMaster);

    const std::vector<float> press(4800, 0.2f);
    engine.loadCustom(press, std::nullopt, std::nullopt);
    // A copy of the built takes, so they can be looked at after later loads.
    const SoundLibrary::ClickTakes custom = *engine.library().builtClicks(SoundChoice::custom());
    // With no release given, the release plays the very buffer the press plays.
    EXPECT_EQ(custom.down->buffers().front(), custom.up->buffers().front()) << "the release plays the press";
    EXPECT_DOUBLE_EQ(custom.up->rate(), 1.12);
    EXPECT_DOUBLE_EQ(custom.up->gain(), 0.5);
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Up);
    const Stereo up = render(6000);
    EXPECT_NEAR(up.left[2000], 0.2 * 0.5 * channelGains(0.0001).first * kMaster, 1e-6);
    std::size_t length = 0;
    for (std::size_t i = 0; i < up.left.size(); ++i)
        if (std::abs(up.left[i]) > 0.01f)
            length = i;
    // The last frame above 0.01 marks the end: 4800 / 1.12 ≈ 4286 frames plus the latency, within
    // 20.
    EXPECT_NEAR(double(length), 4800 / 1.12 + double(engine.mixer().latency()), 20) << "12 % faster";

    // The standard tick at gain 1, then a tick file at 0.3.
    engine.playClick(SoundChoice::custom(), SoundEngine::Phase::Down);
    EXPECT_EQ(engine.tickProfile(), SoundChoice::custom());
    // A custom sound without a tick file ticks with the standard tick.
    const Synth::Samples standard = Synth::tick(SoundProfile::Tick::standard(), 48000);
    // Lets the press finish, so only the tick is in the output compared next.
    render(8000);
    engine.playTick(std::nullopt, ScrollSound::match(), 1);
    expectPlayed(render(standard.size() + 100).left, standard, kMaster);
    // A tick file plays at gain 0.3, so its flat 0.5 comes out at 0.15 before pan and master.
    engine.loadCustom(press, std::nullopt, std::vector<float>(1000, 0.5f));
    engine.playTick(std::nullopt, ScrollSound::match(), 1);
    EXPECT_NEAR(render(600).left[500], 0.5 * 0.3 * channelGains(0.0001).first * kMaster, 1e-6);

    // Removing the custom sound moves the matching ticks back to crisp.
    engine.loadCustom(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(engine.library().builtClicks(SoundChoice::custom()));
    EXPECT_EQ(engine.tickProfile(), kCrisp);
    EXPECT_FALSE(engine.library().hasCustom());
}

TEST_F(SoundEngineTest, ScrollNotchesPassThroughTheScrollFeel)
{
    TempDefaults temp;
    Settings settings(temp.defaults());
    // Density 2: within one scroll every second notch sounds.
    settings.setScrollEvery(2);
    SoundEngine &engine = offline();
    std::vector<bool> sounded;
    for (int notch = 0; notch < 6; ++notch) {
        const std::uint64_t before = engine.mixer().lastIssued();
        // A notch sounded only if lastIssued moved.
        engine.playTick();
        sounded.push_back(engine.mixer().lastIssued() != before);
        // Notches 0.1 s apart stay in one scroll.
        m_scheduler.advance(0.1);
        render(1024);
    }
    EXPECT_EQ(sounded, (std::vector<bool> {true, false, true, false, true, false}));
    // With the last loop's 0.1 s this makes a 0.4 s gap, longer than the 0.25 s that ends a
    // scroll.
    m_scheduler.advance(0.3); // a new scroll: its first notch sounds
    const std::uint64_t before = engine.mixer().lastIssued();
    engine.playTick();
    EXPECT_NE(engine.mixer().lastIssued(), before);

    settings.setScrollEvery(1);
    settings.setScrollSound(ScrollSound::style(ScrollStyle::Silent));
    for (int notch = 0; notch < 3; ++notch)
        engine.playTick();
    // The three silent notches issued nothing; lastIssued is still that of the new scroll's first
    // notch.
    EXPECT_EQ(engine.mixer().lastIssued(), before + 1) << "silent plays nothing";
    EXPECT_EQ(engine.pressSerial(), 0u) << "ticks are not presses";

    // A right-button sound of its own becomes the matching tick's sound.
    settings.setScrollSound(ScrollSound::match());
    engine.setVariation(0);
    const SoundChoice tap = SoundChoice::builtin(SoundProfile::ID::Tap);
    engine.playClick(tap, SoundEngine::Phase::Down);
    EXPECT_EQ(engine.tickProfile(), tap);
    render(24000);
    // A second's gap starts a new scroll, so this first notch sounds.
    m_scheduler.advance(1);
    engine.playTick();
    const Synth::Samples &tapTick = *engine.library().builtTicks(tap)->buffers().front();
    expectPlayed(render(tapTick.size() + 100).left, tapTick, kMaster);
}

TEST_F(SoundEngineTest, PrepareBuildsWhatTheSettingsNameAndLogsOnlyWhatItBuilt)
{
    TempDefaults temp;
    Settings settings(temp.defaults());
    LogCapture log;
    SoundEngine &engine = offline();
    // The load at construction builds five sounds of five takes each; the time, skipped,
    // normalised and size figures vary and are matched loosely.
    const QRegularExpression first(QStringLiteral(
        R"(^zinnet\[sound\] info: Loaded 5 sounds in \d+ ms \(so far 5 sounds, 25 takes, 0 recorded, \d+ noisy takes )"
        R"(skipped, \d+ normalised, \d+ KB\)$)"));
    ASSERT_EQ(log.lines().filter(first).size(), 1) << qPrintable(log.lines().join(QLatin1Char('\n')));
    EXPECT_EQ(engine.loadReport().sounds, 5);
    EXPECT_EQ(engine.loadReport().takes, 25);
    EXPECT_GT(engine.loadReport().seconds, 0);

    const int lines = log.lines().size();
    // Fresh settings name nothing that is not built yet, so no line is logged.
    engine.prepare(&settings);
    EXPECT_EQ(log.lines().size(), lines) << "nothing new, nothing logged";

    const double seconds = engine.loadReport().seconds;
    // Four new sounds in all: Ghost's press, release and tick and the Rotary scroll style; the Hum
    // drag loop is not counted as a sound.
    settings.setRightSound(SoundChoice::builtin(SoundProfile::ID::Ghost));
    settings.setScrollSound(ScrollSound::style(ScrollStyle::Rotary));
    settings.setDragStyle(DragStyle::Hum);
    engine.prepare(&settings);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] info: Loaded 4 sounds in ")), 1)
        << qPrintable(log.lines().join(QLatin1Char('\n')));
    EXPECT_EQ(engine.loadReport().sounds, 9);
    EXPECT_EQ(engine.loadReport().takes, 45);
    EXPECT_GT(engine.loadReport().seconds, seconds);
    // Every sample held counts, the drag loop's half second too.
    qint64 bytes = 24000 * 4;
    const auto count = [&bytes](const std::shared_ptr<Takes> &t) {
        for (const Synth::Buffer &b : t->buffers())
            bytes += qint64(b->size()) * 4;
    };
    const SoundLibrary &library = engine.library();
    for (const auto id : {SoundProfile::ID::Crisp, SoundProfile::ID::Ghost}) {
        count(library.builtClicks(SoundChoice::builtin(id))->down);
        count(library.builtClicks(SoundChoice::builtin(id))->up);
        count(library.builtTicks(SoundChoice::builtin(id)));
    }
    count(library.builtStyle(ScrollStyle::Rotary));
    count(library.builtMoment(Moment::Double));
    count(library.builtMoment(Moment::Hold));
    EXPECT_EQ(engine.loadReport().bytes, bytes);

    settings.setDragStyle(DragStyle::Zipper);
    const int before = log.lines().size();
    engine.prepare(&settings);
    EXPECT_EQ(log.lines().size(), before) << "a new drag loop is no new sound";
    // The Zipper loop adds its 24000 samples while the Hum loop stays counted.
    EXPECT_EQ(engine.loadReport().bytes, bytes + 24000 * 4);
}

TEST_F(SoundEngineTest, WithoutSettingsOnlyCrispIsPrepared)
{
    LogCapture log;
    SoundEngine &engine = offline();
    // Without settings only crisp's press, release and tick are built: three sounds of five takes.
    EXPECT_EQ(engine.loadReport().sounds, 3);
    EXPECT_EQ(engine.loadReport().takes, 15);
    EXPECT_EQ(engine.tickProfile(), kCrisp);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] info: Loaded 3 sounds in ")), 1);
    // The noise sources are dropped after the turn that used them; a first play builds on the spot.
    m_scheduler.runDue();
    // Pop was not built, so playing it builds its three sounds there and then, and still issues
    // the sound.
    engine.playClick(SoundChoice::builtin(SoundProfile::ID::Pop), SoundEngine::Phase::Up);
    EXPECT_EQ(engine.loadReport().sounds, 6);
    EXPECT_EQ(engine.mixer().lastIssued(), 1u);
}

TEST_F(SoundEngineTest, WaveformsMeasureEveryProfileWithoutBuildingTakes)
{
    SoundEngine &engine = offline();
    const SoundLibrary::LoadReport before = engine.loadReport();
    // 22 bars for each profile.
    const std::map<SoundProfile::ID, std::vector<float>> waves = engine.waveforms(22);
    ASSERT_EQ(waves.size(), std::size_t(SoundProfile::kCount));
    float loudest = 0;
    for (const auto &[id, bars] : waves) {
        ASSERT_EQ(bars.size(), 22u);
        for (float b : bars)
            loudest = std::max(loudest, b);
    }
    // Bars are scaled so the loudest over all profiles is 1.
    EXPECT_FLOAT_EQ(loudest, 1);
    EXPECT_EQ(engine.loadReport().sounds, before.sounds);
    EXPECT_EQ(engine.loadReport().takes, before.takes);
    // Measuring Ghost did not put it into the library.
    EXPECT_FALSE(engine.library().builtClicks(SoundChoice::builtin(SoundProfile::ID::Ghost)));
}

TEST_F(SoundEngineTest, OfflineRenderingTakesAtMost4096FramesAndOnlyOffline)
{
    SoundEngine &engine = offline();
    std::vector<float> out(2 * 8192);
    EXPECT_TRUE(engine.renderOffline(out.data(), 4096));
    // One frame past the limit is refused.
    EXPECT_FALSE(engine.renderOffline(out.data(), 4097));
    // An engine with an output refuses offline rendering whatever the size.
    EXPECT_FALSE(live().renderOffline(out.data(), 16));
}

TEST_F(SoundEngineTest, IdleBypassesAfterTwoSecondsPausesAfterTwentyAndWakesWithAReason)
{
    LogCapture log;
    FakeOutput::State &state = m_state;
    SoundEngine &engine = live();
    EXPECT_EQ(Runtime::engine(), &engine);
    EXPECT_TRUE(state.running);
    std::vector<bool> changes;
    engine.onSuspendChange = [&changes](bool suspended) { changes.push_back(suspended); };

    // Two quiet seconds bypass the mixer while the stream keeps running.
    m_scheduler.advance(2);
    EXPECT_TRUE(engine.mixer().isBypassed());
    EXPECT_TRUE(state.running);
    // Twenty quiet seconds in all pause the output and suspend the engine.
    m_scheduler.advance(18);
    EXPECT_TRUE(state.paused);
    EXPECT_TRUE(engine.isSuspended());
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Audio engine idle: paused")), 1);
    EXPECT_EQ(changes, std::vector<bool> {true});
    EXPECT_EQ(m_scheduler.pendingCount(), 0u) << "no checks while suspended";

    engine.wake(QStringLiteral("the pointer moved"));
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Audio engine awake (the pointer moved)")), 1);
    EXPECT_EQ(changes, (std::vector<bool> {true, false}));
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[sound] info: Audio engine awake")), 1)
        << "the click after the wake logs nothing";
    EXPECT_FALSE(engine.mixer().isBypassed());

    // A click 19 s after the last one: the 20-second check finds 1 s of quiet and waits the rest.
    m_scheduler.advance(19);
    EXPECT_TRUE(engine.mixer().isBypassed());
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_FALSE(engine.mixer().isBypassed());
    // The bypass comes 2 s after the latest click: not yet at 1.9 s, done by 2.1 s.
    m_scheduler.advance(1.9);
    EXPECT_FALSE(engine.mixer().isBypassed());
    m_scheduler.advance(0.2);
    EXPECT_TRUE(engine.mixer().isBypassed());

    // Suspended again, the next sound wakes it with the default reason.
    m_scheduler.advance(20);
    ASSERT_TRUE(engine.isSuspended());
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Audio engine awake (a sound)")), 1);
    // Three presses, counted whether or not they woke the engine.
    EXPECT_EQ(engine.pressSerial(), 3u);
}

TEST_F(SoundEngineTest, ADragOrARecordingKeepsTheEngineAwake)
{
    SoundEngine &engine = live();
    engine.startDrag(DragStyle::Pencil);
    // A drag with speed keeps the engine from idling through a whole minute.
    engine.updateDrag(600);
    m_scheduler.advance(60);
    EXPECT_FALSE(engine.isSuspended()) << "a minute of dragging";
    EXPECT_FALSE(engine.mixer().isBypassed());
    engine.endDrag();
    // The ended drag's sound is gone within a second.
    m_scheduler.advance(1);
    EXPECT_FALSE(engine.drag());

    bool recording = true;
    engine.isRecording = [&recording] { return recording; };
    m_scheduler.advance(60);
    EXPECT_FALSE(engine.isSuspended()) << "a recording under way";
    // The recording is asked at each check, so the quiet counts from the last check that saw it (up to 2 s
    // before it ended).
    recording = false;
    m_scheduler.advance(17.9);
    EXPECT_FALSE(engine.isSuspended());
    m_scheduler.advance(2.2);
    // 17.9 s after the recording ended it is still awake; by 20.1 s it is suspended.
    EXPECT_TRUE(engine.isSuspended()) << "20 s after the recording ended";
}

TEST_F(SoundEngineTest, AFailedStartDropsTheSoundAndTheNextSoundTriesAgain)
{
    LogCapture log;
    FakeOutput::State &state = m_state;
    // Every start fails until this is cleared.
    state.refuse = true;
    SoundEngine &engine = live();
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] error: Audio engine failed to start: Connection refused")), 1);
    m_scheduler.runDue();
    EXPECT_EQ(m_scheduler.pendingCount(), 0u) << "no idle checks without a running output";
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_EQ(engine.pressSerial(), 1u) << "the press still counts";
    EXPECT_EQ(engine.mixer().lastIssued(), 0u) << "the sound was dropped";
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] error: Audio engine failed to start: Connection refused")), 2);

    state.refuse = false;
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_EQ(engine.mixer().lastIssued(), 1u);
    // Three starts: at construction and at the first press, both refused, then at the second
    // press, accepted.
    EXPECT_EQ(state.starts, 3);
}

TEST_F(SoundEngineTest, AConfigurationChangeRestartsAndNamesItselfOnlyWhenItWakes)
{
    LogCapture log;
    FakeOutput::State &state = m_state;
    SoundEngine &engine = live();
    const QString changed = QStringLiteral("zinnet[sound] info: Audio configuration changed, restarting engine");
    const QString woke = QStringLiteral("zinnet[sound] info: Audio engine awake (the audio configuration changed)");

    // While active: the stream was dropped and opens again, no wake line.
    state.running = false;
    // Calls the hook the engine's output exposes for a configuration change.
    state.output->onConfigurationChanged();
    EXPECT_EQ(log.count(changed), 1);
    EXPECT_TRUE(state.running);
    EXPECT_EQ(log.count(woke), 0);

    // While suspended: the wake names the change; a later wake by a click names the click.
    m_scheduler.advance(20);
    ASSERT_TRUE(engine.isSuspended());
    state.output->onConfigurationChanged();
    // While suspended the restart is also the wake, logged with the change as its reason.
    EXPECT_EQ(log.count(woke), 1);
    EXPECT_FALSE(engine.isSuspended());
    m_scheduler.advance(20);
    engine.playClick(kCrisp, SoundEngine::Phase::Down);
    EXPECT_EQ(log.count(QStringLiteral("zinnet[sound] info: Audio engine awake (a sound)")), 1);
}

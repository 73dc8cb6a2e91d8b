// Runtime.cpp: the links and the two shared answers.
#include "model/Runtime.h"

#include "model/Settings.h"

#include <QPointer>

namespace {

// A guarded pointer: it turns null by itself when the Settings object is destroyed, unlike the
// engine link below, which holds whatever setEngine last gave it.
QPointer<Settings> s_settings;
SoundEngine *s_engine = nullptr;
std::function<bool()> s_micInUse;
std::function<bool()> s_ownRecordingUsesMic;
std::function<QList<QRectF>()> s_screenFrames;

} // namespace

namespace Runtime {

Settings *settings()
{
    return s_settings.data();
}

void setSettings(Settings *settings)
{
    s_settings = settings;
}

SoundEngine *engine()
{
    return s_engine;
}

void setEngine(SoundEngine *engine)
{
    s_engine = engine;
}

void setMicrophoneInUseProvider(std::function<bool()> provider)
{
    s_micInUse = std::move(provider);
}

void setOwnRecordingUsesMicrophoneProvider(std::function<bool()> provider)
{
    s_ownRecordingUsesMic = std::move(provider);
}

void setScreenFramesProvider(std::function<QList<QRectF>()> provider)
{
    s_screenFrames = std::move(provider);
}

bool callQuietsSounds()
{
    // Missing settings count as quiet-during-calls being on; only settings that turned it off end
    // the check here.
    if (const Settings *s = settings(); s && !s->quietDuringCalls())
        return false;
    // An uninstalled provider counts as no microphone in use.
    if (!s_micInUse || !s_micInUse())
        return false;
    return !(s_ownRecordingUsesMic && s_ownRecordingUsesMic());
}

std::optional<std::pair<double, double>> desktopSpan(const QList<QRectF> &frames)
{
    if (frames.isEmpty())
        return std::nullopt;
    double left = frames.first().left();
    double right = frames.first().right();
    // Example: screens at x 0 width 1920 and x -1280 width 1280 give left -1280 and right 1920.
    for (const QRectF &frame : frames) {
        left = std::min(left, frame.left());
        right = std::max(right, frame.right());
    }
    // A zero or negative width, or NaN edges, fail this test and answer none.
    if (!(left < right))
        return std::nullopt;
    return std::make_pair(left, right);
}

std::optional<std::pair<double, double>> desktopSpan()
{
    return s_screenFrames ? desktopSpan(s_screenFrames()) : std::nullopt;
}

} // namespace Runtime

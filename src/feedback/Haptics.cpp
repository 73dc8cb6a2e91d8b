// Haptics.cpp: pulse rules and the self-test.
#include "feedback/Haptics.h"

#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/UserDefaults.h"

#include <array>
#include <cstdio>

namespace {

// The strength's name for the self-test's lines; Off gives an empty string.
QString testName(HapticStrength strength)
{
    switch (strength) {
    case HapticStrength::Light:
        return QStringLiteral("Light");
    case HapticStrength::Medium:
        return QStringLiteral("Medium");
    case HapticStrength::Firm:
        return QStringLiteral("Firm");
    case HapticStrength::Off:
        break;
    }
    return QString();
}

} // namespace

// The lab switch is read once, here.
Haptics::Haptics(const UserDefaults &defaults, Scheduler &scheduler)
    : m_scheduler(scheduler)
    , m_unlocked(defaults.boolValue(QStringLiteral("hapticsLab")))
{
}

// The single call into the performer. It has no unlock check, so the self-test pulses whatever the
// switch says. Off, or no performer installed, does nothing.
void Haptics::performNow(HapticStrength strength)
{
    if (strength != HapticStrength::Off && perform)
        perform(strength);
}

void Haptics::pulse(HapticStrength strength)
{
    // Presses and scroll ticks only pulse when the lab switch was on at start-up.
    if (!m_unlocked || strength == HapticStrength::Off)
        return;
    performNow(strength);
}

void Haptics::scrollTick(HapticStrength strength)
{
    if (!m_unlocked || strength == HapticStrength::Off)
        return;
    const double now = m_scheduler.now();
    // A dropped tick leaves m_lastScroll alone, so the spacing counts from the last pulse actually
    // performed. The first tick is also dropped while the scheduler's clock is below 0.04 s.
    if (now - m_lastScroll < kScrollSpacing - 1e-9) // tolerate rounding of the clock's sums
        return;
    m_lastScroll = now;
    performNow(strength);
}

void Haptics::say(const QString &line)
{
    // Each line goes to stdout with a newline and is flushed at once, then is logged as well.
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    qCWarning(lcHaptics).noquote() << line;
}

void Haptics::runTestIfRequested(const UserDefaults &defaults)
{
    // Any text requests the test. "active", in any case, picks the foreground variant.
    const std::optional<QString> request = defaults.stringValue(QStringLiteral("testHaptics"));
    if (!request)
        return;
    const bool foreground = request->toLower() == QLatin1String("active");
    say(foreground ? QStringLiteral("Haptics test (Zinnet active): rest a finger on the trackpad; pulses start in 5 s.")
                   : QStringLiteral(
                       "Haptics test (Zinnet in the background): rest a finger on the trackpad; pulses start in 5 s."));
    if (!canPulse())
        qCWarning(lcHaptics) << "No trackpad on this computer can pulse: the test only logs its pulses.";

    // Four pulses of each strength, light to firm.
    static constexpr std::array<HapticStrength, kTestPulseCount> kSeries {HapticStrength::Light,
        HapticStrength::Light, HapticStrength::Light, HapticStrength::Light, HapticStrength::Medium,
        HapticStrength::Medium, HapticStrength::Medium, HapticStrength::Medium, HapticStrength::Firm,
        HapticStrength::Firm, HapticStrength::Firm, HapticStrength::Firm};

    // Pulse i runs i seconds after this 5 s delay, so pulses fall 5 to 16 s after the request. The
    // closing line comes at 17 s, one second after the last pulse.
    m_scheduler.after(5.0, nullptr, [this, foreground] {
        if (foreground && activate)
            activate();
        for (int i = 0; i < kTestPulseCount; ++i) {
            m_scheduler.after(double(i), nullptr, [this, i] {
                const HapticStrength strength = kSeries[std::size_t(i)];
                performNow(strength); // the test pulses even without the lab switch
                // The front application is asked again for each pulse, so the log shows whether
                // focus moved during the test.
                QString front = frontAppName ? frontAppName() : QString();
                if (front.isEmpty())
                    front = QStringLiteral("?");
                say(QStringLiteral("Haptic %1/%2: %3, front app: %4")
                        .arg(i + 1)
                        .arg(kTestPulseCount)
                        .arg(testName(strength), front));
            });
        }
        m_scheduler.after(12.0, nullptr, [this] { say(QStringLiteral("Haptics test done.")); });
    });
}

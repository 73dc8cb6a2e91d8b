// Haptics.h: trackpad pulses for presses and scroll notches, behind the developer default "hapticsLab",
// and the "testHaptics" self-test. Linux has no force-feedback trackpads, so the performer the program
// installs does nothing; the rules (gate, throttle, self-test) still run so that they behave the same
// everywhere. Owned by the application; main thread only.
#pragma once

#include "model/HapticStrength.h"

#include <QString>

#include <functional>

class Scheduler;
class UserDefaults;

class Haptics
{
public:
    static constexpr int kTestPulseCount = 12;
    static constexpr double kScrollSpacing = 0.04; // seconds between scroll pulses at most 25 a second

    // Reads "hapticsLab" once, now: a change needs a restart.
    Haptics(const UserDefaults &defaults, Scheduler &scheduler);

    bool isUnlocked() const { return m_unlocked; }
    // Whether a trackpad here can pulse at all. Always false on Linux.
    bool canPulse() const { return false; }

    // One click pulse; nothing unless unlocked and the strength is not off.
    void pulse(HapticStrength strength);
    // One scroll pulse, dropped when the previous one was less than 0.04 s ago.
    void scrollTick(HapticStrength strength);
    // Runs the self-test when "testHaptics" holds a text: twelve pulses a second apart starting 5 s from
    // now, each logged, then "Haptics test done.".
    void runTestIfRequested(const UserDefaults &defaults);

    // Performs one pulse on the hardware. Unset on Linux.
    std::function<void(HapticStrength)> perform;
    // The name of the application in front, for the self-test's lines; "?" when unset or empty.
    std::function<QString()> frontAppName;
    // Brings the program to the front for the self-test's foreground variant.
    std::function<void()> activate;

private:
    void performNow(HapticStrength strength);
    void say(const QString &line);

    Scheduler &m_scheduler;
    bool m_unlocked = false;
    double m_lastScroll = 0;
};

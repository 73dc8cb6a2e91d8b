// DragState.h: the loudness and rate of the drag sound while a drag lasts: both glide towards targets set
// from the pointer's speed, and after the drag ends the loudness fades away. The sound engine owns one
// while a drag sound exists and steps it from its 60 Hz drag timer; main thread.
#pragma once

#include "model/DragStyle.h"

struct DragState
{
    static constexpr double kRestRate = 0.85; // rate at speed 0
    static constexpr double kRateSpan = 0.45; // rate at full speed: 1.3
    static constexpr double kFullSpeed = 1800; // points per second
    static constexpr double kLevelExponent = 0.7;
    static constexpr double kSmoothing = 0.03; // seconds, time constant of the glide
    static constexpr double kFade = 0.12; // seconds, time constant of the fade
    static constexpr double kFadeFloor = 0.05; // the fade never slows below this level's pace
    static constexpr double kSilence = 0.001;
    static constexpr double kStep = 1.0 / 60; // the drag timer's period

    DragStyle style = DragStyle::Off;
    double level = 0; // loudness factor, 0 silent
    double rate = kRestRate; // playback-rate factor of the loop
    double targetLevel = 0;
    double targetRate = kRestRate;
    bool fading = false; // the drag has ended

    // Sets the targets from the pointer's speed in points per second; nothing while fading.
    void follow(double speed);
    // The drag ended: the loudness fades from the next step on.
    void end();
    // Moves level and rate on by `dt` seconds; true when a fade has reached silence.
    bool step(double dt);
};

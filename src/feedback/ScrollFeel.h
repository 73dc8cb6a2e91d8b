// ScrollFeel.h: the rules that thin out and raise the pitch of fast scrolling: only every n-th notch of a
// continuous scroll sounds, and faster notches may play higher. A value owned by the sound engine, stepped
// once per notch on the main thread.
#pragma once

struct ScrollFeel {
    struct Step {
        bool play = false;
        double pitch = 1; // playback-rate factor for this notch's tick
    };

    int every = 1;           // only every n-th notch sounds (the scroll density)
    bool speedPitch = false; // faster scrolling raises the tick's pitch
    double rate = 0;         // smoothed notches per second; 0 at the start of a scroll
    double last = -1;        // time of the previous notch in seconds; negative before the first
    int count = 0;           // notches in the current scroll

    // Counts one notch at `now` (seconds of a monotonic clock): a gap over 0.25 s starts a new scroll, whose
    // first notch always sounds. The pitch starts to rise above 8 notches per second and reaches 1.12 at 40.
    Step step(double now);
};

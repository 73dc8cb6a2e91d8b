// Takes.h: the prepared variants of one sound (usually five synthesized takes, or one recorded file) with
// the rate and gain every play of them gets. The engine shares one object between the map entries that play
// the same sound and picks a buffer per play; main thread.
#pragma once

#include "feedback/Synth.h"

#include <QRandomGenerator>

#include <vector>

class Takes
{
public:
    Takes() = default;
    explicit Takes(std::vector<Synth::Buffer> buffers, double rate = 1, double gain = 1);
    // Buffers of the non-empty sample lists, in order.
    static Takes fromSamples(std::vector<Synth::Samples> lists, double rate = 1, double gain = 1);

    const std::vector<Synth::Buffer> &buffers() const { return m_buffers; }
    double rate() const { return m_rate; } // playback-rate factor of every play
    double gain() const { return m_gain; } // linear gain of every play
    int last() const { return m_last; }    // the buffer of the last random pick; -1 before the first

    // The buffer to play: the first one when there is only one or `fixed` is set; otherwise a random one
    // that never repeats the previous random pick (and so never buffer 0 the first time). None without
    // buffers.
    Synth::Buffer next(bool fixed, QRandomGenerator &random);

private:
    std::vector<Synth::Buffer> m_buffers;
    double m_rate = 1;
    double m_gain = 1;
    int m_last = -1;
};

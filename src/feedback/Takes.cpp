// Takes.cpp: making takes of sample lists and picking one per play.
#include "feedback/Takes.h"

Takes::Takes(std::vector<Synth::Buffer> buffers, double rate, double gain)
    : m_buffers(std::move(buffers))
    , m_rate(rate)
    , m_gain(gain)
{
}

Takes Takes::fromSamples(std::vector<Synth::Samples> lists, double rate, double gain)
{
    std::vector<Synth::Buffer> buffers;
    buffers.reserve(lists.size());
    // An empty list gives a null buffer and is dropped, so buffer indices can be fewer than the
    // lists given.
    for (Synth::Samples &samples : lists)
        if (Synth::Buffer b = Synth::buffer(std::move(samples)))
            buffers.push_back(std::move(b));
    return Takes(std::move(buffers), rate, gain);
}

Synth::Buffer Takes::next(bool fixed, QRandomGenerator &random)
{
    const int n = int(m_buffers.size());
    if (n == 0)
        return nullptr;
    if (n == 1 || fixed)
        return m_buffers.front();
    // Draws among n − 1 slots and steps over the last pick: with n = 5 and m_last = 2, draws 0 and
    // 1 stay and 2 and 3 become 3 and 4. With m_last −1 every draw steps up.
    int k = int(random.bounded(n - 1));
    if (k >= m_last)
        ++k;
    m_last = k;
    return m_buffers[std::size_t(k)];
}

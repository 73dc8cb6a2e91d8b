// CustomAudio.cpp: reading, clean-up and WAV writing of custom sounds.
#include "feedback/CustomAudio.h"

#include "base/AtomicFile.h"
#include "media/AudioFileReader.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace CustomAudio {

QString description(ImportError error)
{
    switch (error) {
    case ImportError::Unreadable:
        return QStringLiteral("Zinnet can't read that file. Try a WAV, AIFF, MP3 or M4A.");
    case ImportError::Silent:
        return QStringLiteral("That file is silent.");
    }
    // Reached only for a value outside the enum.
    return {};
}

Expected<std::vector<float>> read(const QString &path, double maxSeconds)
{
    return AudioFileReader::readMono(path, maxSeconds);
}

namespace {

    float peakOf(const std::vector<float> &samples)
    {
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::abs(s));
        return peak;
    }

} // namespace

Expected<std::vector<float>> process(std::vector<float> samples)
{
    const float peak = peakOf(samples);
    // Written as !(peak > ...), so NaN samples also count as silent. 0.0001 is -80 dB of full
    // scale.
    if (samples.empty() || !(peak > 0.0001f))
        return Error {description(ImportError::Silent)};

    // Start 1 ms before the onset.
    const float onsetLevel = 0.01f * peak;
    const auto onset = std::find_if(samples.begin(), samples.end(), [&](float s) { return std::abs(s) >= onsetLevel; });
    const std::size_t first = std::size_t(onset - samples.begin());
    // 48 samples are 1 ms at 48 kHz. An onset within the first 48 samples trims nothing.
    if (first > 48)
        samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(first - 48));

    bool capped = false;
    // The cap applies after the lead-in trim, so the 0.3 s is counted from 1 ms before the onset.
    if (samples.size() > kMaxFrames) {
        samples.resize(kMaxFrames);
        capped = true;
    }

    // End 5 ms after the last sample above about -50 dB of the original peak.
    bool cut = false;
    // 0.00316 is about -50 dB of the peak, and 240 samples are 5 ms. The resize only ever
    // shortens, so a sound loud to its end is left uncut.
    const float endLevel = 0.00316f * peak;
    for (std::size_t i = samples.size(); i-- > 0;) {
        if (std::abs(samples[i]) >= endLevel) {
            if (i + 240 < samples.size()) {
                samples.resize(i + 240);
                cut = true;
            }
            break;
        }
    }

    // The fade is 96 samples (2 ms), or 1440 (30 ms) when the cap stopped the sound while it was
    // still loud. It never exceeds the length.
    const std::size_t fade = std::min(samples.size(), (capped && !cut) ? std::size_t(1440) : std::size_t(96));
    const std::size_t fadeStart = samples.size() - fade;
    for (std::size_t k = 0; k < fade; ++k)
        samples[fadeStart + k] *= float(fade - k) / float(fade);

    const float newPeak = peakOf(samples);
    // Checked again because the cap may have cut away everything loud.
    if (!(newPeak > 0.0001f))
        return Error {description(ImportError::Silent)};
    // Every sample is scaled so that the loudest becomes 0.8.
    const float gain = 0.8f / newPeak;
    for (float &s : samples)
        s *= gain;
    return samples;
}

Expected<void> write(const std::vector<float> &samples, const QString &path)
{
    // RIFF/WAVE with an 18-byte fmt chunk of format 3 (IEEE float) and a fact chunk, as float WAVs have.
    const quint32 dataBytes = quint32(samples.size() * sizeof(float));
    QByteArray bytes;
    // The header is 58 bytes: 12 for RIFF/WAVE, 26 for fmt, 12 for fact and 8 for the data chunk's
    // header.
    bytes.reserve(int(58 + dataBytes));
    const auto u32 = [&](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char *>(&le), 4);
    };
    const auto u16 = [&](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char *>(&le), 2);
    };
    bytes.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: for 14400 samples it is 4 + 26 + 12 +
    // 8 + 57600 = 57650.
    u32(4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    bytes.append("WAVE");
    bytes.append("fmt ");
    u32(18);
    u16(3); // IEEE float
    u16(1); // channels
    u32(kSampleRate);
    u32(kSampleRate * 4); // bytes per second
    u16(4); // block align
    u16(32); // bits per sample
    u16(0); // no extension
    bytes.append("fact");
    u32(4);
    // The fact chunk holds the frame count, which here equals the sample count because there is
    // one channel.
    u32(quint32(samples.size()));
    bytes.append("data");
    u32(dataBytes);
    for (float s : samples) {
        quint32 raw;
        // The float's bits are copied into an integer so that u32 writes them little-endian like
        // the header fields.
        std::memcpy(&raw, &s, 4);
        u32(raw);
    }

    // AtomicFile::write writes the whole buffer at once, after the buffer is complete.
    return AtomicFile::write(path, bytes);
}

} // namespace CustomAudio

// SoundProfile.h: one built-in click sound as plain data: the layers of its press click, how its release
// differs, and its own scroll tick. The 37 records form the catalogue (`all()`), built once on first use and
// read from the main thread; the synthesizer turns a record into samples.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Frequencies are in hertz, times in seconds, levels linear amplitude factors. Every `q` means a resonance in
// decibels for a low-pass or high-pass filter (quality factor 10^(q/20), so q 0 is a quality factor of 1) and
// the quality factor itself for a band-pass filter.
struct SoundProfile {
    // The catalogue's order: every list of sounds shows them in this order.
    enum class ID : std::uint8_t {
        Crisp,
        Blitz,
        Carbon,
        Optic,
        Retro,
        Rollerball,
        Ledger,
        Walnut,
        Soft,
        Tap,
        Felt,
        Whisper,
        Thock,
        Bubble,
        Pop,
        Tink,
        Zap,
        Nibbo,
        Pixel,
        Tok,
        Pebble,
        Droplet,
        Marble,
        Kalimba,
        Ballpoint,
        Airpop,
        Graphite,
        Buckle,
        Shutter,
        Toggle,
        Cassette,
        Floppy,
        Typebar,
        Pumpkin,
        Cauldron,
        Bones,
        Ghost,
    };
    static constexpr int kCount = 37;

    // The picker families, in the order the pickers show them. Stored as the case name.
    enum class Family : std::uint8_t { Arena, Desk, Studio, Toybox, Tingle, Fidget, Analog, Spooky };
    static constexpr int kFamilyCount = 8;

    // The response of the second-order filter that shapes a noise layer.
    enum class Filter : std::uint8_t { Lowpass, Highpass, Bandpass };
    // The body tone's waveform; the triangle is band-limited.
    enum class Wave : std::uint8_t { Triangle, Sine };

    // A band-pass noise breath.
    struct Air {
        double freq = 0;
        double q = 0;
        double decay = 0;
        double level = 1;
    };

    // A sine tone that may glide from freq to freq × glide over its decay; also each partial.
    struct Ping {
        double freq = 0;
        double decay = 0;
        double glide = 1;
        double level = 1;
        double at = 0; // start delay after the click's start
    };

    // A run of band-pass noise bursts: burst k (from 0) starts at gap × (k + 1) with level × damp^k.
    struct Rattle {
        int count = 0;
        double gap = 0;
        double freq = 0;
        double q = 0;
        double decay = 0;
        double level = 1;
        double damp = 1;
    };

    // A timed filtered-noise burst, such as the second contact of a switch.
    struct Hit {
        double at = 0;
        Filter filter = Filter::Bandpass;
        double freq = 0;
        double q = 0;
        double decay = 0;
        double level = 1;
    };

    // How the release click differs from the press: a factor on the whole amplitude, on every noise layer's
    // frequency, and on every tone's starting frequency.
    struct Release {
        double level = 1;
        double bright = 1;
        double pitch = 1;
    };

    // One scroll tick: a main noise layer whose level also scales every other layer. Shared by the profiles,
    // the scroll styles and the moment sounds.
    struct Tick {
        Filter filter = Filter::Highpass;
        double freq = 0;
        double q = 0;
        double decay = 0;
        double level = 0;
        std::optional<Ping> ping;
        std::vector<Ping> partials;
        std::optional<Rattle> rattle;
        std::vector<Hit> hits;

        // The tick of a sound without one of its own (custom sounds without a tick file).
        static const Tick &standard();
    };

    // An sRGB colour with components in 0...1.
    struct RGB {
        double red = 0;
        double green = 0;
        double blue = 0;
        friend bool operator==(const RGB &, const RGB &) = default;
    };

    ID id = ID::Crisp;
    QString name; // display name; differs from the id for retro ("Beige") and soft ("Hush")
    Family family = Family::Arena;
    QString blurb;  // one sentence for its card
    QString swatch; // "#RRGGBB"

    // The snap: the main noise layer.
    Filter filter = Filter::Bandpass;
    double freq = 0;
    double q = 0;
    double decay = 0;
    double snapLevel = 1;

    // The body tone; a body of 0 means none, whatever the other body fields hold.
    double body = 0;
    double bodyDecay = 0; // also the duration of its glide
    Wave bodyWave = Wave::Triangle;
    double bodyLevel = 0.6;
    double bodyGlide = 0.6; // final frequency / starting frequency

    std::optional<Air> air;
    std::optional<Ping> ping;
    std::vector<Ping> partials;
    std::optional<Rattle> rattle;
    std::vector<Hit> hits;

    double gain = 1; // the loudness trim that evens out the catalogue
    Release release;
    Tick tick;

    // The swatch as a colour; black when the text after its first character is not a hexadecimal number.
    RGB swatchRGB() const;

    // The 37 records in catalogue order, every id once at the position of its case.
    static const std::vector<SoundProfile> &all();
    // The record of an id (crisp's for a value outside the enumeration).
    static const SoundProfile &profile(ID id);

    // The id as stored in settings and statistics ("crisp", "blitz", ...).
    static QString idText(ID id);
    // The profile named by a stored text, compared case-sensitively; none for any other text.
    static std::optional<ID> idFromText(QStringView text);
    static const std::array<ID, kCount> &allIDs();

    // "arena", "desk", ...: the stored form.
    static QString familyText(Family family);
    static std::optional<Family> familyFromText(QStringView text);
    // The display title: the stored form with a capital first letter ("Arena").
    static QString familyTitle(Family family);
    static const std::array<Family, kFamilyCount> &allFamilies();
};

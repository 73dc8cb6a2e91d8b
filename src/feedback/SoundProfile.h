// SoundProfile.h: one built-in click sound. For now the stable ids of the 37 sounds and their stored
// text; the record's synthesis parameters join them with the catalogue.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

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

    // The id as stored in settings and statistics ("crisp", "blitz", ...).
    static QString idText(ID id);
    // The profile named by a stored text, compared case-sensitively; none for any other text.
    static std::optional<ID> idFromText(QStringView text);
    static const std::array<ID, kCount> &allIDs();
};

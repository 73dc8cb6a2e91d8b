// The catalogue of built-in sounds: order and ids, the identity texts (names, blurbs with their typographic
// quotes, swatches, families), and a transcription check of every parameter: a few whole rows are held
// against the sound designers' notes word for word, and every column of the notes (all 37 rows) against a
// count and sum of its numbers, so one mistyped number anywhere fails. Also the swatch colours and the
// standard tick. Not covered here: how the records sound (SynthTest).
#include "SoundText.h"

#include "model/SoundProfile.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using ID = SoundProfile::ID;

// Position i of all() must hold allIDs()[i], and profile(id) must return a reference into that
// same array, as the address check shows. The catalogue starts with crisp and ends with ghost, and
// repeated all() calls return the same object.
TEST(SoundProfile, CatalogueHoldsEveryIdOnceAtItsPosition)
{
    const auto &all = SoundProfile::all();
    ASSERT_EQ(all.size(), std::size_t(SoundProfile::kCount));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, SoundProfile::allIDs()[i]);
        EXPECT_EQ(&SoundProfile::profile(all[i].id), &all[i]);
    }
    EXPECT_EQ(SoundProfile::idText(all.front().id), QStringLiteral("crisp"));
    EXPECT_EQ(SoundProfile::idText(all.back().id), QStringLiteral("ghost"));
    EXPECT_EQ(&SoundProfile::all(), &all); // built once
}

// Ids parse case-sensitively, and the display name can differ from the id: retro shows as "Beige"
// and soft as "Hush".
TEST(SoundProfile, IdsAreStableCaseSensitiveTexts)
{
    EXPECT_EQ(SoundProfile::idFromText(u"nibbo"), ID::Nibbo);
    EXPECT_EQ(SoundProfile::idFromText(u"Nibbo"), std::nullopt);
    EXPECT_EQ(SoundProfile::idText(ID::Retro), QStringLiteral("retro"));
    EXPECT_EQ(SoundProfile::profile(ID::Retro).name, QStringLiteral("Beige"));
    EXPECT_EQ(SoundProfile::idText(ID::Soft), QStringLiteral("soft"));
    EXPECT_EQ(SoundProfile::profile(ID::Soft).name, QStringLiteral("Hush"));
    EXPECT_EQ(SoundProfile::profile(ID::Nibbo).family, SoundProfile::Family::Toybox);
}

// Every family's stored text round-trips through familyFromText. The titles are capitalised, so a
// title like "Arena" is not accepted as stored text.
TEST(SoundProfile, FamiliesHaveStoredTextsAndTitles)
{
    QStringList titles;
    for (const auto f : SoundProfile::allFamilies()) {
        EXPECT_EQ(SoundProfile::familyFromText(SoundProfile::familyText(f)), f);
        titles << SoundProfile::familyTitle(f);
    }
    EXPECT_EQ(titles.join(u','), QStringLiteral("Arena,Desk,Studio,Toybox,Tingle,Fidget,Analog,Spooky"));
    EXPECT_EQ(SoundProfile::familyFromText(u"Arena"), std::nullopt);
}

// One line per profile, holding its id, name, family text, swatch and blurb joined by '|', pins
// every identity text in a single digest.
TEST(SoundProfile, IdentityTextsMatchTheCatalogue)
{
    QString text;
    for (const SoundProfile &p : SoundProfile::all())
        text += QStringList {SoundProfile::idText(p.id), p.name, SoundProfile::familyText(p.family), p.swatch,
                             p.blurb}
                    .join(u'|')
            + u'\n';
    // The trace prints the whole text, so a failing hash still shows what the catalogue currently
    // holds.
    SCOPED_TRACE(text.toStdString());
    // SHA-256 of the 37 lines "id|name|family|swatch|blurb", UTF-8, each ending in a line feed.
    EXPECT_EQ(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex(),
              QByteArray("8a1149dec02af142298c25297aecf51ed151014cd57d8ddfeb01272e6421264e"));
    // Two blurbs are also spelled out, so that a typographic-quote error shows up as readable text
    // and not only as a different digest.
    EXPECT_EQ(SoundProfile::profile(ID::Nibbo).blurb,
              QStringLiteral("A big squishy button, nibboed. Our mascot\u2019s own sound."));
    EXPECT_EQ(SoundProfile::profile(ID::Ghost).blurb,
              QStringLiteral("A friendly ghost\u2019s soft \u201cwoo\u201d, and a lower \u201coo\u201d on release."));
}

// SoundText::row renders a profile's layers as the notes' columns, separated by " | ", with an em
// dash for an empty layer. Six rows, covering pings, rattles and hits, are compared word for word,
// each together with its tick.
TEST(SoundProfile, WholeRowsMatchTheDesignersNotes)
{
    const struct {
        ID id;
        const char16_t *row;
        const char16_t *tick;
    } cases[] = {
        {ID::Thock,
         u"BP 900 q1.2 d0.02 | sine 240 d0.035 g0.72 ×0.9 | 480 q4 d0.03 ×0.6 | — | +0.003 LP 1800 q0 d0.005 ×0.3 | "
         u"0.55 | 0.45 / 1.45 / 1.25",
         u"BP 1000 q1.5 d0.008 ×0.18; ping 280 d0.014 g0.8 ×0.6"},
        {ID::Pebble,
         u"BP 3200 q1.3 d0.006 | — | — | 2650 d0.02 g1 ×0.55; 4410 d0.014 g1 ×0.4; 6900 d0.008 g1 ×0.25; "
         u"2700 +0.009 d0.014 g1 ×0.3 | +0.009 BP 3600 q1.5 d0.005 ×0.5; +0.015 BP 3900 q1.5 d0.004 ×0.2 | 0.58 | "
         u"0.5 / 1.3 / 1.2",
         u"HP 3000 q0 d0.003 ×0.107; ping 3800 d0.01 g1 ×0.8"},
        {ID::Kalimba,
         u"BP 2200 q0.8 d0.005 ×0.3 | — | 300 q3 d0.03 ×0.3 | ping 880 d0.13 g1; 5518 d0.018 g1 ×0.22; "
         u"1762 d0.05 g1 ×0.06 | — | 0.33 | 0.4 / 1.3 / 1.5",
         u"BP 2200 q0.8 d0.003 ×0.043; ping 1760 d0.03 g1 ×1.6"},
        {ID::Cassette,
         u"BP 1300 q1.8 d0.014 | tri 150 d0.05 g0.8 ×0.18 | — | 260 +0.024 d0.03 g0.85 ×0.25 | rattle 2× gap 0.009, "
         u"1700 q4 d0.008 ×0.35 damp 0.6; +0.024 BP 2400 q2.5 d0.012 ×0.7; +0.034 BP 3400 q3 d0.006 ×0.35 | 2.6 | "
         u"0.5 / 1.3 / 1.2",
         u"BP 1500 q2 d0.008 ×0.4; ping 200 d0.015 g0.8 ×0.6"},
        {ID::Floppy,
         u"BP 1600 q3 d0.006 | sine 110 d0.05 g1 ×0.15 | — | — | rattle 5× gap 0.0075, 1900 q5 d0.006 ×0.9 damp 0.85; "
         u"+0.045 BP 2800 q2 d0.008 ×0.6 | 3.2 | 0.5 / 1.3 / 1.2",
         u"BP 1900 q5 d0.004 ×0.95; rattle 1× gap 0.004, 1900 q5 d0.004 ×0.7 damp 1"},
        {ID::Typebar,
         u"BP 1900 q2 d0.006 ×0.35 | — | — | 170 +0.018 d0.035 g0.8 ×0.5; 3150 +0.018 d0.035 g1 ×0.12; "
         u"4870 +0.018 d0.022 g1 ×0.08 | +0.018 BP 3000 q0.9 d0.014; +0.018 LP 900 q0 d0.02 ×0.5; "
         u"+0.034 BP 2300 q3 d0.005 ×0.25 | 0.95 | 0.45 / 1.1 / 1.2",
         u"BP 2800 q1 d0.005 ×0.3; hit +0.004 LP 900 q0 d0.006 ×0.6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(SoundProfile::idText(c.id).toStdString());
        const SoundProfile &p = SoundProfile::profile(c.id);
        EXPECT_EQ(SoundText::row(p).toStdString(), QString::fromUtf16(c.row).toStdString());
        EXPECT_EQ(SoundText::tick(p.tick).toStdString(), QString::fromUtf16(c.tick).toStdString());
    }
}

// How many numbers a column of the notes holds over all 37 rows, and their sum.
struct ColumnSum {
    const char *column;
    // Renders one column of a profile in the notes' text form; its numbers are the ones counted.
    std::function<QString(const SoundProfile &)> text;
    int count;
    double sum;
};

TEST(SoundProfile, EveryColumnSumsLikeTheDesignersNotes)
{
    // The expected count and sum of every number in each column across all 37 profiles. A mistyped
    // digit changes the sum, and a dropped or extra number changes the count.
    const ColumnSum columns[] = {
        {"snap", SoundText::snap, 126, 87174.567},
        {"body", SoundText::body, 91, 18174.84},
        {"air", SoundText::air, 56, 41521.069},
        {"ping and partials", SoundText::pings, 189, 126802.793},
        {"rattle and hits", SoundText::rattleHits, 124, 67866.7975},
        {"gain", [](const SoundProfile &p) { return SoundText::number(p.gain); }, 37, 31.09},
        {"release", SoundText::release, 111, 109.23},
        {"tick", [](const SoundProfile &p) { return SoundText::tick(p.tick); }, 255, 144660.3025},
    };
    // Only unsigned integers and decimals match, so a sign or a × is not part of a number.
    // "+0.003" counts as 0.003, "×0.6" as 0.6, and the 2 in "rattle 2×" counts as 2.
    const QRegularExpression numberPattern(QStringLiteral("\\d+(?:\\.\\d+)?"));
    for (const ColumnSum &c : columns) {
        SCOPED_TRACE(c.column);
        int count = 0;
        double sum = 0;
        for (const SoundProfile &p : SoundProfile::all()) {
            for (const auto &match : numberPattern.globalMatch(c.text(p))) {
                ++count;
                sum += match.captured().toDouble();
            }
        }
        EXPECT_EQ(count, c.count);
        // The 1e-6 tolerance absorbs the rounding from adding up many decimal parses in double
        // precision.
        EXPECT_NEAR(sum, c.sum, 1e-6);
    }
}

// Counts how many profiles have an air, ping or rattle layer (14, 14 and 4), plus the largest
// number of partials (4) and hits (3) in any one profile.
TEST(SoundProfile, LayersAppearAsOftenAsDesigned)
{
    int air = 0, ping = 0, rattle = 0;
    std::size_t partials = 0, hits = 0;
    for (const SoundProfile &p : SoundProfile::all()) {
        air += p.air.has_value();
        ping += p.ping.has_value();
        rattle += p.rattle.has_value();
        partials = std::max(partials, p.partials.size());
        hits = std::max(hits, p.hits.size());
        // A profile with no body must leave the other body fields at neutral values: triangle
        // wave, zero decay, and 0.6 for both level and glide.
        if (p.body == 0) { // unused body fields keep their neutral values
            EXPECT_EQ(p.bodyWave, SoundProfile::Wave::Triangle);
            EXPECT_EQ(p.bodyDecay, 0);
            EXPECT_EQ(p.bodyLevel, 0.6);
            EXPECT_EQ(p.bodyGlide, 0.6);
        }
    }
    EXPECT_EQ(air, 14);
    EXPECT_EQ(ping, 14);
    EXPECT_EQ(rattle, 4);
    EXPECT_EQ(partials, 4u);
    EXPECT_EQ(hits, 3u);
}

// swatchRGB reads the hex after '#' into components from 0 to 1, for example 0x5A = 90 → 90/255. A
// lone '#', an empty string, non-hex text or more than 32 bits give black. "#00FF0000" fits in 32
// bits and reads as red, so the value is taken as a number and not by its digit count.
TEST(SoundProfile, SwatchReadsAsColour)
{
    using RGB = SoundProfile::RGB;
    const struct {
        const char16_t *swatch;
        RGB rgb;
    } cases[] = {
        {u"#FF5A36", {1, 90.0 / 255, 54.0 / 255}},
        {u"#2f6bff", {47.0 / 255, 107.0 / 255, 1}},
        {u"#", {0, 0, 0}},
        {u"", {0, 0, 0}},
        {u"#GG0000", {0, 0, 0}},
        {u"#1FFFFFFFF", {0, 0, 0}}, // more than 32 bits
        {u"#00FF0000", {1, 0, 0}},  // leading zeros still fit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.swatch).toStdString());
        // A default-constructed profile with only the swatch set isolates the colour parsing from
        // the catalogue.
        SoundProfile p;
        p.swatch = QString::fromUtf16(c.swatch);
        EXPECT_EQ(p.swatchRGB(), c.rgb);
    }
    EXPECT_EQ(SoundProfile::profile(ID::Crisp).swatchRGB(), (RGB {1, 90.0 / 255, 54.0 / 255}));
}

TEST(SoundProfile, StandardTickIsAPlainHighpassTick)
{
    // The fallback tick is a single high-pass layer with no ping, partial or hit.
    EXPECT_EQ(SoundText::tick(SoundProfile::Tick::standard()), QStringLiteral("HP 2800 q1 d0.008 ×0.18"));
}

// The scroll sounds and moment sounds: the chips' order, ids, names and blurbs, and the tick of every scroll
// style and moment written out as sound designers note them, so a mistyped number shows.
#include "SoundText.h"

#include "model/Moment.h"
#include "model/ScrollSound.h"

#include <QHash>

#include <gtest/gtest.h>

TEST(ScrollSound, ChipsListMatchThenEveryStyle)
{
    // The chips in their expected display order. Blurbs are UTF-16 literals so that the
    // typographic apostrophe in the first one is compared exactly.
    const struct {
        const char *id;
        const char *name;
        const char16_t *blurb;
    } expected[] = {
        {"match", "Match click", u"Each click sound\u2019s own scroll tick."},
        {"fine", "Fine tick", u"A tiny, precise tick."},
        {"ratchet", "Ratchet", u"A metal pawl clicking over teeth."},
        {"detent", "Wheel detent", u"The rubbery notch of a scroll wheel."},
        {"soft", "Soft tap", u"Muffled and round. Easy on the ears."},
        {"bubble", "Bubble", u"A tiny rising bloop per notch."},
        {"zipper", "Zipper", u"A short run of teeth, like a zip."},
        {"rotary", "Rotary", u"An old phone dial, with a metal ring."},
        {"silent", "Silent", u"Clicks only. Scrolling makes no sound."},
    };
    const auto &all = ScrollSound::all();
    // ASSERT rather than EXPECT, because the loop below indexes expected[] by all's positions and
    // must not run past its end.
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(all[i].id(), QLatin1StringView(expected[i].id));
        EXPECT_EQ(all[i].name(), QLatin1StringView(expected[i].name));
        // Both sides are turned into std::string so that gtest can print them as text when they
        // differ.
        EXPECT_EQ(all[i].blurb().toStdString(), QString::fromUtf16(expected[i].blurb).toStdString());
        // fromId must turn every chip's id back into that same chip, since the id is what gets
        // stored.
        EXPECT_EQ(ScrollSound::fromId(all[i].id()), all[i]);
    }
    // Match leads the list, and match() must be a chip of its own, different from every style
    // chip; Fine is checked as one example.
    EXPECT_TRUE(all.front().isMatch());
    EXPECT_NE(ScrollSound::match(), ScrollSound::style(ScrollStyle::Fine));
}

TEST(ScrollSound, StyleTicksAreTheDesignedOnes)
{
    // Each style's tick is written out in the notes' text form. SoundText::tick renders the stored
    // record into the same form, so one wrong field makes the strings differ.
    const std::pair<ScrollStyle, const char16_t *> cases[] = {
        {ScrollStyle::Fine, u"HP 4500 q0 d0.003 ×0.21"},
        {ScrollStyle::Ratchet,
         u"BP 3200 q2.5 d0.004 ×0.4; ping 6100 d0.008 g1 ×0.08; hit +0.005 BP 4100 q3 d0.003 ×0.6"},
        {ScrollStyle::Detent,
         u"BP 2400 q2 d0.006 ×0.34; ping 1100 d0.008 g0.8 ×0.3; hit +0.0025 BP 1400 q2 d0.004 ×0.6"},
        {ScrollStyle::Soft, u"LP 600 q0 d0.012 ×0.6"},
        {ScrollStyle::Bubble, u"LP 2000 q0 d0.002 ×0.04; ping 750 d0.025 g2 ×2"},
        {ScrollStyle::Zipper, u"HP 3500 q0 d0.002 ×0.17; rattle 4× gap 0.0028, 4200 q2 d0.0025 ×1 damp 0.8"},
        {ScrollStyle::Rotary, u"BP 2600 q3 d0.004 ×0.18; ping 2640 d0.03 g1 ×0.3; partial 3950 d0.02 g1 ×0.15"},
    };
    for (const auto &[style, text] : cases) {
        SCOPED_TRACE(caseName(kScrollStyleNames, style).toStdString());
        // ASSERT, so that the dereference below runs only when the style has a tick; Silent has
        // none and is checked separately at the end.
        ASSERT_TRUE(scrollStyleInfo(style).tick.has_value());
        EXPECT_EQ(SoundText::tick(*scrollStyleInfo(style).tick).toStdString(), QString::fromUtf16(text).toStdString());
    }
    EXPECT_FALSE(scrollStyleInfo(ScrollStyle::Silent).tick.has_value());
}

TEST(Moment, TicksAreTheDesignedNotes)
{
    EXPECT_EQ(SoundText::tick(momentTick(Moment::Double)),
              QStringLiteral("HP 5000 q0 d0.002 ×0.037; ping 2093 d0.05 g1 ×2; partial 3136 +0.03 d0.06 g1 ×1.6"));
    // Kept as a reference so that the ping fields can be read directly below.
    const SoundProfile::Tick &hold = momentTick(Moment::Hold);
    EXPECT_EQ(SoundText::tick(hold),
              QStringLiteral("LP 800 q0 d0.004 ×0.049; ping 523 d0.13 g1.5 ×1.6; partial 1046 d0.06 g1.5 ×0.3"));
    // The ping's frequency times its glide factor, 523 × 1.5 = 784.5, ties the g1.5 in the text to
    // the stored fields.
    EXPECT_DOUBLE_EQ(hold.ping->freq * hold.ping->glide, 784.5);
    // caseFromName is case-sensitive: "hold" maps to Hold, while the capitalised "Double" matches
    // no moment.
    EXPECT_EQ(caseFromName(kMomentNames, u"hold"), Moment::Hold);
    EXPECT_EQ(caseFromName(kMomentNames, u"Double"), std::nullopt);
}

TEST(ScrollSound, KeysAHashByItsIdentity)
{
    // Using ScrollSound as a QHash key needs hashing and equality that follow the chip's identity.
    QHash<ScrollSound, int> chips;
    for (const ScrollSound &s : ScrollSound::all())
        chips.insert(s, int(chips.size()));
    // Nine entries means no two chips compare equal. Match lands at 0 and Silent at 8, the same
    // positions they hold in all().
    EXPECT_EQ(chips.size(), 9);
    EXPECT_EQ(chips.value(ScrollSound::match(), -1), 0);
    EXPECT_EQ(chips.value(ScrollSound::style(ScrollStyle::Silent), -1), 8);
}

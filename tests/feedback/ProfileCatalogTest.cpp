// The families of the sound pickers: order, titles, taglines and sizes, that together they list the whole
// catalogue once in its order, the lookup of a sound's family, and the custom sound's swatch.
#include "feedback/ProfileCatalog.h"

#include <gtest/gtest.h>

using ID = SoundProfile::ID;

// The table follows families() in order. Its sizes sum to 4+4+5+6+5+4+5+4 = 37, and the next test
// ties that count to allIDs.
TEST(ProfileCatalog, FamiliesInOrderWithTheirSizes)
{
    const struct {
        const char *id;
        const char *title;
        // The tagline is UTF-16 so that the curly apostrophe in Fidget's tagline compares exactly.
        const char16_t *tagline;
        std::size_t size;
    } expected[] = {
        {"arena", "Arena", u"Fast, bright and tight.", 4},
        {"desk", "Desk", u"Office plastic, old and new.", 4},
        {"studio", "Studio", u"Quiet enough to leave on while you record.", 5},
        {"toybox", "Toybox", u"Not strictly serious.", 6},
        {"tingle", "Tingle", u"Close, crisp and satisfying. Best in headphones.", 5},
        {"fidget", "Fidget", u"Little things you can\u2019t stop clicking.", 4},
        {"analog", "Analog", u"Switches, shutters and keys from the gadget drawer.", 5},
        {"spooky", "Spooky", u"Halloween, minus the jump scares.", 4},
    };
    const auto &families = ProfileCatalog::families();
    ASSERT_EQ(families.size(), std::size(expected));
    for (std::size_t i = 0; i < families.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(families[i].id, QLatin1StringView(expected[i].id));
        EXPECT_EQ(families[i].title, QLatin1StringView(expected[i].title));
        // The two are compared through std::string so that a mismatch is printed as text.
        EXPECT_EQ(families[i].tagline.toStdString(), QString::fromUtf16(expected[i].tagline).toStdString());
        EXPECT_EQ(families[i].profiles.size(), expected[i].size);
    }
}

TEST(ProfileCatalog, FamiliesTogetherListTheCatalogueInOrder)
{
    std::vector<ID> all;
    for (const auto &family : ProfileCatalog::families()) {
        for (const ID id : family.profiles) {
            all.push_back(id);
            // Each listed profile's own family, turned into text, must equal the id of the family
            // that lists it. A sound filed under the wrong family fails here.
            EXPECT_EQ(SoundProfile::familyText(SoundProfile::profile(id).family), family.id);
        }
    }
    // The concatenation must equal allIDs element by element, so no sound is missing, repeated or
    // out of order.
    EXPECT_TRUE(std::equal(all.begin(), all.end(), SoundProfile::allIDs().begin(), SoundProfile::allIDs().end()));
}

TEST(ProfileCatalog, FindsTheFamilyOfASound)
{
    ASSERT_NE(ProfileCatalog::familyOf(ID::Nibbo), nullptr);
    EXPECT_EQ(ProfileCatalog::familyOf(ID::Nibbo)->id, QStringLiteral("toybox"));
    EXPECT_EQ(ProfileCatalog::familyOf(ID::Ghost)->id, QStringLiteral("spooky"));
    // familyOf returns a pointer into families() itself, and Crisp belongs to the first family.
    EXPECT_EQ(ProfileCatalog::familyOf(ID::Crisp), &ProfileCatalog::families().front());
    // An id with no family gives nullptr rather than a fallback family.
    EXPECT_EQ(ProfileCatalog::familyOf(ID(200)), nullptr);
}

TEST(ProfileCatalog, CustomSwatchIsOneBlue)
{
    const SoundProfile::RGB &swatch = ProfileCatalog::customSwatch();
    // Every call returns the same object, not a fresh copy.
    EXPECT_EQ(&swatch, &ProfileCatalog::customSwatch());
    EXPECT_DOUBLE_EQ(swatch.red, 0.1843137254901961);
    EXPECT_DOUBLE_EQ(swatch.green, 0.4196078431372549);
    EXPECT_EQ(swatch.blue, 1);
}

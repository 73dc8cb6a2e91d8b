// Where the pet's windows go on a 1440 x 900 screen without panels, for each body size and for stored
// centres inside, near the edges, far outside and on a screen that is gone; and the fallback with no screen.
#include "pet/NibboGeometry.h"
#include "pet/PetPlacement.h"
#include "pet/PetSettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const std::vector<PetPlacement::Screen> kScreen {{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900)}};

struct Placed
{
    QPointF pet, effects;
};

Placed place(std::optional<QPointF> stored, double size, const std::vector<PetPlacement::Screen> &screens)
{
    const QRectF available = screens.empty() ? PetPlacement::fallbackFrame() : screens.front().available;
    const QPointF center
        = stored ? PetPlacement::clampedCenter(*stored, screens, size) : PetPlacement::defaultCenter(available, size);
    const NibboGeometry geo = NibboGeometry::tile(size);
    const QPointF tileCentre(geo.origin.x() + size / 2, geo.origin.y() + size / 2);
    const QPointF pet = PetPlacement::windowOrigin(center, tileCentre);
    const double inset = NibboGeometry::padFor(size) - (NibboGeometry::effects(size).stage.width() - size) / 2;
    return {pet, PetPlacement::effectsOrigin(pet, QPointF(inset, inset))};
}

} // namespace

TEST(PetPlacement, PutsBothWindowsWhereTheTileCentreBelongs)
{
    struct Case
    {
        const char *stored;
        double size;
        QPointF pet, effects;
    };
    const Case cases[] = {
        {nullptr, 72, {1320, 784}, {1289, 753}},
        {nullptr, 84, {1307, 771}, {1270, 734}},
        {nullptr, 96, {1293, 758}, {1251, 716}},
        {"500,400", 72, {452, 356}, {421, 325}},
        {"5,5", 72, {-12, -8}, {-43, -39}},
        {"5000,5000", 72, {1356, 820}, {1325, 789}},
        {"1e300,5", 72, {1356, -8}, {1325, -39}},
        {"100,,200", 72, {52, 156}, {21, 125}},
        {"100,abc,200", 72, {52, 156}, {21, 125}},
        {"nan,0", 72, {1320, 784}, {1289, 753}},
        {"inf,5", 72, {1320, 784}, {1289, 753}},
        {" 100,200", 72, {1320, 784}, {1289, 753}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : "none") << " " << c.size);
        const std::optional<QPointF> stored
            = c.stored ? PetSettings::centerFromText(QString::fromLatin1(c.stored)) : std::nullopt;
        const Placed placed = place(stored, c.size, kScreen);
        EXPECT_EQ(placed.pet, c.pet);
        EXPECT_EQ(placed.effects, c.effects);
    }
}

TEST(PetPlacement, FallsBackToTheFirstScreenOrAFrameOfItsOwn)
{
    // A second screen to the right holds the centre; once it is gone the first screen takes it.
    const std::vector<PetPlacement::Screen> two {
        kScreen.front(), {QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080)}};
    EXPECT_EQ(PetPlacement::clampedCenter({2000, 500}, two, 72), QPointF(2000, 500));
    EXPECT_EQ(PetPlacement::clampedCenter({2000, 500}, kScreen, 72), QPointF(1404, 500));
    // With panels the visible frame counts: (0, 25, 1440, 875) puts a small pet's corner at (1368, 828).
    EXPECT_EQ(PetPlacement::defaultCenter(QRectF(0, 25, 1440, 875), 72), QPointF(1368, 828));
    // No screen at all: the fallback frame, clamped as any other.
    EXPECT_EQ(PetPlacement::clampedCenter({-50, 5000}, {}, 96), QPointF(48, 852));
    EXPECT_EQ(PetPlacement::clampedCenter({qQNaN(), 100}, kScreen, 72), QPointF(36, 100));
}

// The two surfaces at the three body sizes, the effects offset and the design transform's orientation
// (y up on the surface, so the tile sits higher than its middle by the room left for its shadow).
#include "base/Scheduler.h"
#include "pet/NibboGeometry.h"
#include "pet/NibboRig.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase
{
    double size, pad, stage;
    QPointF origin;
    double f;
    QPointF fxOrigin;
    QPointF fxOffset;
};

constexpr SizeCase kSizes[] = {
    {72, 12, 96, {12, 8.4}, 158, {43, 39.4}, {-31, -31}},
    {84, 13, 110, {13, 9.1}, 185, {50.5, 46.6}, {-37.5, -37.5}},
    {96, 15, 126, {15, 10.5}, 211, {57.5, 53}, {-42.5, -42.5}},
};

void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

} // namespace

TEST(NibboGeometry, SurfacesAtTheThreeSizes)
{
    for (const SizeCase &c : kSizes) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(NibboGeometry::padFor(c.size), c.pad);
        const NibboGeometry tile = NibboGeometry::tile(c.size);
        EXPECT_EQ(tile.stage, QSizeF(c.stage, c.stage));
        expectNear(tile.origin, c.origin);
        const NibboGeometry fx = NibboGeometry::effects(c.size);
        EXPECT_EQ(fx.stage, QSizeF(c.f, c.f));
        expectNear(fx.origin, c.fxOrigin);

        VirtualScheduler scheduler;
        const NibboRig rig(c.size, NibboSkin::Normal, 1, scheduler);
        expectNear(rig.fxOffset(), c.fxOffset);
        // The tile's centre on the y-up surface: pad from the left, 1.3 pad plus half the tile from the bottom.
        expectNear(tile.map({512, 512}), {c.pad + c.size / 2, 1.3 * c.pad + c.size / 2});
        // The two design spaces meet on screen (y down) when the effects window sits at the offset.
        for (const QPointF design : {QPointF(300, 700), QPointF(100, 100), QPointF(924, 924)}) {
            const QPointF onTile(tile.map(design).x(), tile.stage.height() - tile.map(design).y());
            const QPointF onFx(fx.map(design).x(), fx.stage.height() - fx.map(design).y());
            expectNear(onFx + rig.fxOffset(), onTile);
        }
    }
}

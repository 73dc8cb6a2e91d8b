// Ripples drawn offscreen at fixed moments, one case per style: the button's colour where the ring (or
// dot, or glow) must be and nothing where it must not, so a fault in the layer tree, the animations or the
// painting shows as wrong pixels.
#include "RippleStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Style = Settings::RippleStyle;

constexpr double kDiameter = 100;
constexpr QPointF kCentre {200, 200};

enum class Expect { Nothing, Colour, Light };

struct Probe
{
    double radius; // from the centre along +x, in pixels
    Expect expect;
};

struct Case
{
    const char *name;
    Style style;
    bool releaseAtOnce;
    double at; // seconds after the press
    std::vector<Probe> probes;
};

// The pixel whose left edge lies `radius` right of the centre (a pixel fully inside a line centred there).
QRgb pixelAt(const QImage &image, double radius)
{
    return image.pixel(int(std::floor(kCentre.x() + radius)), int(kCentre.y()));
}

// Within `tolerance` of the colour once the pixel's own transparency is taken out.
bool near(QRgb pixel, QColor colour, int tolerance)
{
    const QRgb straight = qUnpremultiply(pixel);
    return qAlpha(pixel) >= 40 && std::abs(qRed(straight) - colour.red()) <= tolerance
        && std::abs(qGreen(straight) - colour.green()) <= tolerance
        && std::abs(qBlue(straight) - colour.blue()) <= tolerance;
}

QColor lightened(QColor c)
{
    const auto up = [](int v) { return int(std::lround(v + (255 - v) * 0.18)); };
    return QColor(up(c.red()), up(c.green()), up(c.blue()));
}

} // namespace

TEST(RipplePixels, EachStyleDrawsItsColourWhereItShould)
{
    // Diameter 100 at bold thickness: base line 1.6. Ring lines: 2.0 wide (ring, double ring) centred
    // at 49, 1.6 wide at 49.2 (glow); the inner ring 1.6 wide at 31; the dot 45 across, scaled 0.92.
    const std::vector<Case> cases = {
        {"ring after its release", Style::Ring, true, 0.30,
            {{0, Expect::Nothing}, {20, Expect::Nothing}, {30, Expect::Nothing}, {48.2, Expect::Colour},
                {60, Expect::Nothing}}},
        // Half way through the press the ring is 97 % grown: its line spans 46.9 to 49.0.
        {"ring while held", Style::Ring, false, 0.23,
            {{0, Expect::Light}, {30, Expect::Nothing}, {47, Expect::Colour}, {60, Expect::Nothing}}},
        {"double ring", Style::DoubleRing, true, 0.30,
            {{0, Expect::Nothing}, {20, Expect::Nothing}, {30.2, Expect::Colour}, {40, Expect::Nothing},
                {48.2, Expect::Colour}, {60, Expect::Nothing}}},
        {"glow", Style::Glow, true, 0.30, {{0, Expect::Colour}, {48.4, Expect::Colour}, {60, Expect::Nothing}}},
        {"dot while held", Style::Dot, false, 0.10,
            {{0, Expect::Light}, {15, Expect::Light}, {30, Expect::Nothing}, {48.2, Expect::Nothing}}},
        {"dot after its release", Style::Dot, true, 0.35, {{0, Expect::Nothing}, {15, Expect::Nothing}}},
    };
    const QColor colour(RippleRenderer::kLeftColor);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RippleStage stage;
        stage.renderer.setStyle(c.style);
        stage.renderer.setDiameter(kDiameter);
        stage.renderer.setThickness(1.6);
        stage.renderer.setEcho(false);
        const double pressed = stage.now();
        stage.renderer.press(Button::Left, kCentre, stage.layer());
        if (c.releaseAtOnce)
            stage.renderer.release(Button::Left, kCentre, stage.layer());
        stage.scheduler.advance(c.at);
        const QImage image = stage.render(pressed + c.at);
        for (const Probe &p : c.probes) {
            SCOPED_TRACE(p.radius);
            const QRgb pixel = pixelAt(image, p.radius);
            switch (p.expect) {
            case Expect::Nothing:
                EXPECT_EQ(qAlpha(pixel), 0) << std::hex << pixel;
                break;
            case Expect::Colour:
                EXPECT_TRUE(near(pixel, colour, 40)) << std::hex << pixel;
                break;
            case Expect::Light:
                EXPECT_TRUE(near(pixel, lightened(colour), 12)) << std::hex << pixel;
                break;
            }
        }
    }
}

TEST(RipplePixels, EchoRingAppearsAroundTheReleasePoint)
{
    RippleStage stage;
    stage.renderer.setDiameter(kDiameter);
    stage.renderer.setColor(Button::Right, Qt::red);
    const double pressed = stage.now();
    stage.renderer.press(Button::Right, kCentre, stage.layer());
    stage.scheduler.advance(0.5);
    stage.renderer.release(Button::Right, kCentre + QPointF(60, 0), stage.layer());
    // Just after the release: a red ring between 0.45 and 0.8 of the diameter around the release point.
    const QImage image = stage.render(pressed + 0.51);
    bool found = false;
    for (double r = 22; r <= 40 && !found; r += 0.5)
        found = near(image.pixel(int(kCentre.x() + 60 + r), int(kCentre.y())), Qt::red, 60);
    EXPECT_TRUE(found);
    EXPECT_EQ(qAlpha(image.pixel(int(kCentre.x() + 60), int(kCentre.y()))), 0);
}

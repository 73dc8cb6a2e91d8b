// The layer tree and its host: presentation values under several animations, transforms about the
// anchor point, painting of shapes, gradients, group opacity and rasterized pictures, the frame timer that runs
// only while something moves and only as fast as the running animations ask (a slower host taking only its
// own frames), completions (once, also on removal, free to change the tree), repaint areas limited to what
// moved however deep in the tree, a retained frame that hands over only changed pixels, and layers or hosts
// going away first.
#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/GradientLayer.h"
#include "motion/LayerHost.h"
#include "motion/LayerWidget.h"
#include "motion/OverlayWindow.h"
#include "motion/ShapeLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// A host in virtual time, painted into an image by hand.
struct Stage
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator {scheduler.clock(), timer};
    LayerHost host {animator};
    std::vector<QRegion> repaints;

    Stage()
    {
        host.setSize({400, 300});
        host.onRepaint = [this](const QRegion &region) { repaints.push_back(region); };
        timer.step(); // the first frame paints the new size
        repaints.clear();
    }

    // Moves the clock and delivers a frame (if the timer runs).
    void step(double seconds)
    {
        scheduler.advance(seconds);
        timer.step();
    }

    QImage render()
    {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        host.paint(painter, QRegion(0, 0, 400, 300));
        return image;
    }
};

std::unique_ptr<ShapeLayer> square(QColor color, QRectF rect)
{
    auto layer = std::make_unique<ShapeLayer>();
    QPainterPath path;
    path.addRect(rect);
    layer->setPath(path);
    layer->setFillColor(color);
    return layer;
}

// The largest difference of any channel of any pixel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (const int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((pa[x] >> shift) & 0xff) - int((pb[x] >> shift) & 0xff)));
    }
    return worst;
}

// Counts a widget's paints and the area they covered.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

} // namespace

TEST(Layer, LastAddedAnimationWinsAndAKeyReplacesItsAnimation)
{
    Stage stage;
    Layer layer;
    stage.host.root().addSublayer(&layer);
    layer.setOpacity(0.3);
    layer.addAnimation(QStringLiteral("a"), BasicAnimation(LayerProperty::Opacity, 0.0, 1.0, 1));
    const double t0 = stage.scheduler.now();
    EXPECT_NEAR(layer.presentation(t0 + 0.5).opacity, 0.5, 1e-9);

    layer.addAnimation(QStringLiteral("b"), BasicAnimation(LayerProperty::Opacity, 0.8, 0.8, 2));
    EXPECT_NEAR(layer.presentation(t0 + 0.5).opacity, 0.8, 1e-9);
    EXPECT_NEAR(layer.presentation(t0 + 1.5).opacity, 0.8, 1e-9);
    EXPECT_NEAR(layer.presentation(t0 + 2.5).opacity, 0.3, 1e-9); // the model value when nothing applies

    layer.addAnimation(QStringLiteral("a"), BasicAnimation(LayerProperty::Opacity, 0.1, 0.1, 1));
    EXPECT_EQ(layer.animationKeys(), (QStringList {QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_NEAR(layer.presentation(t0 + 0.5).opacity, 0.1, 1e-9);

    // A part of the transform animates alone; the rest stays as set.
    layer.setTransform({2, 3, 0, 5, 0});
    layer.addAnimation(QStringLiteral("s"), BasicAnimation(LayerProperty::ScaleX, 1.0, 1.0, 1));
    const LayerTransform shown = layer.presentation(t0 + 0.5).transform;
    EXPECT_DOUBLE_EQ(shown.scaleX, 1);
    EXPECT_DOUBLE_EQ(shown.scaleY, 3);
    EXPECT_DOUBLE_EQ(shown.translateX, 5);
}

TEST(Layer, TransformsApplyAboutTheAnchorPoint)
{
    Layer layer;
    layer.setBounds(QRectF(0, 0, 20, 10));
    layer.setContents(QImage(2, 2, QImage::Format_ARGB32_Premultiplied));
    layer.setPosition({100, 100});
    EXPECT_EQ(layer.visualRect(0), QRectF(90, 95, 20, 10));
    layer.setScale(2);
    EXPECT_EQ(layer.visualRect(0), QRectF(80, 90, 40, 20));
    layer.setAnchorPoint({0, 0});
    EXPECT_EQ(layer.visualRect(0), QRectF(100, 100, 40, 20));
    layer.setTransform({1, 1, M_PI / 2, 0, 0}); // a quarter turn clockwise about the top left
    const QRectF turned = layer.visualRect(0);
    EXPECT_NEAR(turned.left(), 90, 1e-9);
    EXPECT_NEAR(turned.top(), 100, 1e-9);
    EXPECT_NEAR(turned.width(), 10, 1e-9);
    EXPECT_NEAR(turned.height(), 20, 1e-9);
    layer.setHidden(true);
    EXPECT_TRUE(layer.visualRect(0).isNull());
}

TEST(Layer, PaintsStrokesFillsAndGradients)
{
    Stage stage;
    ShapeLayer ring;
    ring.setPath(ShapeLayer::circle(40));
    ring.setLineWidth(4);
    ring.setStrokeColor(Qt::red);
    ring.setPosition({100, 100});
    GradientLayer glow;
    glow.setType(GradientLayer::Type::Radial);
    glow.setStartPoint({0.5, 0.5});
    glow.setEndPoint({1, 1});
    glow.setColors({Qt::blue, QColor(0, 0, 255, 0)});
    glow.setBounds(QRectF(0, 0, 60, 60));
    glow.setPosition({300, 100});
    stage.host.root().addSublayer(&ring);
    stage.host.root().addSublayer(&glow);

    const QImage image = stage.render();
    EXPECT_EQ(image.pixel(120, 100), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(100, 100)), 0); // a ring, not a disc
    EXPECT_EQ(qAlpha(image.pixel(100, 125)), 0);
    const QRgb centre = image.pixel(300, 100);
    EXPECT_EQ(qBlue(centre), qAlpha(centre)); // blue, nearly opaque at the glow's centre
    EXPECT_GT(qAlpha(centre), 240);
    EXPECT_EQ(qRed(centre) + qGreen(centre), 0);
    EXPECT_LT(qAlpha(image.pixel(327, 100)), 40); // fading out towards its rim
    EXPECT_EQ(qAlpha(image.pixel(300, 140)), 0); // nothing outside its bounds
}

TEST(Layer, GroupOpacityFadesTheWholeRatherThanEachPart)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group);
        Stage stage;
        Layer parent;
        const auto below = square(Qt::red, QRectF(0, 0, 40, 40));
        const auto above = square(Qt::blue, QRectF(20, 0, 40, 40));
        parent.addSublayer(below.get());
        parent.addSublayer(above.get());
        parent.setPosition({100, 100});
        parent.setOpacity(0.5);
        parent.setAllowsGroupOpacity(group);
        stage.host.root().addSublayer(&parent);

        const QRgb overlap = stage.render().pixel(130, 120);
        EXPECT_NEAR(qAlpha(overlap), group ? 128 : 191, 2);
        // With group opacity the red square below does not show through the blue one.
        EXPECT_EQ(qRed(overlap) == 0, group);
    }
}

TEST(Layer, RasterizedLayerShowsWhatItsPartsShow)
{
    // A group of an antialiased disc and a square, off the pixel grid, inside a mirrored parent like the pet's
    // trees; drawn part by part and as one picture. At rest the picture shows the very same pixels; moved by
    // its own animation it stays within a pixel's blur of the parts; a part that changes or animates shows.
    const auto build = [](Stage &stage, Layer &flip, Layer &group, ShapeLayer &disc, bool rasterized) {
        flip.setBounds(QRectF(0, 0, 400, 300));
        flip.setPosition({200, 150});
        flip.setTransform({1, -1, 0, 0, 0});
        disc.setPath(ShapeLayer::circle(30));
        disc.setFillColor(QColor(0, 128, 255, 200));
        disc.setPosition({20.3, 10.6});
        group.addSublayer(&disc);
        group.setPosition({120.4, 140.7});
        group.setRasterized(rasterized);
        flip.addSublayer(&group);
        stage.host.root().addSublayer(&flip);
    };
    Stage parts, picture;
    Layer partsFlip, pictureFlip, partsGroup, pictureGroup;
    ShapeLayer partsDisc, pictureDisc;
    build(parts, partsFlip, partsGroup, partsDisc, false);
    build(picture, pictureFlip, pictureGroup, pictureDisc, true);
    const auto square = [](Layer &group) {
        auto layer = std::make_unique<ShapeLayer>();
        QPainterPath path;
        path.addRect(QRectF(30, -5, 12, 12));
        layer->setPath(path);
        layer->setFillColor(Qt::red);
        group.addSublayer(layer.get());
        return layer;
    };
    const auto partsSquare = square(partsGroup);
    const auto pictureSquare = square(pictureGroup);
    EXPECT_EQ(largestDifference(picture.render(), parts.render()), 0);
    // Once made, the picture knows what it covers: the drawn pixels, which the whole-layer bounds exceed.
    const QRectF covered = pictureGroup.visualRect(picture.scheduler.now());
    EXPECT_LE(covered.width(), 30 + 42 - 5 + 4);
    EXPECT_EQ(partsGroup.visualRect(0).toAlignedRect().adjusted(-2, -2, 2, 2).contains(covered.toAlignedRect()), true);

    // The group breathes: scaled about its place by its own animation.
    for (Stage *stage : {&parts, &picture}) {
        Layer &group = stage == &parts ? partsGroup : pictureGroup;
        BasicAnimation swell(LayerProperty::Transform, LayerTransform(), LayerTransform {1.03, 0.99, 0, 0, 0.4}, 1);
        group.addAnimation(QStringLiteral("swell"), std::move(swell));
        stage->step(0.5);
    }
    EXPECT_LE(largestDifference(picture.render(), parts.render()), 96) << "a resampled picture, not a wrong one";
    EXPECT_GT(largestDifference(picture.render(), parts.render()), 0) << "laid down as a picture";

    // A part that animates is drawn as it is now; so is one changed by hand, once everything rests again.
    for (ShapeLayer *disc : {&partsDisc, &pictureDisc})
        disc->addAnimation(QStringLiteral("fade"), BasicAnimation(LayerProperty::Opacity, 1.0, 0.2, 1));
    parts.step(0.6);
    picture.step(0.6);
    EXPECT_EQ(largestDifference(picture.render(), parts.render()), 0);
    parts.step(1);
    picture.step(1);
    for (ShapeLayer *disc : {&partsDisc, &pictureDisc})
        disc->setFillColor(Qt::green);
    EXPECT_EQ(largestDifference(picture.render(), parts.render()), 0);
    EXPECT_GT(qGreen(picture.render().pixel(QPointF(140.7, 300 - 151.3).toPoint())), 200);
}

TEST(LayerHost, FrameTimerRunsOnlyWhileSomethingMoves)
{
    Stage stage;
    EXPECT_FALSE(stage.timer.isRunning());
    const int starts = stage.timer.startCount();

    const auto layer = square(Qt::red, QRectF(0, 0, 10, 10));
    stage.host.root().addSublayer(layer.get());
    layer->addAnimation(QStringLiteral("fade"), BasicAnimation(LayerProperty::Opacity, 0.0, 1.0, 0.5));
    EXPECT_TRUE(stage.timer.isRunning());
    EXPECT_EQ(stage.timer.startCount(), starts + 1);

    int frames = 0;
    while (stage.timer.isRunning() && frames < 100) {
        stage.step(1.0 / 60);
        ++frames;
    }
    // 0.5 s at 60 frames a second, the last of them showing the end value.
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_FALSE(layer->hasAnimations());
    const std::size_t repaints = stage.repaints.size();
    stage.step(1);
    EXPECT_EQ(stage.repaints.size(), repaints);

    // A change without animation asks for exactly one frame.
    layer->setPosition({50, 50});
    EXPECT_TRUE(stage.timer.isRunning());
    stage.step(1.0 / 60);
    EXPECT_FALSE(stage.timer.isRunning());
    EXPECT_EQ(stage.repaints.size(), repaints + 1);
}

TEST(LayerHost, RunsTheTimerAsFastAsTheRunningAnimationsAsk)
{
    Stage stage;
    LayerHost other(stage.animator);
    other.setSize({100, 100});
    const auto slow = square(Qt::red, QRectF(0, 0, 10, 10));
    const auto slower = square(Qt::blue, QRectF(20, 0, 10, 10));
    stage.host.root().addSublayer(slow.get());
    other.root().addSublayer(slower.get());
    const auto loop = [](double rate) {
        BasicAnimation a(LayerProperty::Opacity, 0.2, 1.0, 1.9);
        a.autoreverses = true;
        a.repeatCount = std::numeric_limits<double>::infinity();
        a.preferredFrameRate = rate;
        return a;
    };
    slow->addAnimation(QStringLiteral("loop"), loop(20));
    slower->addAnimation(QStringLiteral("loop"), loop(12));
    EXPECT_EQ(stage.timer.rate(), 0); // a change shows at once
    stage.step(1.0 / 60);
    EXPECT_EQ(stage.timer.rate(), 20); // the faster of the two hosts' loops

    // A one-shot with no rate of its own brings back the display's rate at once, and only while it runs.
    slower->addAnimation(
        QStringLiteral("once"), BasicAnimation(LayerProperty::Position, QPointF(), QPointF(5, 5), 0.2));
    EXPECT_EQ(stage.timer.rate(), 0);
    stage.step(0.1);
    EXPECT_EQ(stage.timer.rate(), 0);
    stage.step(0.15);
    stage.step(0.05);
    EXPECT_EQ(stage.timer.rate(), 20);

    slow->removeAnimation(QStringLiteral("loop"));
    stage.step(0.05);
    stage.step(0.05);
    EXPECT_EQ(stage.timer.rate(), 12);
    slower->removeAllAnimations();
    stage.step(0.05);
    stage.step(0.05);
    EXPECT_FALSE(stage.timer.isRunning());
}

TEST(Layer, CompletionsRunOnceWhenAnAnimationEndsOrIsRemoved)
{
    Stage stage;
    auto layer = square(Qt::red, QRectF(0, 0, 10, 10));
    stage.host.root().addSublayer(layer.get());
    std::vector<std::pair<QString, bool>> calls;
    const auto tracked = [&calls](const QString &name, double duration) {
        BasicAnimation a(LayerProperty::Opacity, 0.0, 1.0, duration);
        a.onCompletion = [&calls, name](bool finished) { calls.emplace_back(name, finished); };
        return a;
    };

    layer->addAnimation(QStringLiteral("a"), tracked(QStringLiteral("ends"), 0.1));
    layer->addAnimation(QStringLiteral("b"), tracked(QStringLiteral("replaced"), 1));
    layer->addAnimation(QStringLiteral("b"), tracked(QStringLiteral("removed"), 1));
    layer->addAnimation(QStringLiteral("c"), tracked(QStringLiteral("cleared"), 1));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::pair(QStringLiteral("replaced"), false));
    stage.step(0.2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], std::pair(QStringLiteral("ends"), true));
    layer->removeAnimation(QStringLiteral("b"));
    layer->removeAllAnimations();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], std::pair(QStringLiteral("removed"), false));
    EXPECT_EQ(calls[3], std::pair(QStringLiteral("cleared"), false));
    stage.step(2);
    EXPECT_EQ(calls.size(), 4u);

    // A completion may take its own layer away, during a frame or a removal.
    for (const bool early : {false, true}) {
        auto ring = square(Qt::blue, QRectF(0, 0, 10, 10));
        stage.host.root().addSublayer(ring.get());
        BasicAnimation grow(LayerProperty::Scale, 1.0, 2.0, 0.1);
        grow.onCompletion = [&ring](bool) { ring.reset(); };
        ring->addAnimation(QStringLiteral("ring"), std::move(grow));
        if (early)
            ring->removeAllAnimations();
        else
            stage.step(0.2);
        EXPECT_EQ(ring, nullptr);
        EXPECT_EQ(stage.host.root().sublayers().size(), 1u);
        stage.step(0.1);
    }
}

TEST(LayerHost, RepaintsOnlyWhereLayersWereAndAre)
{
    Stage stage;
    const auto still = square(Qt::red, QRectF(-5, -5, 10, 10));
    still->setPosition({50, 50});
    const auto moving = square(Qt::blue, QRectF(-5, -5, 10, 10));
    moving->setPosition({300, 100});
    stage.host.root().addSublayer(still.get());
    stage.host.root().addSublayer(moving.get());
    stage.step(1.0 / 60);
    stage.repaints.clear();

    moving->addAnimation(
        QStringLiteral("move"), BasicAnimation(LayerProperty::Position, QPointF(200, 100), QPointF(300, 100), 1));
    for (int i = 0; i < 10; ++i)
        stage.step(0.1);
    ASSERT_FALSE(stage.repaints.empty());
    QRegion all;
    for (const QRegion &region : stage.repaints) {
        EXPECT_FALSE(region.intersects(QRect(45, 45, 10, 10)));
        all += region;
    }
    // Everything between the start and the end of the move, and not much more.
    EXPECT_TRUE(all.contains(QRect(196, 96, 108, 8)));
    EXPECT_LE(all.boundingRect().width(), 116);
    EXPECT_LE(all.boundingRect().height(), 16);

    // A layer that leaves the tree is cleared where it was.
    stage.repaints.clear();
    still->removeFromSuperlayer();
    stage.step(1.0 / 60);
    ASSERT_EQ(stage.repaints.size(), 1u);
    EXPECT_TRUE(stage.repaints[0].contains(QRect(45, 45, 10, 10)));
}

TEST(LayerHost, RepaintsOnlyTheLayerThatMovesDeepInTheTree)
{
    // A large still group with a small layer moving inside it: the repaints follow the small layer only.
    Stage stage;
    Layer group;
    const auto backdrop = square(Qt::gray, QRectF(0, 0, 300, 200));
    const auto moving = square(Qt::blue, QRectF(-5, -5, 10, 10));
    moving->setPosition({50, 50});
    group.addSublayer(backdrop.get());
    group.addSublayer(moving.get());
    group.setPosition({50, 50});
    stage.host.root().addSublayer(&group);
    stage.step(1.0 / 60);
    stage.repaints.clear();

    moving->addAnimation(
        QStringLiteral("move"), BasicAnimation(LayerProperty::Position, QPointF(50, 50), QPointF(90, 50), 1));
    stage.step(1.0 / 60); // the animation's start repaints the group once
    stage.repaints.clear();
    for (int i = 0; i < 10; ++i)
        stage.step(0.1);
    ASSERT_FALSE(stage.repaints.empty());
    QRegion all;
    for (const QRegion &region : stage.repaints)
        all += region;
    // The group's top left is at (50, 50): the square travels from (100, 100) to (140, 100).
    EXPECT_TRUE(all.contains(QRect(96, 96, 48, 8)));
    EXPECT_LE(all.boundingRect().width(), 56);
    EXPECT_LE(all.boundingRect().height(), 16);
}

TEST(LayerHost, ASlowerHostTakesOnlyItsOwnFramesFromAFasterTimer)
{
    Stage stage;
    LayerHost other(stage.animator);
    other.setSize({100, 100});
    int fastFrames = 0, slowFrames = 0;
    // Counted when something is to be repainted: a host of loops also hears of ticks that bring no new frame.
    stage.host.onRepaint = [&fastFrames](const QRegion &region) { fastFrames += !region.isEmpty(); };
    other.onRepaint = [&slowFrames](const QRegion &region) { slowFrames += !region.isEmpty(); };
    const auto fast = square(Qt::red, QRectF(0, 0, 10, 10));
    const auto slow = square(Qt::blue, QRectF(0, 0, 10, 10));
    stage.host.root().addSublayer(fast.get());
    other.root().addSublayer(slow.get());
    for (auto [layer, rate] : {std::pair {fast.get(), 20.0}, {slow.get(), 12.0}}) {
        BasicAnimation loop(LayerProperty::Opacity, 0.2, 1.0, 1.9);
        loop.autoreverses = true;
        loop.repeatCount = std::numeric_limits<double>::infinity();
        loop.preferredFrameRate = rate;
        layer->addAnimation(QStringLiteral("loop"), std::move(loop));
    }
    stage.step(1.0 / 60);
    ASSERT_EQ(stage.timer.rate(), 20);
    fastFrames = slowFrames = 0;
    for (int tick = 0; tick < 100; ++tick)
        stage.step(1.0 / 20);
    EXPECT_EQ(fastFrames, 100);
    EXPECT_NEAR(slowFrames, 60, 1) << "twelve of the twenty ticks a second";
}

TEST(LayerWidget, RetainedFrameHandsOverOnlyThePixelsThatChange)
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator(scheduler.clock(), timer);
    LayerWidget widget(animator);
    widget.setAttribute(Qt::WA_TranslucentBackground);
    widget.resize(200, 100);
    widget.setRetainsFrame(true);
    const auto dot = square(Qt::blue, QRectF(-5, -5, 10, 10));
    dot->setPosition({50, 50});
    widget.rootLayer().addSublayer(dot.get());
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const auto step = [&](double seconds) {
        scheduler.advance(seconds);
        timer.step();
    };
    step(0.02);
    PaintCounter counter;
    widget.installEventFilter(&counter);

    // An animation that changes no pixel (its value stays put) takes frames but paints nothing.
    dot->addAnimation(QStringLiteral("still"), BasicAnimation(LayerProperty::Opacity, 1.0, 1.0, 0.5));
    for (int i = 0; i < 10; ++i)
        step(0.05);
    EXPECT_EQ(counter.paints, 0);

    // A move paints where the dot was and is, and nothing else of the window.
    dot->addAnimation(
        QStringLiteral("move"), BasicAnimation(LayerProperty::Position, QPointF(50, 50), QPointF(60, 50), 0.5));
    for (int i = 0; i < 10; ++i)
        step(0.05);
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(QRect(44, 44, 22, 12).contains(counter.painted.boundingRect()))
        << counter.painted.boundingRect().x() << "," << counter.painted.boundingRect().width();
    // What the window shows is the tree as it stands.
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown.pixel(60, 50), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(shown.pixel(50, 50)), 0);
}

TEST(LayerHost, LayersAndHostsMayGoAwayInAnyOrder)
{
    auto stage = std::make_unique<Stage>();
    auto layer = square(Qt::red, QRectF(0, 0, 10, 10));
    ShapeLayer child;
    layer->addSublayer(&child);
    stage->host.root().addSublayer(layer.get());
    child.addAnimation(QStringLiteral("fade"), BasicAnimation(LayerProperty::Opacity, 0.0, 1.0, 0.5));
    stage->step(0.1);
    layer.reset(); // the child stays, unhooked
    EXPECT_EQ(child.superlayer(), nullptr);
    EXPECT_TRUE(stage->host.root().sublayers().empty());
    stage->step(0.1);

    auto other = square(Qt::red, QRectF(0, 0, 10, 10));
    stage->host.root().addSublayer(other.get());
    stage.reset(); // the host goes first
    EXPECT_EQ(other->superlayer(), nullptr);
    other->setOpacity(0.5); // nobody to tell
}

TEST(OverlayWindow, ShapedDrawingKeepsOnlyClearlyDrawnPixelsAndShowsThemOpaque)
{
    QImage image(4, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qPremultiply(qRgba(255, 0, 0, 255)));
    image.setPixel(1, 0, qPremultiply(qRgba(0, 0, 255, 128)));
    image.setPixel(2, 0, qPremultiply(qRgba(0, 255, 0, 20))); // too faint to keep
    image.setPixel(3, 1, qPremultiply(qRgba(255, 255, 255, 100)));

    const QRegion kept = OverlayWindow::keepOpaquePixels(image, 77, QPoint(10, 20));
    EXPECT_EQ(kept, QRegion(10, 20, 2, 1) + QRegion(13, 21, 1, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255)); // the colour itself, not darkened by its alpha
    EXPECT_EQ(image.pixel(2, 0), 0u);
    EXPECT_EQ(image.pixel(3, 1), qRgb(255, 255, 255));
}

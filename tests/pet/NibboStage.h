// NibboStage.h: a rig hung into two offscreen layer hosts in virtual time, the way the pet's two windows
// show it, shared by the pet tests.
#pragma once

#include "base/Scheduler.h"
#include "motion/Animator.h"
#include "motion/LayerHost.h"
#include "pet/NibboBitmaps.h"
#include "pet/NibboRig.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <deque>
#include <memory>

struct NibboStage
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator {scheduler.clock(), timer};
    LayerHost tileHost {animator};
    LayerHost fxHost {animator};
    // The rig's random numbers, taken from the front; 0.25 once they run out.
    std::deque<double> randoms;
    std::unique_ptr<NibboRig> rig;

    NibboStage(double size, NibboSkin skin, double scale)
        : rig(std::make_unique<NibboRig>(size, skin, scale, scheduler, [this] {
            if (randoms.empty())
                return 0.25;
            const double r = randoms.front();
            randoms.pop_front();
            return r;
        }))
    {
        tileHost.setSize(rig->geo().stage);
        fxHost.setSize(rig->fxGeo().stage);
        tileHost.root().addSublayer(&rig->tileSurface());
        fxHost.root().addSublayer(&rig->fxSurface());
    }

    double now() const { return scheduler.now(); }
    // Moves the clock (running the rig's follow-ups that fall due) and delivers a frame.
    void step(double seconds)
    {
        scheduler.advance(seconds);
        timer.step();
    }

    // One surface as it shows at `time` (now by default), at the rig's backing scale, on a transparent image.
    static QImage render(LayerHost &host, const NibboGeometry &geo, double scale, double time)
    {
        QImage image(NibboBitmaps::pixelSize(geo, scale), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        host.root().render(painter, time);
        return image;
    }
    QImage renderTile(double time) { return render(tileHost, rig->geo(), rig->scale(), time); }
    QImage renderTile() { return renderTile(now()); }
    QImage renderFX(double time) { return render(fxHost, rig->fxGeo(), rig->scale(), time); }
    QImage renderFX() { return renderFX(now()); }
};

// Where pictures for people to look at go.
inline QString nibboArtifactPath(const QString &name)
{
    QString dir = qEnvironmentVariable("ZINNET_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = BuildTree::path("test-artifacts");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// RippleStage.h: a ripple renderer drawing into an offscreen layer host in virtual time, shared by the
// ripple tests.
#pragma once

#include "base/Scheduler.h"
#include "feedback/RippleRenderer.h"
#include "feedback/RippleUnit.h"
#include "motion/Animator.h"
#include "motion/LayerHost.h"

#include <QImage>
#include <QPainter>

struct RippleStage
{
    VirtualScheduler scheduler;
    ManualFrameTimer timer;
    Animator animator {scheduler.clock(), timer};
    LayerHost host {animator};
    RippleRenderer renderer {scheduler};

    RippleStage() { host.setSize({400, 400}); }

    Layer *layer() { return &host.root(); }
    double now() const { return scheduler.now(); }

    // The layer tree as it shows at `time`, on a transparent image.
    QImage render(double time)
    {
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        host.root().render(painter, time);
        return image;
    }
};

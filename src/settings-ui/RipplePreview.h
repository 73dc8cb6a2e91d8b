// RipplePreview.h: the sample ripple in the middle of the settings window's try-it pad. It owns a ripple
// renderer of its own, set wholly from the look it is given (each button's colour falling back to that
// button's own default), and plays one press and release at its centre for each new sample count of 1 or
// more. Several requests within one turn of the event loop play once, as one redraw would show them.
// Takes no clicks. Main thread only.
#pragma once

#include "feedback/RippleRenderer.h"
#include "motion/LayerWidget.h"
#include "theme/RippleLook.h"
#include "theme/RippleSample.h"

class Scheduler;

class RipplePreview : public LayerWidget
{
public:
    // The release follows a press this long after it.
    static constexpr double kReleaseDelay = 0.12;

    // `scheduler` must run on the clock `animator` animates on; both outlive the preview.
    RipplePreview(Scheduler &scheduler, Animator &animator, QWidget *parent = nullptr);

    const RippleRenderer &renderer() const { return m_renderer; }
    int played() const { return m_played; }

    // The pad's current sample and look; taken in on the next turn of the event loop.
    void show(const RippleSample &sample, const RippleLook &look);
    // Pushes a look into the renderer.
    void configure(const RippleLook &look);
    // One press of `button` at the centre, released kReleaseDelay later.
    void play(Button button);

    // The renderer's colour for a colour text, or `fallback` when the text does not parse.
    static QColor colorFor(const QString &text, QRgb fallback);

private:
    void sync();

    Scheduler &m_scheduler;
    RippleRenderer m_renderer;
    RippleSample m_sample;
    RippleLook m_look;
    int m_played = 0;
    bool m_pending = false;
};

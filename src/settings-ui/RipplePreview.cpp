// RipplePreview.cpp: configuring the sample's renderer and playing it.
#include "settings-ui/RipplePreview.h"

#include "base/Scheduler.h"
#include "model/HexColor.h"
#include "theme/Theme.h"

#include <algorithm>

RipplePreview::RipplePreview(Scheduler &scheduler, Animator &animator, QWidget *parent)
    : LayerWidget(animator, parent)
    , m_scheduler(scheduler)
    , m_renderer(scheduler)
{
    // Mouse events pass through to the pad underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Pushes the default-constructed look at once, so the renderer is configured before the first
    // show().
    configure(m_look);
}

QColor RipplePreview::colorFor(const QString &text, QRgb fallback)
{
    // ORs full alpha into the parsed value, so a parsed 0x3366CC becomes the opaque 0xFF3366CC.
    const std::optional<std::uint32_t> rgb = HexColor::parse(text);
    return rgb ? QColor(QRgb(0xFF000000u | *rgb)) : QColor(fallback);
}

void RipplePreview::show(const RippleSample &sample, const RippleLook &look)
{
    m_sample = sample;
    m_look = look;
    // A sync is already queued; it will read the sample and look stored just above, so requests
    // within one turn collapse into one.
    if (m_pending)
        return;
    m_pending = true;
    m_scheduler.after(0, this, [this] { sync(); });
}

void RipplePreview::sync()
{
    m_pending = false;
    configure(m_look);
    // The count is compared for equality, so any new count is recorded, but a press plays only for
    // counts of 1 or more: a count that drops to 0 is recorded silently.
    if (m_sample.count == m_played)
        return;
    m_played = m_sample.count;
    if (m_played >= 1)
        play(m_sample.button);
}

void RipplePreview::configure(const RippleLook &look)
{
    m_renderer.setStyle(look.style);
    m_renderer.setDiameter(look.diameter);
    m_renderer.setTimeScale(RippleRenderer::timeScaleFor(look.speed));
    m_renderer.setEcho(look.echo);
    // The three arrays are parallel: colours[i] belongs to buttons[i] and falls back to
    // fallbacks[i].
    const QRgb fallbacks[] = {RippleRenderer::kLeftColor, RippleRenderer::kRightColor, RippleRenderer::kOtherColor};
    const Button buttons[] = {Button::Left, Button::Right, Button::Other};
    for (int i = 0; i < 3; ++i)
        m_renderer.setColor(buttons[i], colorFor(look.colors[i], fallbacks[i]));
    m_renderer.setThickness(RippleRenderer::thicknessFor(look.thickness));
    // Out-of-range opacities are clamped, e.g. 1.2 draws at 1 and -0.1 at 0.
    m_renderer.setOpacity(std::clamp(look.opacity, 0.0, 1.0));
}

void RipplePreview::play(Button button)
{
    // Read at each sample, so a change of the desktop's setting applies without reopening the window.
    m_renderer.setReduceMotion(Theme::reduceMotion());
    // The centre is taken at play time, e.g. a 200×120 preview plays at (100, 60), so a resize
    // between samples moves it.
    const QPointF centre(width() / 2.0, height() / 2.0);
    Layer *layer = &rootLayer();
    m_renderer.press(button, centre, layer);
    // The release reuses the press's button, centre and layer, so it ends that same ripple.
    m_scheduler.after(kReleaseDelay, this, [this, button, centre, layer] { m_renderer.release(button, centre, layer); });
}

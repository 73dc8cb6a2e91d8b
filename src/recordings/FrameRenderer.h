// FrameRenderer.h: draws one frame of a movie through a render plan: the plan's crop of the source frame,
// at sub-pixel precision, scaled (x and y each on its own) to fill the output, with bilinear filtering.
// The exports and the preview's player share it, so what is previewed is what is saved. Any thread.
#pragma once

#include "media/MoviePlayer.h"
#include "recordings/RenderPlan.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <memory>

namespace FrameRenderer {

// `crop` is in source pixels with the origin at the top left; a crop whose proportions differ slightly
// from the output's is stretched to fill it. Whole-pixel crops would make a moving zoom jitter, so the
// crop is used as it is.
QImage render(const QImage &source, const QRectF &crop, QSize output);
// The frame of movie time `time` through `plan`: its crop for that time, at its output size.
QImage render(const QImage &source, const RenderPlan &plan, double time);
// What the player draws every frame through for a plan; the plan is kept as it is.
std::shared_ptr<const MoviePlayer::Composition> composition(const RenderPlan &plan);

} // namespace FrameRenderer

// StatsShareRenderer.h: the share image as pixels and as a PNG file's bytes, and the name such a file gets.
// Every call renders afresh from the model it is given. Main thread only.
#pragma once

#include "stats-ui/ShareKind.h"
#include "stats-ui/ShareLayout.h"
#include "stats-ui/SharePeriod.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

struct ShareCardModel;

namespace StatsShareRenderer {

// The card drawn at twice its size: 1080 × 1350 or 1200 × 675 opaque pixels (device pixel ratio 2); none
// when no image could be made.
std::optional<QImage> image(const ShareCardModel &model, ShareLayout layout);
// The image encoded as PNG; none when encoding failed.
std::optional<QByteArray> png(const QImage &image);
// "Zinnet Stats This Week.png", "Zinnet Recording Stats All Time.png", …: no date, so a later image of the
// same kind and period gets the same name.
QString fileName(ShareKind kind, SharePeriod period);

} // namespace StatsShareRenderer

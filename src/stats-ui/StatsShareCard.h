// StatsShareCard.h: the share image itself: a dark card of fixed size laying out one ShareCardModel in one of
// the two arrangements, from the header down to the footer. One paint function, used by the renderer of the
// PNG and by the share sheet's live preview (scaled). Stateless; main thread only.
#pragma once

#include "stats-ui/ShareLayout.h"

#include <QColor>

class QPainter;
struct ShareCardModel;

namespace StatsShareCard {

// The card's own colours.
QColor ink(); // lower-left end of the background
QColor navy(); // upper-right end of the background
QColor accentLight(); // the web address

// The glow and bar colour of a card of this kind: the accent for clicks, the recording red for recordings.
QColor tint(const ShareCardModel &model);

// The product's web address in the footer (the ZINNET_WEB_ADDRESS build setting).
QString webAddress();

} // namespace StatsShareCard

// Paints the card at the painter's origin, ShareLayouts::points(layout) in size, clipped to it.
void paintShareCard(QPainter &painter, const ShareCardModel &model, ShareLayout layout);

// RoomShare.h: how texts side by side on one line share a width too narrow for all of them (a huge count from
// an edited file): each gets what it asks for if it can, and what is left goes in equal shares to the wider
// ones, so a short text is never squeezed to make way for a long one. Each then fits itself into its share
// (Theme::fitText). Stateless.
#pragma once

#include <QList>

namespace RoomShare {

// The widths for texts that want `wanted`, out of `room` in all (gaps already taken off): what each wants when
// that fits, otherwise what the narrower ones want and equal shares of the rest for the others.
QList<qreal> split(const QList<qreal> &wanted, qreal room);

} // namespace RoomShare

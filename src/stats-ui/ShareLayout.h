// ShareLayout.h: the two arrangements and sizes of a share image, with the label and caption the share
// sheet's size picker shows. The image is twice the card's size in points.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

enum class ShareLayout {
    Portrait, // 540 × 675 points, 1080 × 1350 pixels
    Landscape, // 600 × 337.5 points, 1200 × 675 pixels
};

namespace ShareLayouts {

inline QSizeF points(ShareLayout layout)
{
    return layout == ShareLayout::Portrait ? QSizeF(540, 675) : QSizeF(600, 337.5);
}

inline QSize pixels(ShareLayout layout)
{
    return layout == ShareLayout::Portrait ? QSize(1080, 1350) : QSize(1200, 675);
}

inline QString label(ShareLayout layout)
{
    return layout == ShareLayout::Portrait ? QStringLiteral("Portrait") : QStringLiteral("Landscape");
}

inline QString caption(ShareLayout layout)
{
    return layout == ShareLayout::Portrait ? QStringLiteral("1080 \u00d7 1350 \u00b7 X, Instagram")
                                           : QStringLiteral("1200 \u00d7 675 \u00b7 X, links");
}

inline QString text(ShareLayout layout)
{
    return layout == ShareLayout::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape");
}

inline std::optional<ShareLayout> fromText(const QString &text)
{
    if (text == QLatin1String("portrait"))
        return ShareLayout::Portrait;
    if (text == QLatin1String("landscape"))
        return ShareLayout::Landscape;
    return std::nullopt;
}

} // namespace ShareLayouts

// StatsShareRenderer.cpp: painting the card into an opaque image and encoding it.
#include "stats-ui/StatsShareRenderer.h"

#include "stats-ui/ShareCardModel.h"
#include "stats-ui/StatsShareCard.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace StatsShareRenderer {

std::optional<QImage> image(const ShareCardModel &model, ShareLayout layout)
{
    // RGB32 has no alpha channel: the PNG comes out opaque, as a picture for other people should be.
    QImage image(ShareLayouts::pixels(layout), QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(2);
    image.fill(StatsShareCard::ink());
    QPainter painter(&image);
    if (!painter.isActive())
        return std::nullopt;
    paintShareCard(painter, model, layout);
    painter.end();
    return image;
}

std::optional<QByteArray> png(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

QString fileName(ShareKind kind, SharePeriod period)
{
    return QStringLiteral("Zinnet ") + (kind == ShareKind::Clicks ? QStringLiteral("Stats") : QStringLiteral("Recording Stats"))
        + QStringLiteral(" ") + (period == SharePeriod::Week ? QStringLiteral("This Week") : QStringLiteral("All Time"))
        + QStringLiteral(".png");
}

} // namespace StatsShareRenderer

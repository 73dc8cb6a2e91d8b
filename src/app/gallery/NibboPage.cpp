// NibboPage.cpp: rendering still rigs for the gallery.
#include "app/gallery/NibboPage.h"

#include "base/Scheduler.h"
#include "pet/NibboBitmaps.h"
#include "pet/NibboRig.h"
#include "theme/Theme.h"

#include <QPainter>

namespace {

constexpr double kSizes[] = {72, 84, 96};
constexpr double kScales[] = {1, 2};
constexpr int kCell = 440; // wide enough for the large effects surface at scale 2
constexpr int kLabel = 24;

// The two surfaces of a still rig as the desktop shows them, at `scale`, with one pixel per logical pixel.
QImage still(double size, NibboSkin skin, double scale)
{
    // Still pictures: nothing is scheduled, but the rig needs a scheduler for its follow-ups.
    static SystemClock clock;
    static QtScheduler scheduler(clock);
    NibboRig rig(size, skin, scale, scheduler);
    QImage image(NibboBitmaps::pixelSize(rig.fxGeo(), scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(-rig.fxOffset());
    rig.tileSurface().render(painter, 0);
    painter.restore();
    rig.fxSurface().render(painter, 0);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

NibboPage::NibboPage(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Nibbo"));
    for (const NibboSkin skin : {NibboSkin::Normal, NibboSkin::Halloween})
        for (const double scale : kScales)
            for (const double size : kSizes)
                m_stills.append(still(size, skin, scale));
}

QSize NibboPage::sizeHint() const
{
    return {kCell * 3, (kCell + kLabel) * 4};
}

void NibboPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x70, 0x78, 0x80));
    painter.setFont(Theme::font(13, QFont::DemiBold));
    painter.setPen(Qt::white);
    int row = 0;
    for (const NibboSkin skin : {NibboSkin::Normal, NibboSkin::Halloween}) {
        for (const double scale : kScales) {
            const int top = row * (kCell + kLabel);
            for (int column = 0; column < 3; ++column) {
                const double size = kSizes[column];
                const QRect cell(column * kCell, top, kCell, kCell + kLabel);
                painter.drawText(cell.adjusted(8, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    QStringLiteral("%1, %2 pt, scale %3").arg(nibboSkinName(skin)).arg(size).arg(scale));
                const QImage &image = m_stills.at(row * 3 + column);
                painter.drawImage(
                    cell.left() + (kCell - image.width()) / 2, top + kLabel + (kCell - image.height()) / 2, image);
            }
            ++row;
        }
    }
}

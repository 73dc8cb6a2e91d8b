// IconTile.cpp: the tile's shape, shade and symbol.
#include "theme/IconTile.h"

#include "theme/AccessibleRole.h"
#include "theme/Icons.h"
#include "theme/Shapes.h"

#include <QLinearGradient>
#include <QPainter>

IconTile::IconTile(const QString &symbol, const DynamicColor &color, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color)
{
    // The static initialiser registers the accessible role only once, when the first tile is
    // built.
    static const bool registered = (AccessibleRole::set("IconTile", QAccessible::Graphic, true), true);
    Q_UNUSED(registered);
    setFixedSize(kSide, kSide);
    // Clicks pass through to the row beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconTile::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    update();
}

void IconTile::setColor(const DynamicColor &color)
{
    m_color = color;
    update();
}

void IconTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, kSide, kSide);
    // The colour is resolved at every paint, so the tile follows the appearance.
    const QColor color = m_color.resolve(this);
    QColor top = color;
    // The top of the shade has 88 % of the colour's alpha; for example, an opaque colour fades
    // from 0.88 at the top to 1 at the bottom.
    top.setAlphaF(color.alphaF() * 0.88f);
    QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
    shade.setColorAt(0, top);
    shade.setColorAt(1, color);
    painter.fillPath(Shapes::roundedRect(tile, kCornerRadius), shade);

    // The symbol's box gets its side from a 12-point font size and is centred on the tile.
    const qreal side = Icons::sideForFontSize(kSymbolSize);
    Icons::paint(
        painter, QRectF(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side), m_symbol, Qt::white);
}

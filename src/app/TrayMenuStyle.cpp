// TrayMenuStyle.cpp: the check-mark column, the icon drawn beside it and the inline streak symbol.
#include "app/TrayMenuStyle.h"

#include "theme/Icons.h"
#include "theme/Theme.h"
#include "theme/ThemeStyle.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace {

constexpr int kCheckColumn = 16; // width added before the icon column
constexpr int kColumnOffset = 4; // where Fusion starts its icon column inside an item
constexpr int kCheckMarkSide = 12;

// The item as Fusion should draw it: no icon and no check of its own, the icon column widened by ours.
QStyleOptionMenuItem forFusion(const QStyleOptionMenuItem &item)
{
    QStyleOptionMenuItem copy(item);
    copy.icon = QIcon();
    copy.checkType = QStyleOptionMenuItem::NotCheckable;
    copy.checked = false;
    copy.menuHasCheckableItems = false;
    copy.maxIconWidth = item.maxIconWidth + kCheckColumn;
    return copy;
}

bool isEntry(const QStyleOptionMenuItem &item)
{
    return item.menuItemType == QStyleOptionMenuItem::Normal || item.menuItemType == QStyleOptionMenuItem::SubMenu;
}

// The inline symbol: the flame, two pixels smaller than the menu's letters, in the theme's orange.
const QString &inlineSymbol()
{
    static const QString s_name(QStringLiteral("flame.fill"));
    return s_name;
}

int inlineSymbolSide(const QFont &font)
{
    return int(Icons::sideForFontSize(QFontInfo(font).pixelSize() - 2));
}

// Spaces at least as wide as the inline symbol: what Fusion lays out in its place.
QString inlineGap(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int space = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    const int count = (inlineSymbolSide(font) + space - 1) / space;
    return QString(count, QLatin1Char(' '));
}

// Where Fusion starts an item's text, found once per layout by drawing a bar into an image: Fusion keeps its
// margins to itself, and guessing them would put the symbol beside the wrong letters after an update.
int fusionTextStart(const QStyle *fusion, const QStyleOptionMenuItem &item, const QWidget *widget)
{
    static QHash<QString, int> s_starts;
    const QString key = QStringLiteral("%1/%2/%3").arg(item.maxIconWidth).arg(item.rect.height()).arg(item.font.key());
    const auto found = s_starts.constFind(key);
    if (found != s_starts.cend())
        return found.value();
    QStyleOptionMenuItem probe(item);
    probe.rect = QRect(QPoint(0, 0), item.rect.size());
    probe.state &= ~QStyle::State_Selected;
    probe.text = QStringLiteral("|");
    probe.palette.setColor(QPalette::Text, Qt::black);
    probe.palette.setColor(QPalette::ButtonText, Qt::black);
    probe.palette.setColor(QPalette::WindowText, Qt::black);
    QImage image(probe.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        fusion->drawControl(QStyle::CE_MenuItem, &probe, &painter, widget);
    }
    int start = -1;
    for (int x = 0; x < image.width() && start < 0; ++x) {
        for (int y = 0; y < image.height() && start < 0; ++y) {
            if (qAlpha(image.pixel(x, y)) > 0)
                start = x;
        }
    }
    start = std::max(start, 0) - QFontMetrics(item.font).leftBearing(QLatin1Char('|'));
    s_starts.insert(key, start);
    return start;
}

// The item's text with the inline symbol's place kept by spaces.
QStyleOptionMenuItem withInlineGap(const QStyleOptionMenuItem &item)
{
    QStyleOptionMenuItem copy(item);
    const int at = copy.text.indexOf(TrayMenuStyle::kInlineSymbol);
    if (at >= 0)
        copy.text.replace(at, 1, inlineGap(copy.font));
    return copy;
}

} // namespace

TrayMenuStyle::TrayMenuStyle()
    : QProxyStyle(new ThemeStyle)
{
}

bool TrayMenuStyle::suits()
{
    return ThemeStyle::isFusion(QApplication::style());
}

void TrayMenuStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item || !isEntry(*item)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QStyleOptionMenuItem fusion = withInlineGap(forFusion(*item));
    QProxyStyle::drawControl(element, &fusion, painter, widget);

    const bool enabled = item->state & State_Enabled;
    const bool selected = (item->state & State_Selected) && enabled;
    const QRect &r = item->rect;
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        const QColor ink = item->palette.color(
            enabled ? QPalette::Active : QPalette::Disabled, selected ? QPalette::HighlightedText : QPalette::Text);
        const QRect box(r.x() + kColumnOffset + (kCheckColumn - kCheckMarkSide) / 2,
            r.y() + (r.height() - kCheckMarkSide) / 2, kCheckMarkSide, kCheckMarkSide);
        Icons::paint(*painter, box, QStringLiteral("checkmark"), ink);
    }
    if (!item->icon.isNull()) {
        const int side = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QPixmap pixmap = item->icon.pixmap(QSize(side, side), painter->device()->devicePixelRatioF(), mode);
        const int column = std::max(item->maxIconWidth, side);
        const QRect box(
            r.x() + kColumnOffset + kCheckColumn + (column - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        painter->drawPixmap(box, pixmap);
    }
    const int mark = item->text.indexOf(kInlineSymbol);
    if (mark >= 0) {
        const QStyleOptionMenuItem plain = forFusion(*item);
        const int side = inlineSymbolSide(item->font);
        const QFontMetrics metrics(item->font);
        const int gap = metrics.horizontalAdvance(inlineGap(item->font));
        const int x = r.x() + fusionTextStart(baseStyle(), plain, widget)
            + metrics.horizontalAdvance(item->text.left(mark)) + (gap - side) / 2;
        // Set a pixel lower than centred, as a symbol sitting on the text's line is.
        const QRect box(x, r.y() + (r.height() - side) / 2 + 1, side, side);
        Icons::paint(*painter, box, inlineSymbol(), Theme::orange().resolve(widget));
    }
}

QSize TrayMenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item || !isEntry(*item))
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // The menu measured the text with the character itself; the symbol takes the gap's width instead.
    QSize wanted = size;
    if (item->text.contains(kInlineSymbol)) {
        const QFontMetrics metrics(item->font);
        wanted.rwidth() += metrics.horizontalAdvance(inlineGap(item->font))
            - metrics.horizontalAdvance(QString(kInlineSymbol));
    }
    const QStyleOptionMenuItem fusion = forFusion(*item);
    return QProxyStyle::sizeFromContents(type, &fusion, wanted, widget);
}

// TrayMenuStyle.cpp: the check-mark column and the icon drawn beside it.
#include "app/TrayMenuStyle.h"

#include "settings-ui/Icons.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionMenuItem>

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

} // namespace

TrayMenuStyle::TrayMenuStyle()
    : QProxyStyle(QStringLiteral("fusion"))
{
}

bool TrayMenuStyle::suits()
{
    return QApplication::style()
        && QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void TrayMenuStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item || !isEntry(*item)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QStyleOptionMenuItem fusion = forFusion(*item);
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
}

QSize TrayMenuStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item || !isEntry(*item))
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QStyleOptionMenuItem fusion = forFusion(*item);
    return QProxyStyle::sizeFromContents(type, &fusion, size, widget);
}

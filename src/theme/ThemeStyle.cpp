// ThemeStyle.cpp: the tooltip panel, the alert symbols, destructive titles and scrolling menus.
#include "theme/ThemeStyle.h"

#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QWidget>

namespace {

// markDestructive sets this dynamic property and isDestructive reads it.
constexpr auto kDestructiveProperty = "zinnetDestructive";

QIcon symbol(const QString &name, const QColor &colour)
{
    QIcon icon;
    // Pixmaps at four sizes let QIcon pick the closest one for each requested size.
    for (const int side : {16, 32, 48, 64})
        icon.addPixmap(Icons::pixmap(name, side, colour));
    return icon;
}

} // namespace

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStringLiteral("fusion"))
{
}

void ThemeStyle::markDestructive(QWidget *button)
{
    button->setProperty(kDestructiveProperty, true);
    // update repaints the title in red at once.
    button->update();
}

bool ThemeStyle::isDestructive(const QWidget *button)
{
    // Null-safe. A button without the property reads false.
    return button && button->property(kDestructiveProperty).toBool();
}

bool ThemeStyle::isFusion(const QStyle *style)
{
    // Walks through proxies, checking each proxy's name, then its base. The innermost non-proxy
    // style is checked after the loop.
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(style)) {
        if (proxy->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
            return true;
        style = proxy->baseStyle();
    }
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void ThemeStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element == PE_PanelTipLabel) {
        // The theme's panel: its fill with a one-point rim, no gradient or frame of Fusion's.
        painter->save();
        painter->fillRect(option->rect, option->palette.toolTipBase());
        // The rim is the tooltip base mixed 18% toward the tooltip text colour.
        painter->setPen(Theme::mix(option->palette.color(QPalette::ToolTipBase),
            option->palette.color(QPalette::ToolTipText), 0.18));
        // The half-pixel inset puts the one-pixel pen on pixel centres inside the rect.
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    if (element == CE_PushButtonLabel && isDestructive(widget)) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            // A copy of the option with red ButtonText and WindowText makes Fusion draw the label
            // red. Any other option type falls through to the plain drawing below.
            QStyleOptionButton red(*button);
            const QColor colour = Theme::system(Theme::SystemColor::Red).resolve(widget);
            red.palette.setColor(QPalette::ButtonText, colour);
            red.palette.setColor(QPalette::WindowText, colour);
            QProxyStyle::drawControl(element, &red, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_Menu_Scrollable:
        // A long list (the sounds) stays one column that scrolls, as menus elsewhere do.
        return 1;
    case SH_ToolTipLabel_Opacity:
        // 255 makes tooltips fully opaque.
        return 255;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QIcon ThemeStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    switch (standardIcon) {
    case SP_MessageBoxWarning:
        // The warning and information icons are coloured for the widget's appearance. Every other
        // standard icon comes from the base style.
        return symbol(QStringLiteral("exclamationmark.triangle.fill"), Theme::orange().resolve(widget));
    case SP_MessageBoxInformation:
        return symbol(QStringLiteral("info.circle"), Theme::accent().resolve(widget));
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

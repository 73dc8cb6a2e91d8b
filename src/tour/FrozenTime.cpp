// FrozenTime.cpp: the frozen time kept as a dynamic property up the widget tree.
#include "tour/FrozenTime.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *kProperty = "zinnetFrozenTime";

} // namespace

namespace FrozenTime {

std::optional<double> of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(kProperty);
        if (value.isValid())
            return value.toDouble();
    }
    return std::nullopt;
}

void set(QWidget *widget, std::optional<double> seconds)
{
    widget->setProperty(kProperty, seconds ? QVariant(*seconds) : QVariant());
    widget->update();
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->update();
}

} // namespace FrozenTime

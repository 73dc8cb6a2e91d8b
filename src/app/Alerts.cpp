// Alerts.cpp: modal alerts.
#include "app/Alerts.h"

#include "settings-ui/AlertBox.h"

namespace Alerts {

QString informativeText(const QString &description, const QString &tip)
{
    return description + QStringLiteral("\n\n") + tip;
}

void show(const QString &title, const QString &text)
{
    AlertBox box(title, text);
    box.addButton(QMessageBox::Ok);
    box.exec();
}

} // namespace Alerts

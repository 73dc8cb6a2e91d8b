// Alerts.cpp: modal alerts.
#include "platform/Alerts.h"

#include <QApplication>
#include <QMessageBox>

namespace Alerts {

QString informativeText(const QString &description, const QString &tip)
{
    return description + QStringLiteral("\n\n") + tip;
}

void show(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::Ok);
    box.setInformativeText(text);
    box.setWindowIcon(QApplication::windowIcon());
    box.exec();
}

} // namespace Alerts

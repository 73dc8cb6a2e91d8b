// Alerts.cpp: modal alerts.
#include "platform/Alerts.h"

#include <QMessageBox>

namespace Alerts {
namespace {

// Function-local static, made on first use; it stays empty until setPresenter() installs one.
Presenter &presenter()
{
    static Presenter shared;
    return shared;
}

} // namespace

QString informativeText(const QString &description, const QString &tip)
{
    return description + QStringLiteral("\n\n") + tip;
}

void show(const QString &title, const QString &text)
{
    // An installed presenter replaces the message box entirely.
    if (presenter()) {
        presenter()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::Ok);
    box.setInformativeText(text);
    box.exec();
}

void setPresenter(Presenter shown)
{
    // Passing an empty function brings back the plain message box.
    presenter() = std::move(shown);
}

} // namespace Alerts

// Alerts.cpp: modal alerts.
#include "platform/Alerts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace Alerts {
namespace {

Presenter &presenter()
{
    static Presenter shared;
    return shared;
}

void present(Kind kind, const QString &title, const QString &text, QWidget *over)
{
    if (presenter()) {
        presenter()(kind, title, text, over);
        return;
    }
    // On the heap: a window it is shown over may go while it is open, and takes it along.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, over);
    if (kind == Kind::Note) {
        box->setIcon(QMessageBox::Information);
        box->setWindowTitle(QApplication::applicationDisplayName());
    }
    box->setInformativeText(text);
    box->exec();
    delete box.data();
}

} // namespace

QString informativeText(const QString &description, const QString &tip)
{
    return description + QStringLiteral("\n\n") + tip;
}

void show(const QString &title, const QString &text, QWidget *over)
{
    present(Kind::Warning, title, text, over);
}

void inform(const QString &title, const QString &text)
{
    present(Kind::Note, title, text, nullptr);
}

void setPresenter(Presenter shown)
{
    presenter() = std::move(shown);
}

} // namespace Alerts

// Alerts.cpp: modal alerts.
#include "app/Alerts.h"

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>

namespace Alerts {

QString informativeText(const QString &description, const QString &tip)
{
    return description + QStringLiteral("\n\n") + tip;
}

void show(const QString &title, const QString &text, QWidget *over)
{
    // On the heap: a window it is shown over may go while it is open, and takes it along.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, over);
    box->setInformativeText(text);
    box->setWindowIcon(QApplication::windowIcon());
    box->exec();
    delete box.data();
}

void inform(const QString &title, const QString &text)
{
    QMessageBox box;
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(title);
    box.setInformativeText(text);
    box.setWindowIcon(QApplication::windowIcon());
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(QApplication::windowIcon().pixmap(side, side, QIcon::Normal, QIcon::On));
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    ok->setIcon(QIcon());
    box.setDefaultButton(ok);
    box.exec();
}

} // namespace Alerts

// AlertBox.cpp: the alert's fonts, widths and buttons.
#include "theme/AlertBox.h"

#include "theme/Theme.h"
#include "theme/ThemeStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

AlertBox::AlertBox(const QString &message, const QString &informativeText, QWidget *parent)
    : QMessageBox(QMessageBox::Warning, message, message, QMessageBox::NoButton, parent)
{
    setWindowIcon(QApplication::windowIcon());
    setTextFormat(Qt::PlainText);
    setInformativeText(informativeText);
    // The message box sizes itself to its title's one line and wraps the explanation into that: five short
    // lines under a short title. The explanation takes a reading width, and the box is wide enough for the
    // window manager to show the whole title.
    const QFont titleFont = Theme::font(13, QFont::DemiBold);
    if (auto *title = findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        title->setFont(titleFont);
    if (auto *text = findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        text->setFont(Theme::font(12));
        text->setMinimumWidth(std::max(kTextWidth, QFontMetrics(titleFont).horizontalAdvance(message) + 40));
    }
}

QPushButton *AlertBox::addDestructiveButton(const QString &text)
{
    QPushButton *button = addButton(text, QMessageBox::DestructiveRole);
    ThemeStyle::markDestructive(button);
    return button;
}

QPushButton *AlertBox::addCancelButton(bool isDefault)
{
    QPushButton *cancel = addButton(QMessageBox::Cancel);
    setEscapeButton(cancel);
    if (isDefault)
        setDefaultButton(cancel);
    return cancel;
}

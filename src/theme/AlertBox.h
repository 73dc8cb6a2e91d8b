// AlertBox.h: a modal alert or confirmation in the program's own look: the message as a bold title (also the
// window's title, which then fits), the explanation wrapped at a reading width rather than in a narrow box,
// the theme's warning symbol, destructive actions in red, and Cancel as the default where a confirmation
// asks for one. The application's palette and style (ApplicationLook) give it the appearance. Main thread only.
#pragma once

#include <QMessageBox>

class AlertBox : public QMessageBox
{
    Q_OBJECT

public:
    AlertBox(const QString &message, const QString &informativeText, QWidget *parent = nullptr);

    // An action that destroys something: the destructive role, its title in red.
    QPushButton *addDestructiveButton(const QString &text);
    // "Cancel", the escape button, and the default one when `isDefault` (a confirmation of something that
    // can't be undone).
    QPushButton *addCancelButton(bool isDefault);

    // The width the explanation wraps at.
    static constexpr int kTextWidth = 340;
};

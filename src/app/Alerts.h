// Alerts.h: the modal alert of failed system operations: a short title, then the error's description,
// a blank line and a tip; and the program's notes of the same form, for what only needs explaining.
#pragma once

#include <QString>

class QWidget;

namespace Alerts {

// The alert's informative text: description, blank line, tip.
QString informativeText(const QString &description, const QString &tip);
// Shows a modal warning with the program's icon; returns when the user dismissed it. Over a window of the
// program (`over`, such as a floating panel the failure came from), the window manager keeps it above that
// window. [main]
void show(const QString &title, const QString &informativeText, QWidget *over = nullptr);
// Shows a modal note in the program's own look: the program's icon in place of a warning sign, the program's
// name as the window's title, the title in the text, and a plain OK button; returns when dismissed. [main]
void inform(const QString &title, const QString &informativeText);

} // namespace Alerts

// Alerts.h: the modal alert of failed system operations: a short title, then the error's description,
// a blank line and a tip.
#pragma once

#include <QString>

namespace Alerts {

// The alert's informative text: description, blank line, tip.
QString informativeText(const QString &description, const QString &tip);
// Shows a modal warning with the program's icon; returns when the user dismissed it. [main]
void show(const QString &title, const QString &informativeText);

} // namespace Alerts

// Alerts.h: the modal alert of failed system operations: a short title, then the error's description,
// a blank line and a tip.
#pragma once

#include <QString>

#include <functional>

namespace Alerts {

using Presenter = std::function<void(const QString &title, const QString &informativeText)>;

// The alert's informative text: description, blank line, tip.
QString informativeText(const QString &description, const QString &tip);
// Shows a modal warning; returns when the user dismissed it. Drawn by the presenter the program's look
// installed, else as a plain message box. [main]
void show(const QString &title, const QString &informativeText);
// Lets the layer that owns the look draw every alert in it, without the rooms below it knowing the look.
void setPresenter(Presenter presenter);

} // namespace Alerts

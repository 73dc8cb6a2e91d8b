// Alerts.h: the modal alert of failed system operations: a short title, then the error's description,
// a blank line and a tip; and the program's notes of the same form, for what only needs explaining.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Alerts {

enum class Kind {
    Warning, // something failed: the warning sign, the title as the window's title
    Note, // only explains: the program's icon, the program's name as the window's title
};

using Presenter
    = std::function<void(Kind kind, const QString &title, const QString &informativeText, QWidget *over)>;

// The alert's informative text: description, blank line, tip.
QString informativeText(const QString &description, const QString &tip);
// Shows a modal warning; returns when the user dismissed it. Over a window of the program (`over`, such as a
// floating panel the failure came from), the window manager keeps it above that window. Drawn by the presenter
// the program's look installed, else as a plain message box. [main]
void show(const QString &title, const QString &informativeText, QWidget *over = nullptr);
// Shows a modal note the same way: for what needs explaining but went wrong nowhere. [main]
void inform(const QString &title, const QString &informativeText);
// Lets the layer that owns the look draw every alert in it, without the rooms below it knowing the look.
void setPresenter(Presenter presenter);

} // namespace Alerts

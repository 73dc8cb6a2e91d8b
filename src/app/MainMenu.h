// MainMenu.h: the program's standard commands as keyboard shortcuts of its regular windows. Linux has
// no global menu bar, so each window carries them: Ctrl+, opens the settings, Ctrl+Q quits, Ctrl+W
// closes the window, Ctrl+M minimises it. Copy and paste are the text fields' own shortcuts.
#pragma once

#include <QList>

#include <functional>

class QAction;
class QObject;
class QWidget;

namespace MainMenu {

struct Target {
    std::function<void()> showSettings;
    std::function<void()> quit;
};

// Builds the actions once, owned by `owner`.
QList<QAction *> build(QObject *owner, const Target &target);
// Gives a window the actions (called when the window is first presented).
void attach(QWidget *window, const QList<QAction *> &actions);

} // namespace MainMenu

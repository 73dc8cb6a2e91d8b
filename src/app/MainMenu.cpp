// MainMenu.cpp: the shortcut actions.
#include "app/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace MainMenu {

namespace {

// Each action belongs to `owner`. Qt::WindowShortcut makes its keys fire only in the window it was
// added to by attach(). An empty `fn` makes the action do nothing.
QAction *makeAction(QObject *owner, const QString &title, const QKeySequence &keys, std::function<void()> fn)
{
    auto *action = new QAction(title, owner);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, owner, [fn = std::move(fn)] {
        if (fn)
            fn();
    });
    return action;
}

// The window the shortcut was typed in.
QWidget *activeWindow()
{
    // Null when none of the program's windows is active; the Close and Minimize actions then do
    // nothing.
    return QApplication::activeWindow();
}

} // namespace

QList<QAction *> build(QObject *owner, const Target &target)
{
    // The list comes back in a fixed order: settings, quit, close, minimise.
    return {
        makeAction(owner, QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), target.showSettings),
        makeAction(owner, QStringLiteral("Quit Zinnet"), QKeySequence(Qt::CTRL | Qt::Key_Q), target.quit),
        makeAction(owner, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
            [] {
                if (QWidget *window = activeWindow())
                    window->close();
            }),
        makeAction(owner, QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M),
            [] {
                if (QWidget *window = activeWindow())
                    window->showMinimized();
            }),
    };
}

void attach(QWidget *window, const QList<QAction *> &actions)
{
    // The contains() check lets attach() run again on the same window without adding an action
    // twice.
    for (QAction *action : actions)
        if (!window->actions().contains(action))
            window->addAction(action);
}

} // namespace MainMenu

// AddQuietAppMenu.h: the "Add App" menu of the quiet list. Each time it opens it offers the applications that
// have a window in the taskbar now, one entry per application, never Zinnet itself nor one already listed,
// sorted by name; below them "Choose from Applications…" opens the chooser of installed applications. A
// choice appends to the quiet list (one write). Main thread only.
#pragma once

#include "model/QuietApp.h"
#include "platform/DesktopWindows.h"
#include "settings-ui/AppChooserDialog.h"
#include "settings-ui/MenuButton.h"

#include <QPointer>

#include <functional>

class DesktopApps;
class Settings;

class AddQuietAppMenu : public MenuButton
{
    Q_OBJECT

public:
    // `windows` and `apps` may be null: nothing is then running, or installed, as far as the menu knows.
    AddQuietAppMenu(Settings &settings, DesktopWindows *windows, DesktopApps *apps, QWidget *parent = nullptr);

    // An application offered under "Open now", with the window it was found by.
    struct Offer {
        QuietApp app;
        DesktopWindows::ListedWindow window;
    };
    // The offers from the listed windows: taskbar windows only (normal, not skipping the taskbar), each
    // application once (its first window), none of process `ownPID` or Zinnet's id, none already `listed`;
    // named by `nameOf` the application id, silencing everything, sorted by name (case-insensitive, equal
    // names in window order).
    static QList<Offer> offered(const QList<DesktopWindows::ListedWindow> &windows, const QList<QuietApp> &listed,
        qint64 ownPID, const std::function<QString(const QString &)> &nameOf);

    // Appends the applications not listed yet, in order, in one write of the list.
    void add(const QList<QuietApp> &apps);
    static void addTo(Settings &settings, const QList<QuietApp> &apps);
    // Opens the chooser of installed applications beside the window (one at a time).
    void choose();
    // The open chooser, or null.
    AppChooserDialog *chooser() const { return m_chooser; }

    // The program's own process id, as offered() leaves it out (tests change it).
    qint64 ownPID = 0;

private:
    void populate(QMenu &menu);

    Settings &m_settings;
    DesktopWindows *m_windows;
    DesktopApps *m_apps;
    QPointer<AppChooserDialog> m_chooser;
};

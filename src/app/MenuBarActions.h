// MenuBarActions.h: what the tray menu asks of the application: its windows, the permission help and the
// click preview. Implemented by the application (AppDelegate) alone; the tray controller holds it weakly and
// does nothing through it once it is gone. Main thread only.
#pragma once

class AppModel;

class MenuBarActions
{
public:
    virtual ~MenuBarActions() = default;

    virtual void showSettings() = 0;
    virtual void showAbout() = 0;
    // Helps with input access unless listening is known to work.
    virtual void showPermissionHelp() = 0;
    // The model the settings window shows; the statistics item asks it for the statistics tab.
    virtual AppModel &model() const = 0;
    // One click of the current left sound: the press now, its release shortly after when release sounds are on.
    virtual void previewClick() = 0;
};

// Permissions.h: starting a fresh copy of the program once this one has quit, and opening the desktop's
// own settings where Zinnet sends the user. Main thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Permissions {

// The shell script of the relaunch helper: waits (at most about 10 s, checking every 0.1 s) for the old
// process ($1) to end, then starts the program ($2) with the remaining arguments. Everything outside
// comes in as positional parameters, never as script text.
QString relaunchScript();
// The arguments of "/bin/sh" for a relaunch of `program` with `arguments` after process `pid` ended.
QStringList relaunchShellArguments(qint64 pid, const QString &program, const QStringList &arguments);

// Starts the helper and asks the application to quit. When the helper cannot be started it logs
// "Could not start relaunch helper: …", beeps and returns false: this process keeps running normally.
bool relaunch(const QString &program, const QStringList &arguments);

// The commands that open the desktop's sound settings, of those installed: GNOME's, KDE's, then
// pavucontrol, in that order. `findExecutable` looks a program up in PATH.
QList<QStringList> soundSettingsCommands(const std::function<QString(const QString &)> &findExecutable);
bool canOpenSoundSettings();
// Opens the first of them that starts; logs when none does.
void openSoundSettings();

// Linux desktops have no input-access or tray settings pane to open: the items that would open them
// are hidden.
constexpr bool canOpenInputMonitoringSettings()
{
    return false;
}
constexpr bool canOpenMenuBarSettings()
{
    return false;
}

} // namespace Permissions

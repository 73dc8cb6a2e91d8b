// Permissions.cpp: the relaunch helper and the sound settings link.
#include "app/Permissions.h"

#include "platform/Log.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace Permissions {

QString relaunchScript()
{
    // The script probes process $1 with kill -0 up to 100 times, 0.1 s apart, so it waits at most
    // about 10 s. It then replaces itself with $2, passing the remaining arguments.
    return QStringLiteral(
        "i=0; while /bin/kill -0 \"$1\" 2>/dev/null && [ $i -lt 100 ]; do /bin/sleep 0.1; i=$((i+1)); done; "
        "app=\"$2\"; shift 2; exec \"$app\" \"$@\"");
}

QStringList relaunchShellArguments(qint64 pid, const QString &program, const QStringList &arguments)
{
    // Under sh -c, the word after the script becomes $0. That makes the pid $1 and the program $2,
    // which is why the script shifts 2. Passing the values as arguments means none of them is
    // spliced into the script text.
    return QStringList {QStringLiteral("-c"), relaunchScript(), QStringLiteral("zinnet-relaunch"),
               QString::number(pid), program}
    + arguments;
}

bool relaunch(const QString &program, const QStringList &arguments)
{
    QProcess helper;
    helper.setProgram(QStringLiteral("/bin/sh"));
    helper.setArguments(relaunchShellArguments(QCoreApplication::applicationPid(), program, arguments));
    // The helper outlives us: it must not hold our terminal's input or die with our output pipes.
    helper.setStandardInputFile(QProcess::nullDevice());
    QString error;
    // startDetached leaves the helper running after this process exits. On failure the method
    // logs, beeps and keeps the application running.
    if (!helper.startDetached()) {
        error = helper.errorString();
        qCCritical(lcPermissions).noquote() << QStringLiteral("Could not start relaunch helper: %1").arg(error);
        QApplication::beep();
        return false;
    }
    // The application quits only once the helper has started. The helper's wait on this pid keeps
    // the old and new instances from overlapping for up to 10 s.
    QCoreApplication::quit();
    return true;
}

QStringList soundSettingsCommand(const std::function<QString(const QString &)> &findExecutable)
{
    // The candidates are tried in a fixed order and the first found wins. An empty list means none
    // was found. The lookup is a parameter, so any search can be supplied.
    if (const QString gnome = findExecutable(QStringLiteral("gnome-control-center")); !gnome.isEmpty())
        return {gnome, QStringLiteral("sound")};
    if (const QString kde = findExecutable(QStringLiteral("systemsettings")); !kde.isEmpty())
        return {kde, QStringLiteral("kcm_pulseaudio")};
    if (const QString kde5 = findExecutable(QStringLiteral("systemsettings5")); !kde5.isEmpty())
        return {kde5, QStringLiteral("kcm_pulseaudio")};
    if (const QString pavu = findExecutable(QStringLiteral("pavucontrol")); !pavu.isEmpty())
        return {pavu, QStringLiteral("--tab=3")};
    return {};
}

namespace {

QStringList installedSoundSettingsCommand()
{
    // The installed lookup uses QStandardPaths::findExecutable, which searches PATH.
    return soundSettingsCommand([](const QString &name) { return QStandardPaths::findExecutable(name); });
}

} // namespace

bool canOpenSoundSettings()
{
    // This searches PATH again on every call, so newly installed tools are picked up.
    return !installedSoundSettingsCommand().isEmpty();
}

void openSoundSettings()
{
    const QStringList command = installedSoundSettingsCommand();
    if (command.isEmpty())
        return;
    // The first entry is the program and the rest are its arguments. A failed start is only
    // logged.
    if (!QProcess::startDetached(command.first(), command.mid(1)))
        qCWarning(lcPermissions).noquote() << "Could not open the sound settings with" << command.first();
}

} // namespace Permissions

// Permissions.cpp: the relaunch helper, the sound settings link and the input-access explanation.
#include "platform/Permissions.h"

#include "base/Log.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>

namespace Permissions {

QString relaunchScript()
{
    return QStringLiteral(
        "i=0; while /bin/kill -0 \"$1\" 2>/dev/null && [ $i -lt 100 ]; do /bin/sleep 0.1; i=$((i+1)); done; "
        "app=\"$2\"; shift 2; exec \"$app\" \"$@\"");
}

QStringList relaunchShellArguments(qint64 pid, const QString &program, const QStringList &arguments)
{
    return QStringList {
               QStringLiteral("-c"), relaunchScript(), QStringLiteral("zinnet-relaunch"), QString::number(pid), program}
    + arguments;
}

bool relaunch(const QString &program, const QStringList &arguments)
{
    QProcess helper;
    helper.setProgram(QStringLiteral("/bin/sh"));
    helper.setArguments(relaunchShellArguments(QCoreApplication::applicationPid(), program, arguments));
    // The helper and the copy it starts outlive us: they must not hold our terminal's input, nor write into
    // our output pipes, whose reader may be gone by then (a warning written there would kill the new copy
    // with SIGPIPE before it got going).
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.setStandardOutputFile(QProcess::nullDevice());
    helper.setStandardErrorFile(QProcess::nullDevice());
    QString error;
    if (!helper.startDetached()) {
        error = helper.errorString();
        qCCritical(lcPermissions).noquote() << QStringLiteral("Could not start relaunch helper: %1").arg(error);
        QApplication::beep();
        return false;
    }
    // Queued: a quit asked for before the event loop runs would otherwise be lost.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return true;
}

QList<QStringList> soundSettingsCommands(const std::function<QString(const QString &)> &findExecutable)
{
    const QList<QStringList> known {
        {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("systemsettings5"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("pavucontrol"), QStringLiteral("--tab=3")},
    };
    QList<QStringList> installed;
    for (QStringList command : known) {
        if (const QString path = findExecutable(command.first()); !path.isEmpty()) {
            command.first() = path;
            installed.append(command);
        }
    }
    return installed;
}

namespace {

    QList<QStringList> installedSoundSettingsCommands()
    {
        return soundSettingsCommands([](const QString &name) { return QStandardPaths::findExecutable(name); });
    }

} // namespace

bool canOpenSoundSettings()
{
    return !installedSoundSettingsCommands().isEmpty();
}

void openSoundSettings()
{
    // The next one only when one cannot be started.
    for (const QStringList &command : installedSoundSettingsCommands()) {
        if (QProcess::startDetached(command.first(), command.mid(1)))
            return;
        qCWarning(lcPermissions).noquote() << "Could not open the sound settings with" << command.first();
    }
}

} // namespace Permissions

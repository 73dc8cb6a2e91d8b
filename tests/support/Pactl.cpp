// Pactl.cpp: pactl as a child process.
#include "support/Pactl.h"

#include <QProcess>

namespace {

// Scans `pactl info` for the first line beginning with "field:" and returns the rest trimmed, so
// "Default Sink: x" gives "x"; empty when pactl fails or no line matches.
QString infoField(const QString &field, const QString &server)
{
    const std::optional<QString> info = Pactl::run({QStringLiteral("info")}, server);
    if (!info)
        return {};
    for (const QString &line : info->split(QLatin1Char('\n'))) {
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

} // namespace

namespace Pactl {

std::optional<QString> run(const QStringList &args, const QString &server)
{
    QProcess process;
    QStringList all;
    // With no server given, pactl picks its own default server.
    if (!server.isEmpty())
        all << QStringLiteral("--server=") + server;
    all << args;
    process.start(QStringLiteral("pactl"), all);
    // After the 5 s limit the child is killed and waited for, so it is not left running when the
    // QProcess goes away.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<int> loadModule(const QStringList &args, const QString &server)
{
    const std::optional<QString> out = run(QStringList{QStringLiteral("load-module")} + args, server);
    bool ok = false;
    // load-module prints the module's index; output that is not a number, or a failed run, leaves
    // `ok` false and gives none.
    const int index = out ? out->toInt(&ok) : -1;
    return ok ? std::optional<int>(index) : std::nullopt;
}

QString defaultSink(const QString &server)
{
    return infoField(QStringLiteral("Default Sink"), server);
}

QString defaultSource(const QString &server)
{
    return infoField(QStringLiteral("Default Source"), server);
}

} // namespace Pactl

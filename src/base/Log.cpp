// Log.cpp: category definitions and the standard-error handler.
#include "base/Log.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

Q_LOGGING_CATEGORY(lcApp, "app")
Q_LOGGING_CATEGORY(lcTap, "tap")
Q_LOGGING_CATEGORY(lcSound, "sound")
Q_LOGGING_CATEGORY(lcCustomSounds, "custom-sounds")
Q_LOGGING_CATEGORY(lcHaptics, "haptics")
Q_LOGGING_CATEGORY(lcMic, "mic")
Q_LOGGING_CATEGORY(lcShortcuts, "shortcuts")
Q_LOGGING_CATEGORY(lcStats, "stats")
Q_LOGGING_CATEGORY(lcRecording, "recording")
Q_LOGGING_CATEGORY(lcScreenRecording, "screen-recording")
Q_LOGGING_CATEGORY(lcLocation, "location")
Q_LOGGING_CATEGORY(lcPermissions, "permissions")
Q_LOGGING_CATEGORY(lcUpdates, "updates")
Q_LOGGING_CATEGORY(lcWhatsNew, "whats-new")

namespace {

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "notice";
    case QtCriticalMsg:
    case QtFatalMsg:
        return "error";
    }
    return "notice";
}

void writeLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = Log::formatLine(type, context.category, message).toUtf8() + '\n';
    // One fwrite per line keeps lines whole when several threads log at once.
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

namespace Log {

void install()
{
    qInstallMessageHandler(writeLine);
}

QString formatLine(QtMsgType type, const char *category, const QString &message)
{
    // Messages from Qt itself or from bare qDebug() come with the "default" category or a "qt.*" one.
    const QLatin1StringView name(category && *category ? category : "default");
    return QStringLiteral("zinnet[") + name + QStringLiteral("] ") + QLatin1StringView(levelName(type))
        + QStringLiteral(": ") + message;
}

} // namespace Log

// Log.cpp: category definitions and the standard-error handler.
#include "base/Log.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

// Debug lines are a library's remarks on the program's ordinary work: written only when asked for, as in
// QT_LOGGING_RULES="screen-recording.debug=true", so that they don't bury what the log is for.
Q_LOGGING_CATEGORY(lcApp, "app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTap, "tap", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSound, "sound", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCustomSounds, "custom-sounds", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHaptics, "haptics", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMic, "mic", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShortcuts, "shortcuts", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStats, "stats", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecording, "recording", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScreenRecording, "screen-recording", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLocation, "location", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPermissions, "permissions", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdates, "updates", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWhatsNew, "whats-new", QtInfoMsg)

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

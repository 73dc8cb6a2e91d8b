// Log.h: the program's logging categories and the handler that writes every line as
// "zinnet[<category>] <level>: <message>" to standard error (the journal picks it up from there).
// Levels: qCInfo for state changes ("info"), qCWarning for notable conditions ("notice"),
// qCCritical for failures ("error"); qCDebug ("debug") for a library's remarks that come with the program's
// ordinary work, written only where QT_LOGGING_RULES asks for them. Any thread may log except the audio render
// thread.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcTap)
Q_DECLARE_LOGGING_CATEGORY(lcSound)
Q_DECLARE_LOGGING_CATEGORY(lcCustomSounds)
Q_DECLARE_LOGGING_CATEGORY(lcHaptics)
Q_DECLARE_LOGGING_CATEGORY(lcMic)
Q_DECLARE_LOGGING_CATEGORY(lcShortcuts)
Q_DECLARE_LOGGING_CATEGORY(lcStats)
Q_DECLARE_LOGGING_CATEGORY(lcRecording)
Q_DECLARE_LOGGING_CATEGORY(lcScreenRecording)
Q_DECLARE_LOGGING_CATEGORY(lcLocation)
Q_DECLARE_LOGGING_CATEGORY(lcPermissions)
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)
Q_DECLARE_LOGGING_CATEGORY(lcWhatsNew)

namespace Log {

// Installs the handler for the whole process. Safe to call more than once.
void install();

// The line the handler writes for one message, without the trailing newline.
QString formatLine(QtMsgType type, const char *category, const QString &message);

} // namespace Log

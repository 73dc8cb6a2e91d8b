// KnownRecorders.cpp: the table itself. Every entry is a dedicated screen recorder, so each counts while it
// runs; none needs to be in front.
#include "model/KnownRecorders.h"

namespace KnownRecorders {

const QList<Recorder> &all()
{
    static const QList<Recorder> table {
        {QStringLiteral("com.obsproject.Studio"), QStringLiteral("OBS"), false, {QStringLiteral("obs")}},
        {QStringLiteral("simplescreenrecorder"), QStringLiteral("SimpleScreenRecorder"), false,
            {QStringLiteral("simplescreenrecorder")}},
        {QStringLiteral("kazam"), QStringLiteral("Kazam"), false, {QStringLiteral("kazam")}},
        {QStringLiteral("vokoscreenNG"), QStringLiteral("vokoscreenNG"), false, {QStringLiteral("vokoscreenNG")}},
        {QStringLiteral("com.uploadedlobster.peek"), QStringLiteral("Peek"), false, {QStringLiteral("peek")}},
    };
    return table;
}

QStringList names()
{
    QStringList result;
    for (const Recorder &recorder : all())
        result << recorder.name;
    return result;
}

QString commandName(const QString &executable)
{
    constexpr int kCommBytes = 15; // TASK_COMM_LEN less the terminating zero
    QByteArray bytes = executable.toUtf8();
    if (bytes.size() <= kCommBytes)
        return executable;
    bytes.truncate(kCommBytes);
    return QString::fromUtf8(bytes);
}

} // namespace KnownRecorders

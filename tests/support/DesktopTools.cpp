// DesktopTools.cpp: thin wrappers over the X command-line tools.
#include "support/DesktopTools.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace DesktopTools {

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<quint64> windowsNamed(const QString &title)
{
    QList<quint64> out;
    const QString text = run(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^") + title + QStringLiteral("$")});
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out.append(line.trimmed().toULongLong());
    return out;
}

QList<quint64> waitForWindows(const QString &title, int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QList<quint64> found;
    do {
        found = windowsNamed(title);
        if (found.size() == count)
            return found;
        QThread::msleep(50);
    } while (timer.elapsed() < timeoutMs);
    return found;
}

QRect geometry(quint64 window)
{
    const QString text = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    const auto number = [&](const char *label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(text).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

QString property(quint64 window, const QString &name)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), name});
}

QImage grabScreen()
{
    QTemporaryDir dir;
    const QString xwd = dir.filePath(QStringLiteral("screen.xwd"));
    const QString png = dir.filePath(QStringLiteral("screen.png"));
    run(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-out"), xwd});
    run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                                      xwd, png});
    return QImage(png);
}

void key(quint64 window, const QString &combination)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination});
}

} // namespace DesktopTools

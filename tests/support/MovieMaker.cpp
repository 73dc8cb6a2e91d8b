// MovieMaker.cpp: the ffmpeg command run as a child process, and the cache of the movies it generates.
#include "support/MovieMaker.h"

#include "support/BuildTree.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace MovieMaker {

namespace {

bool runFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
        QStringList {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg failed: " << arguments.join(QLatin1Char(' ')).toStdString() << "\n"
                      << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A movie made only from generated inputs is the same every time it is made. Each test runs in a process of
// its own, so a suite's fixture movies would be encoded again for every one of its tests: they are kept in
// the build tree instead, under a name made from everything that decides their bytes. Empty when the command
// reads a file, or doesn't end with its output.
QString cachedName(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.last().startsWith(QLatin1Char('-')))
        return {};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-i") && (i < 2 || arguments.at(i - 1) != QLatin1String("lavfi")))
            return {};
    }
    static const QByteArray tool = []() -> QByteArray {
        const QFileInfo ffmpeg(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")));
        return QFile::encodeName(ffmpeg.canonicalFilePath()) + ' ' + QByteArray::number(ffmpeg.size()) + ' '
            + QByteArray::number(ffmpeg.lastModified().toSecsSinceEpoch());
    }();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(tool);
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(arguments.at(i).toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex()) + QLatin1Char('.') + QFileInfo(arguments.last()).suffix();
}

} // namespace

bool ffmpeg(const QStringList &arguments)
{
    const QString name = cachedName(arguments);
    if (name.isEmpty())
        return runFfmpeg(arguments);
    const QString folder = BuildTree::path("test-fixtures");
    const QString kept = folder + QLatin1Char('/') + name;
    if (!QFileInfo::exists(kept)) {
        QDir().mkpath(folder);
        // Made under a name of this process's own and renamed when whole, so tests running side by side
        // never see half a movie; the extension stays last, since ffmpeg picks the format by it.
        const QString making = folder + QStringLiteral("/making-%1-").arg(::getpid()) + name;
        QStringList makingArguments = arguments;
        makingArguments.last() = making;
        if (!runFfmpeg(makingArguments)) {
            QFile::remove(making);
            return false;
        }
        if (::rename(QFile::encodeName(making).constData(), QFile::encodeName(kept).constData()) != 0) {
            ADD_FAILURE() << "could not keep " << making.toStdString();
            return false;
        }
    }
    QFile::remove(arguments.last());
    if (!QFile::copy(kept, arguments.last())) {
        ADD_FAILURE() << "could not copy " << kept.toStdString() << " to " << arguments.last().toStdString();
        return false;
    }
    // A copy is read-only when the kept file is; tests may change their copy (a rotation written in).
    QFile::setPermissions(arguments.last(), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

QString ffprobe(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"), QStringList {QStringLiteral("-v"), QStringLiteral("error")} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "ffprobe failed: " << arguments.join(QLatin1Char(' ')).toStdString() << "\n"
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList lavfi(const QString &graph)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph};
}

QStringList h264(bool lossless)
{
    QStringList arguments {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
        QStringLiteral("yuv420p")};
    if (lossless)
        arguments << QStringLiteral("-qp") << QStringLiteral("0");
    else
        arguments << QStringLiteral("-preset") << QStringLiteral("ultrafast");
    return arguments;
}

bool markerMovie(const QString &path, const QString &size, double seconds, int rate, bool withSound)
{
    const QString length = QString::number(seconds);
    QStringList arguments
        = lavfi(QStringLiteral("color=c=black:s=%1:r=%2:d=%3").arg(size).arg(rate).arg(length))
        + lavfi(QStringLiteral("color=c=white:s=16x16:r=%1:d=%2").arg(rate).arg(length));
    if (withSound)
        arguments += lavfi(QStringLiteral("aevalsrc=0.5*sin(2*PI*1000*t):s=48000:d=%1").arg(length));
    arguments << QStringLiteral("-filter_complex") << QStringLiteral("[0][1]overlay=x=100+150*t:y=60+80*t[v]")
              << QStringLiteral("-map") << QStringLiteral("[v]");
    if (withSound)
        arguments << QStringLiteral("-map") << QStringLiteral("2") << QStringLiteral("-c:a") << QStringLiteral("aac")
                  << QStringLiteral("-ac") << QStringLiteral("2");
    return ffmpeg(arguments + h264(true) << path);
}

QPointF markerCentre(double t)
{
    return {100 + 150 * t + 8, 60 + 80 * t + 8};
}

RecordingTrack markerTrack(int width, int height, double seconds)
{
    RecordingTrack track;
    track.duration = seconds;
    track.capture.rect = QRectF(0, 0, width, height);
    track.capture.videoWidth = width;
    track.capture.videoHeight = height;
    for (int i = 0; i <= int(seconds * 60); ++i) {
        const double t = i / 60.0;
        const QPointF at = markerCentre(t);
        track.events.push_back({t, RecordingTrack::Kind::Move, at.x(), at.y(), -1});
        if (i == 30 || i == 72) {
            track.events.push_back({t, RecordingTrack::Kind::Down, at.x(), at.y(), 0});
            track.events.push_back({t + 0.05, RecordingTrack::Kind::Up, at.x(), at.y(), 0});
        }
    }
    return track;
}

QPointF brightCentre(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0, x = 0, y = 0;
    for (int row = 0; row < rgb.height(); ++row) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(row));
        for (int col = 0; col < rgb.width(); ++col) {
            const double v = qGray(line[col]);
            sum += v;
            x += v * (col + 0.5);
            y += v * (row + 0.5);
        }
    }
    return sum > 0 ? QPointF(x / sum, y / sum) : QPointF(-1, -1);
}

} // namespace MovieMaker

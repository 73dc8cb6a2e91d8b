// FuzzSupport.cpp: the shared set-up and the failure report of the fuzz targets.
#include "FuzzSupport.h"

#include "media/FfmpegLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Fuzz {

namespace {

    std::unique_ptr<QTemporaryDir> s_folder;
    // Never destroyed: Qt's own globals, made while the application object was, go before this file's at exit,
    // and the application object's destructor would use them.
    QCoreApplication *s_app = nullptr;

    void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

void start(int *argc, char ***argv, App app)
{
    s_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zinnet-fuzz-XXXXXX"));
    const QByteArray home = QFile::encodeName(s_folder->path());
    setenv("HOME", home.constData(), 1);
    setenv("XDG_CONFIG_HOME", QByteArray(home + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", QByteArray(home + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", QByteArray(home + "/.cache").constData(), 1);
    setenv("XDG_VIDEOS_DIR", QByteArray(home + "/Videos").constData(), 1);
    // Most inputs make a reader log why they were refused: millions of lines would only slow the run.
    if (qEnvironmentVariableIntValue("ZINNET_FUZZ_LOG") != 1)
        qInstallMessageHandler(quiet);
    FfmpegLog::route();
    if (app == App::Gui) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        s_app = new QGuiApplication(*argc, *argv);
    } else {
        s_app = new QCoreApplication(*argc, *argv);
    }
}

QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString folder()
{
    return s_folder->path();
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = s_folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(__FILE__, __LINE__, "writeFile", QStringLiteral("can't write %1").arg(path));
    return path;
}

void fail(const char *file, int line, const char *condition, const QString &detail)
{
    std::fprintf(stderr, "\n%s:%d: broken promise: %s\n  %s\n", file, line, condition, qUtf8Printable(detail));
    std::fflush(stderr);
    std::abort();
}

} // namespace Fuzz

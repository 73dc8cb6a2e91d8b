// ReplayMain.cpp: main() of a fuzz target built without libFuzzer: runs the target once on every file it is
// given, and on every file of every folder it is given (in name order), so the normal test suite replays the
// seed corpus and every input that once broke a reader. On a failure the file is named before the process
// ends.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

char s_current[4096];

void nameCurrent(int signal)
{
    // Only async-signal-safe calls here: the input that broke the target, then the signal's usual end.
    const char prefix[] = "\nreplay: the input that failed: ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, s_current, std::strlen(s_current));
    (void)!write(STDERR_FILENO, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, nameCurrent);

    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        const QFileInfo info(path);
        if (info.isDir()) {
            for (const QFileInfo &file : QDir(path).entryInfoList(QDir::Files, QDir::Name))
                inputs << file.filePath();
        } else if (info.isFile()) {
            inputs << path;
        } else {
            std::fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    for (const QString &path : inputs) {
        std::snprintf(s_current, sizeof s_current, "%s", QFile::encodeName(path).constData());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "replay: can't read %s\n", s_current);
            return 2;
        }
        const QByteArray bytes = file.readAll();
        // A copy of exactly the input's size, so a read past its end is one past an allocation, as under libFuzzer.
        std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[std::max<qsizetype>(bytes.size(), 1)]);
        std::memcpy(data.get(), bytes.constData(), std::size_t(bytes.size()));
        LLVMFuzzerTestOneInput(data.get(), std::size_t(bytes.size()));
    }
    std::printf("replayed %lld inputs: none broke a promise\n", static_cast<long long>(inputs.size()));
    return 0;
}

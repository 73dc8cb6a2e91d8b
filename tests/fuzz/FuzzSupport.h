// FuzzSupport.h: what every fuzz target shares: a check that stops the run naming the promise a reader
// broke (libFuzzer keeps the input, the replay names its file), the application object and private home
// the readers need, and files in a folder of the process's own.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

enum class App { Core, Gui };

// Makes the application object (a QGuiApplication on the offscreen platform for Gui), points HOME and the
// XDG folders at a private temporary folder and silences the log (ZINNET_FUZZ_LOG=1 keeps it). Once per
// process, from LLVMFuzzerInitialize.
void start(int *argc, char ***argv, App app);

// The input as bytes, without copying; valid during the call only.
QByteArray bytes(const std::uint8_t *data, std::size_t size);

// A folder of this process's own, removed at exit.
QString folder();
// Writes `bytes` as `name` in folder() (replacing what was there) and gives its path.
QString writeFile(const QString &name, const QByteArray &bytes);

// Reports the broken promise with what the target adds and ends the process with SIGABRT.
[[noreturn]] void fail(const char *file, int line, const char *condition, const QString &detail);

} // namespace Fuzz

// Checks a promise of the program about what it made of the input.
#define FUZZ_CHECK(condition, detail)                                                                             \
    do {                                                                                                          \
        if (!(condition))                                                                                         \
            Fuzz::fail(__FILE__, __LINE__, #condition, detail);                                                   \
    } while (0)

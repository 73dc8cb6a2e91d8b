// MediaLibraries.cpp: opening FFmpeg's libraries by soname and binding the trampolines' slots.
#include "media/MediaLibraries.h"

#include "base/Log.h"
#include "media/FfmpegTrampolines.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
std::vector<std::function<void()>> g_actions; // under g_mutex until loaded

#ifdef ZINNET_FFMPEG_LINKED
// The program links FFmpeg (a processor without trampolines, or ZINNET_LINK_FFMPEG): the libraries were mapped
// with it at start.
std::atomic<bool> g_loaded {true};

Expected<void> loadFor(const char *)
{
    return {};
}
#else
std::atomic<bool> g_loaded {false};

// Debian names a library's package after its soname: libavcodec.so.59 comes in libavcodec59.
QString packageOf(const QString &soname)
{
    const qsizetype so = soname.indexOf(QStringLiteral(".so."));
    return so < 0 ? soname : soname.left(so) + soname.mid(so + 4);
}

Expected<void> loadFor(const char *firstCall)
{
    if (g_loaded.load(std::memory_order_acquire))
        return {};
    std::unique_lock lock(g_mutex);
    if (g_loaded.load(std::memory_order_acquire))
        return {};

    // A failed attempt leaves what it opened open: a later one opens the same libraries again.
    std::vector<void *> handles;
    for (int i = 0; i < FfmpegTrampolines::kLibraryCount; ++i) {
        const char *soname = FfmpegTrampolines::kLibraries[i];
        dlerror();
        void *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const QString name = QString::fromLatin1(soname);
            return Error {QStringLiteral("Zinnet can't load FFmpeg's %1 (package %2): %3")
                              .arg(name, packageOf(name), QString::fromLocal8Bit(dlerror()))};
        }
        handles.push_back(handle);
    }
    std::vector<void *> functions(static_cast<std::size_t>(FfmpegTrampolines::kSymbolCount));
    for (int i = 0; i < FfmpegTrampolines::kSymbolCount; ++i) {
        const FfmpegTrampolines::Symbol &symbol = FfmpegTrampolines::kSymbols[i];
        // Looked up in the library's own handle, never in the program, whose trampolines bear the same names.
        functions[std::size_t(i)] = dlsym(handles[std::size_t(symbol.library)], symbol.name);
        if (!functions[std::size_t(i)])
            return Error {QStringLiteral("Zinnet can't use the installed FFmpeg: %1 lacks the function %2")
                              .arg(QString::fromLatin1(FfmpegTrampolines::kLibraries[symbol.library]),
                                  QString::fromLatin1(symbol.name))};
    }
    for (int i = 0; i < FfmpegTrampolines::kSymbolCount; ++i)
        __atomic_store_n(&zinnet_ffmpeg_slots[i], functions[std::size_t(i)], __ATOMIC_RELEASE);
    g_loaded.store(true, std::memory_order_release);
    if (firstCall)
        qCInfo(lcSound).noquote() << QStringLiteral("Loaded the media libraries at a call of %1")
                                         .arg(QString::fromLatin1(firstCall));
    else
        qCInfo(lcSound) << "Loaded the media libraries";

    const std::vector<std::function<void()>> actions = std::move(g_actions);
    g_actions.clear();
    lock.unlock();
    for (const auto &action : actions)
        action();
    return {};
}
#endif

} // namespace

namespace MediaLibraries {

Expected<void> load()
{
    return loadFor(nullptr);
}

bool isLoaded()
{
    return g_loaded.load(std::memory_order_acquire);
}

void whenLoaded(std::function<void()> action)
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_loaded.load(std::memory_order_acquire)) {
            g_actions.push_back(std::move(action));
            return;
        }
    }
    action();
}

} // namespace MediaLibraries

#ifndef ZINNET_FFMPEG_LINKED
void *zinnet_ffmpeg_bind(long index)
{
    const char *name = FfmpegTrampolines::kSymbols[index].name;
    const Expected<void> loaded = loadFor(name);
    if (!loaded) // a caller that didn't load first has no way to hear of the failure
        qFatal("%s: %s", name, qPrintable(loaded.error().message));
    return __atomic_load_n(&zinnet_ffmpeg_slots[index], __ATOMIC_ACQUIRE);
}
#endif

// SettingsFileFuzz.cpp: a whole preferences file, edited or damaged by hand, read as the program reads it at
// start by every part that keeps a preference. Promises checked: every value within its range, what each
// writer makes of what was read reads back the same, a change reaches the file, and a copy kept of a file
// with lines that could not be read holds the file as it was.
#include "FuzzSupport.h"
#include "SettingsReaders.h"

#include "model/Settings.h"
#include "platform/UserDefaults.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const QString path = Fuzz::writeFile(QStringLiteral("Zinnet.conf"), bytes);
    for (const QString &leftover : {QStringLiteral(".unreadable"), QStringLiteral(".lock")})
        QFile::remove(path + leftover);
    {
        UserDefaults defaults(path);
        SettingsReaders::check(defaults);
        // The user changes one setting: the file is written over, and what it held is read again the same.
        Settings settings(defaults);
        settings.setVolume(0.25);
        defaults.sync();
    }
    UserDefaults again(path);
    FUZZ_CHECK(Settings(again).volume() == 0.25, QStringLiteral("a change did not reach the file"));
    QFile kept(path + QStringLiteral(".unreadable"));
    if (kept.open(QIODevice::ReadOnly))
        FUZZ_CHECK(kept.readAll() == bytes, QStringLiteral("the copy kept is not the file as it was"));
    return 0;
}

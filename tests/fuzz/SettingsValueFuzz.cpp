// SettingsValueFuzz.cpp: one stored value, as a hand-edited file or a "-key value" argument gives it, under
// every key the program reads, and the value readers that take it as text or bytes. Promises checked: each
// reader's value stays within its range, and what each writer makes of what was read reads back the same.
#include "FuzzSupport.h"
#include "SettingsReaders.h"

#include "input/ClickShortcutStore.h"
#include "model/HexColor.h"
#include "model/QuietApp.h"
#include "model/ScrollSound.h"
#include "model/SoundChoice.h"
#include "pet/PetSettings.h"
#include "platform/UserDefaults.h"
#include "recorder/RecorderController.h"

#include <QStringList>

#include <cmath>

namespace {

// The readers of a text or of bytes, with their writers.
void checkValueReaders(const QByteArray &bytes, const QString &text)
{
    if (const std::optional<std::uint32_t> rgb = HexColor::parse(text))
        FUZZ_CHECK(HexColor::parse(HexColor::format(*rgb)) == rgb, text);
    if (const std::optional<SoundChoice> choice = SoundChoice::fromId(text))
        FUZZ_CHECK(SoundChoice::fromId(choice->id()) == choice, text);
    if (const std::optional<ScrollSound> sound = ScrollSound::fromId(text))
        FUZZ_CHECK(ScrollSound::fromId(sound->id()) == sound, text);
    if (const std::optional<QList<QuietApp>> apps = QuietApp::decodeList(bytes))
        FUZZ_CHECK(QuietApp::decodeList(QuietApp::encodeList(*apps)) == apps, QString::fromUtf8(QuietApp::encodeList(*apps)));
    SettingsReaders::checkBindings(ClickShortcutStore::decodeBindings(bytes));
    if (const std::optional<PetSettings::Size> size = PetSettings::sizeNamed(text))
        FUZZ_CHECK(PetSettings::sizeNamed(PetSettings::sizeName(*size)) == size, text);
    for (const QVariant &value : {QVariant(text), QVariant(bytes)}) {
        const double number = UserDefaults::toDouble(value);
        FUZZ_CHECK(!UserDefaults::toBool(value) || number != 0 || !std::isfinite(number),
            QStringLiteral("true, yet the number %1: %2").arg(number).arg(text));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv, Fuzz::App::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = Fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    checkValueReaders(bytes, text);

    // The value under every key, as the command line's "-key value" gives it: the program's layer of text.
    QStringList arguments = {QStringLiteral("zinnet")};
    for (const char *const *key = SettingsReaders::keys(); *key; ++key)
        arguments << QLatin1Char('-') + QLatin1String(*key) << text;
    const QString path = Fuzz::folder() + QStringLiteral("/none.conf");
    UserDefaults defaults(path);
    defaults.setArguments(arguments);
    SettingsReaders::check(defaults);
    return 0;
}

// CustomSounds.cpp: the three slots, their files and their names.
#include "feedback/CustomSounds.h"

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "feedback/CustomAudio.h"
#include "feedback/Waveform.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <system_error>

namespace {

constexpr double kReadSeconds = 0.35;
constexpr double kImportSeconds = 20;
constexpr qint64 kMaxNamesBytes = 1 << 20;

} // namespace

CustomSounds::CustomSounds(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(directory.isEmpty() ? defaultDirectory() : directory)
{
    reload();
}

QString CustomSounds::defaultDirectory()
{
    return Paths::programFolder() + QStringLiteral("/CustomSounds");
}

QString CustomSounds::fileName(Slot slot)
{
    return caseName(kCustomSlotNames, slot) + QStringLiteral(".wav");
}

QString CustomSounds::defaultName(Slot slot)
{
    switch (slot) {
    case Slot::Press:
        return QStringLiteral("Press");
    case Slot::Release:
        return QStringLiteral("Release");
    case Slot::Tick:
        return QStringLiteral("Scroll tick");
    }
    return {};
}

CustomSounds::Names CustomSounds::readNames() const
{
    Names names;
    QFile file(m_directory + QStringLiteral("/names.json"));
    if (!file.exists())
        return names;
    // Only a regular file is opened: the names are read at start, and the open of a named pipe would wait for
    // a writer, for ever without one. Anything else counts as damaged and stays as it is.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxNamesBytes) {
        names.damaged = true;
        return names;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) {
        names.damaged = true;
        return names;
    }
    // What can still be known: every slot whose entry is a text keeps it.
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            names.byKey[it.key()] = it.value().toString();
        else
            names.damaged = true;
    }
    return names;
}

void CustomSounds::writeNames(const Names &names) const
{
    const QString path = m_directory + QStringLiteral("/names.json");
    if (names.damaged) {
        // Writing replaces what could not be read; keep it beside, in case the names in it matter to someone.
        const QString kept = path + QStringLiteral(".unreadable");
        QFile::remove(kept);
        if (QFile::rename(path, kept))
            qCWarning(lcCustomSounds).noquote()
                << QStringLiteral("names.json could not be read; kept it as %1").arg(kept);
        else
            qCWarning(lcCustomSounds).noquote() << QStringLiteral("names.json could not be read nor kept");
    }
    QJsonObject object;
    for (const auto &[key, name] : names.byKey)
        object.insert(key, name);
    if (const Expected<void> written = AtomicFile::write(path, QJsonDocument(object).toJson()); !written)
        qCWarning(lcCustomSounds).noquote()
            << QStringLiteral("Could not update names.json: %1").arg(written.error().message);
}

QString CustomSounds::filePath(Slot slot) const
{
    return m_directory + QLatin1Char('/') + fileName(slot);
}

std::optional<std::vector<float>> CustomSounds::samples(Slot slot) const
{
    const auto found = m_samples.find(slot);
    return found == m_samples.end() ? std::nullopt : std::optional(found->second);
}

std::optional<QString> CustomSounds::readError(Slot slot) const
{
    const auto found = m_readErrors.find(slot);
    return found == m_readErrors.end() ? std::nullopt : std::optional(found->second);
}

void CustomSounds::reload()
{
    const std::map<QString, QString> names = readNames().byKey;
    std::map<Slot, Info> slots;
    m_samples.clear();
    m_readErrors.clear();
    for (const auto &[slot, key] : kCustomSlotNames) {
        const QString path = filePath(slot);
        if (!QFileInfo::exists(path))
            continue;
        Expected<std::vector<float>> samples = CustomAudio::read(path, kReadSeconds);
        if (!samples) {
            m_readErrors.emplace(slot, samples.error().message);
            continue;
        }
        if (samples->empty())
            continue;
        Info info;
        const auto name = names.find(QString::fromLatin1(key));
        info.name = name != names.end() ? name->second : defaultName(slot);
        info.duration = double(samples->size()) / CustomAudio::kSampleRate;
        const std::span<const float> alone(*samples);
        const std::vector<std::vector<float>> bars = Waveform::peaks(std::span(&alone, 1), 22, 1920, 60, 0.8f);
        if (!bars.empty())
            info.peaks = bars.front();
        slots.emplace(slot, std::move(info));
        m_samples.emplace(slot, std::move(*samples));
    }
    if (slots != m_slots) {
        m_slots = std::move(slots);
        Q_EMIT changed();
    }
}

void CustomSounds::setLastError(std::optional<QString> error)
{
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT changed();
}

void CustomSounds::importFile(const QString &path, Slot slot)
{
    const QString key = caseName(kCustomSlotNames, slot);
    const auto finish = [this] {
        reload();
        if (onChange)
            onChange();
    };
    // Every failure keeps the slot's sound, says why under the rows and in the log.
    const auto fail = [&](const QString &reason) {
        qCWarning(lcCustomSounds).noquote()
            << QStringLiteral("Did not import %1 as the custom %2 sound: %3").arg(path, key, reason);
        setLastError(reason);
        finish();
    };

    // Only a regular file can hold a sound. Anything else is refused unopened: a named pipe's open waits for
    // a writer, for ever without one, and it would stop the main thread (and every click sound) meanwhile.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return fail(QStringLiteral("\u201c%1\u201d is not a sound file.").arg(info.fileName()));
    const auto samples = CustomAudio::read(path, kImportSeconds);
    if (!samples || samples->empty()) {
        // A file that can't even be opened (gone since it was dropped or chosen, or not ours to read) is told
        // in the system's words, like the other file-system errors.
        if (QFile probe(path); !probe.open(QIODevice::ReadOnly))
            return fail(probe.errorString());
        return fail(CustomAudio::description(CustomAudio::ImportError::Unreadable));
    }
    const Expected<std::vector<float>> cleaned = CustomAudio::process(*samples);
    if (!cleaned)
        return fail(cleaned.error().message);
    std::error_code code;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(m_directory).toStdString()), code);
    if (code)
        return fail(QString::fromLocal8Bit(code.message().c_str()));
    const Expected<void> written = CustomAudio::write(*cleaned, m_directory + QLatin1Char('/') + fileName(slot));
    if (!written)
        return fail(written.error().message);
    Names names = readNames();
    names.byKey[key] = QFileInfo(path).fileName();
    writeNames(names);
    setLastError(std::nullopt);
    qCInfo(lcCustomSounds).noquote()
        << QStringLiteral("Imported a custom %1 sound (%2 samples)").arg(key).arg(cleaned->size());
    finish();
}

void CustomSounds::remove(Slot slot)
{
    const QString key = caseName(kCustomSlotNames, slot);
    QFile file(filePath(slot));
    std::optional<QString> error;
    if (file.exists() && !file.remove()) {
        // The slot would come back at the next start: say so rather than show it emptied.
        error = QStringLiteral("Zinnet couldn't remove the sound: %1").arg(file.errorString());
        qCCritical(lcCustomSounds).noquote() << QStringLiteral("Could not remove the custom %1 sound %2: %3")
                                                    .arg(key, file.fileName(), file.errorString());
    } else {
        Names names = readNames();
        if (names.byKey.erase(key))
            writeNames(names);
    }
    setLastError(error);
    reload();
    if (onChange)
        onChange();
}

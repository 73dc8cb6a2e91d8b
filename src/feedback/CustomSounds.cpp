// CustomSounds.cpp: the three slots, their files and their names.
#include "feedback/CustomSounds.h"

#include "feedback/CustomAudio.h"
#include "feedback/Waveform.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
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

std::map<QString, QString> CustomSounds::readNames() const
{
    std::map<QString, QString> names;
    QFile file(m_directory + QStringLiteral("/names.json"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return names;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return names;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return {}; // not a map of texts: as if there were none
        names[it.key()] = it.value().toString();
    }
    return names;
}

void CustomSounds::writeNames(const std::map<QString, QString> &names) const
{
    QJsonObject object;
    for (const auto &[key, name] : names)
        object.insert(key, name);
    if (!AtomicFile::write(m_directory + QStringLiteral("/names.json"), QJsonDocument(object).toJson()))
        qCWarning(lcCustomSounds) << "Could not update names.json";
}

void CustomSounds::reload()
{
    const std::map<QString, QString> names = readNames();
    std::map<Slot, Info> slots;
    for (const auto &[slot, key] : kCustomSlotNames) {
        const auto samples = CustomAudio::read(m_directory + QLatin1Char('/') + fileName(slot), kReadSeconds);
        if (!samples || samples->empty())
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

    const auto samples = CustomAudio::read(path, kImportSeconds);
    if (!samples || samples->empty()) {
        setLastError(CustomAudio::description(CustomAudio::ImportError::Unreadable));
        return finish();
    }
    const Expected<std::vector<float>> cleaned = CustomAudio::process(*samples);
    if (!cleaned) {
        setLastError(cleaned.error().message);
        return finish();
    }
    std::error_code code;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(m_directory).toStdString()), code);
    if (code) {
        setLastError(QString::fromLocal8Bit(code.message().c_str()));
        return finish();
    }
    const Expected<void> written = CustomAudio::write(*cleaned, m_directory + QLatin1Char('/') + fileName(slot));
    if (!written) {
        setLastError(written.error().message);
        return finish();
    }
    std::map<QString, QString> names = readNames();
    names[key] = QFileInfo(path).fileName();
    writeNames(names);
    setLastError(std::nullopt);
    qCInfo(lcCustomSounds).noquote()
        << QStringLiteral("Imported a custom %1 sound (%2 samples)").arg(key).arg(cleaned->size());
    finish();
}

void CustomSounds::remove(Slot slot)
{
    QFile::remove(m_directory + QLatin1Char('/') + fileName(slot));
    std::map<QString, QString> names = readNames();
    if (names.erase(caseName(kCustomSlotNames, slot)))
        writeNames(names);
    setLastError(std::nullopt);
    reload();
    if (onChange)
        onChange();
}

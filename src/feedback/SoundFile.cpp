// SoundFile.cpp: finding and reading a recorded sound.
#include "feedback/SoundFile.h"

#include "base/Log.h"

#include <QFileInfo>

SoundFile::SoundFile(QString resourceDir, Decoder decoder)
    : m_resourceDir(std::move(resourceDir))
    , m_decoder(std::move(decoder))
{
}

std::optional<Synth::Samples> SoundFile::load(const QString &name) const
{
    if (!m_decoder || m_resourceDir.isEmpty())
        return std::nullopt;
    const QFileInfo file(m_resourceDir + QStringLiteral("/Sounds/") + name + QStringLiteral(".wav"));
    // Only a regular file counts; an empty one (a placeholder) is as good as none.
    if (!file.isFile() || file.size() == 0)
        return std::nullopt;
    Expected<std::vector<float>> samples = m_decoder(file.filePath());
    if (!samples) {
        qCCritical(lcSound).noquote() << QStringLiteral("Could not read %1: %2").arg(name, samples.error().message);
        return std::nullopt;
    }
    if (samples->empty())
        return std::nullopt;
    qCInfo(lcSound).noquote() << QStringLiteral("Loaded recorded sound %1").arg(name);
    return std::move(*samples);
}

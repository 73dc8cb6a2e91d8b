// SoundFile.h: the recorded sounds that may ship in the resources: "Sounds/<name>.wav" replaces the
// synthesized sound of that name. Reading goes through a decoder the program installs (FFmpeg, local
// files only), so this stays free of file-format code. Main thread.
#pragma once

#include "base/Expected.h"
#include "feedback/Synth.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SoundFile
{
public:
    // Reads a file as mono 48 kHz float samples (mixing channels down, converting the rate); the error
    // says why it could not.
    using Decoder = std::function<Expected<std::vector<float>>(const QString &path)>;

    // `resourceDir` holds the "Sounds" folder; without a decoder no recorded sound is ever found.
    SoundFile(QString resourceDir, Decoder decoder);

    const QString &resourceDir() const { return m_resourceDir; }

    // The samples of the recorded sound `name`, or none: silently when there is no such file or it is
    // empty; logging "Could not read <name>: <why>" when it cannot be decoded. A sound found is logged as
    // "Loaded recorded sound <name>".
    std::optional<Synth::Samples> load(const QString &name) const;

private:
    QString m_resourceDir;
    Decoder m_decoder;
};

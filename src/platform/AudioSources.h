// AudioSources.h: the sound server's inputs a recording can take a microphone from, for the recorder
// bar's microphone menu: real input sources only (never a monitor of an output), the default one first.
// [main]; asks the server synchronously with a short bound.
#pragma once

#include "base/Expected.h"

#include <QList>
#include <QString>

struct AudioSource
{
    QString id; // the source's name on the server, what a recording is asked to record
    QString name; // its description, for people
    bool operator==(const AudioSource &) const = default;
};

namespace AudioSources {

// Fails with the library's reason when the sound server can't be reached.
Expected<QList<AudioSource>> inputs();

} // namespace AudioSources

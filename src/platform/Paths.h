// Paths.h: where the program finds its resources and keeps its files on this machine.
#pragma once

#include <QString>

namespace Paths {

// The resources folder: <the program's folder>/../share/zinnet, so that the build tree and an installed
// prefix look the same. Needs a QCoreApplication.
QString resourceDir();
// A file or folder inside the resources, e.g. resource("Sounds/crisp-down.wav").
QString resource(const QString &relative);
// The program's own folder for its data: $XDG_DATA_HOME/Zinnet ("stats.json", "CustomSounds/").
QString programFolder();
// The user's videos folder: XDG_VIDEOS_DIR from xdg-user-dirs, else ~/Videos.
QString videosFolder();
// The default recordings folder: the user's videos folder + "/Zinnet".
QString defaultRecordingsFolder();
// An absolute path with the home folder at its start written as "~" ("~/Videos/Zinnet"); other paths as they are.
QString withTilde(const QString &path);

} // namespace Paths

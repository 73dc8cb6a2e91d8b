// Trash.h: moving a file to the user's freedesktop trash ($XDG_DATA_HOME/Trash), with the reason when it
// can't. Qt's QFile::moveToTrash is used, after making sure the home trash is a folder: when Qt can't
// establish it, it goes on with an empty trash path and moves the file into a "files" folder under the
// current working directory instead of failing. Any thread.
#pragma once

#include "base/Expected.h"

#include <QString>

namespace Trash {

// Makes the home trash folder when it is missing; fails when it can't be made or is not a folder.
Expected<void> ensureHomeTrash();
// Moves `path` to the trash; fails with the reason, the file left where it was.
Expected<void> move(const QString &path);

} // namespace Trash

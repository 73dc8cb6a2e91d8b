// PrivateFolder.h: a folder only this user can enter, for files handed to other programs: under
// $XDG_RUNTIME_DIR when there is one, else a per-user folder in the shared temporary directory, accepted only
// when it is a real directory of ours (another user could have made it first, or put a link there).
#pragma once

#include <QString>

#include <optional>

namespace PrivateFolder {

// `$XDG_RUNTIME_DIR/<runtimeName>`, created with mode 0700; without a runtime folder,
// `<temporary folder>/<tempPrefix>-<uid>`, created with mode 0700 or, when it exists, accepted only when lstat
// shows a directory (no link) owned by us, whose mode is then set to 0700. None when neither can be had.
std::optional<QString> ensure(const QString &runtimeName, const QString &tempPrefix);

} // namespace PrivateFolder

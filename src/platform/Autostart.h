// Autostart.h: the XDG autostart entry that starts the program at login
// ($XDG_CONFIG_HOME/autostart/app.zinnet.Zinnet.desktop). Enabled means the file exists and is not
// marked Hidden=true; users and other tools may edit or delete it at any time, so it is read afresh
// on every question.
#pragma once

#include "base/Expected.h"

#include <QString>
#include <QStringList>

namespace Autostart {

QString filePath();
bool isEnabled();
// Writes the entry (atomically) so that it starts `program` with `arguments`.
Expected<void> enable(const QString &program, const QStringList &arguments = {});
// Removes the entry; a missing entry is already disabled.
Expected<void> disable();

// One argument of a desktop entry's Exec line, quoted as the Desktop Entry format requires.
QString quoteExecArgument(const QString &argument);

} // namespace Autostart

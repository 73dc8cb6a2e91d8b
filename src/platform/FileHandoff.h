// FileHandoff.h: handing a file to the rest of the desktop: the default application, an application the user
// picks (through the desktop portal), an e-mail (xdg-email), the file manager, web addresses and folders, and
// the clipboard as a file a file manager or chat can paste. Nothing here shows anything to the user: the answers
// say whether a way exists or the request was sent, and an address or folder that no application opens is
// reported to a caller that asks, who tells the user. Main thread only.
#pragma once

#include "base/Expected.h"

#include <QString>

#include <functional>

class QMimeData;
class QUrl;

namespace FileHandoff {

// Opens the file in the desktop's default application for its type.
bool openInDefaultApp(const QString &path);

// Whether the desktop portal answers on the session bus (its OpenURI lets the user pick an application).
bool canOpenWith();
// Asks the portal to let the user choose the application for the file.
bool openWith(const QString &path);

// Whether xdg-email is installed.
bool canEmail();
// Starts a new e-mail with the file attached (xdg-email --attach; arguments as a list, never a shell line).
bool email(const QString &path);

// What hears that no application on this desktop opens an address or a folder: a sentence that names it, says
// so and suggests a way out, for an alert.
using NothingOpens = std::function<void(const Error &)>;

// Opens a web address, or a folder (a file: URL), with the desktop's opener: xdg-open when it is installed, else
// what Qt finds. `nothingOpens` hears it, later, when there is no opener or xdg-open found no application (its
// exit code 3); the failure is logged either way, at info level when nobody hears it.
void open(const QUrl &url, NothingOpens nothingOpens = {});
// Shows the file selected in the file manager (org.freedesktop.FileManager1), else opens its folder as open()
// does.
void showInFolder(const QString &path, NothingOpens nothingOpens = {});

// The file as a clipboard item: a text/uri-list, the GNOME file managers' copied-files form and plain text.
QMimeData *fileMimeData(const QString &path);
// Puts fileMimeData on the clipboard.
void copyFile(const QString &path);

} // namespace FileHandoff

// FileHandoff.h: handing a file to the rest of the desktop: the default application, an application the user
// picks (through the desktop portal), an e-mail (xdg-email), the file manager, and the clipboard as a file a
// file manager or chat can paste. Nothing here reports a failure to the user; the answers say whether a way
// exists or the request was sent. Main thread only.
#pragma once

#include <QString>

class QMimeData;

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

// Shows the file selected in the file manager (org.freedesktop.FileManager1), else opens its folder.
bool showInFolder(const QString &path);

// The file as a clipboard item: a text/uri-list, the GNOME file managers' copied-files form and plain text.
QMimeData *fileMimeData(const QString &path);
// Puts fileMimeData on the clipboard.
void copyFile(const QString &path);

} // namespace FileHandoff

// FileHandoff.cpp: the desktop's ways of taking a file, over D-Bus, xdg-utils and the clipboard.
#include "platform/FileHandoff.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

bool serviceAnswers(const QString &name)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    if (bus->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

} // namespace

namespace FileHandoff {

bool openInDefaultApp(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool canOpenWith()
{
    return serviceAnswers(kPortal);
}

bool openWith(const QString &path)
{
    // The portal takes the file as an open descriptor, so it works for sandboxed receivers too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd); // the descriptor object keeps its own duplicate
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"));
    call << QString() << QVariant::fromValue(descriptor) << QVariantMap {{QStringLiteral("ask"), true}};
    return QDBusConnection::sessionBus().send(call);
}

bool canEmail()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

bool email(const QString &path)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    return !program.isEmpty() && QProcess::startDetached(program, {QStringLiteral("--attach"), path});
}

bool showInFolder(const QString &path)
{
    const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
    if (serviceAnswers(fileManager)) {
        QDBusMessage call = QDBusMessage::createMethodCall(fileManager, QStringLiteral("/org/freedesktop/FileManager1"),
            fileManager, QStringLiteral("ShowItems"));
        call << QStringList {QUrl::fromLocalFile(path).toString()} << QString();
        if (QDBusConnection::sessionBus().send(call))
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

QMimeData *fileMimeData(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    auto *data = new QMimeData;
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    data->setText(path);
    return data;
}

void copyFile(const QString &path)
{
    QGuiApplication::clipboard()->setMimeData(fileMimeData(path));
}

} // namespace FileHandoff

// FileHandoff.cpp: the desktop's ways of taking a file, over D-Bus, xdg-utils and the clipboard.
#include "platform/FileHandoff.h"

#include "base/Log.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QDir>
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

// xdg-open's exit code when it found no way to open what it was given.
constexpr int kNoMethod = 3;

Error nothingOpensError(const QUrl &url)
{
    if (url.isLocalFile())
        return {QStringLiteral("No application on this desktop opens folders, so \u201c%1\u201d can't be shown. "
                               "Install a file manager, or open the folder yourself.")
                .arg(QDir::toNativeSeparators(url.toLocalFile()))};
    return {QStringLiteral("No application on this desktop opens web addresses, so %1 can't be opened. "
                           "Install a web browser, or open the address in one yourself.")
            .arg(url.toDisplayString())};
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

void open(const QUrl &url, NothingOpens nothingOpens)
{
    const auto fail = [url, nothingOpens] {
        const QString what = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
        // Told to the user it is worth noting; a courtesy nobody asked for (showing a saved file) only failed
        // to happen.
        if (!nothingOpens) {
            qCInfo(lcApp).noquote() << "No application opens" << what;
            return;
        }
        qCWarning(lcApp).noquote() << "No application opens" << what;
        nothingOpens(nothingOpensError(url));
    };
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            fail();
        return;
    }
    // Watched rather than started detached, for its answer. One still running when the program ends (it waits
    // for some applications to close) is never deleted, so it is not killed either.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, fail](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == kNoMethod)
            fail();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        fail();
    });
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

void showInFolder(const QString &path, NothingOpens nothingOpens)
{
    const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");
    if (serviceAnswers(fileManager)) {
        QDBusMessage call = QDBusMessage::createMethodCall(fileManager, QStringLiteral("/org/freedesktop/FileManager1"),
            fileManager, QStringLiteral("ShowItems"));
        call << QStringList {QUrl::fromLocalFile(path).toString()} << QString();
        if (QDBusConnection::sessionBus().send(call))
            return;
    }
    open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), std::move(nothingOpens));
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

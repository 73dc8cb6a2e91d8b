// AddQuietAppMenu.cpp: the offered applications, the menu's entries and the chooser's answer.
#include "settings-ui/AddQuietAppMenu.h"

#include "model/Settings.h"
#include "platform/AppIcon.h"
#include "platform/DesktopApps.h"
#include "platform/SingleInstance.h"
#include "settings-ui/AppChooserDialog.h"
#include "theme/Theme.h"

#include <QCollator>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QSet>

#include <algorithm>

namespace {

constexpr qreal kHeadingFontSize = 11;
constexpr int kMenuIconSide = 16;

// The window's own icon, when it publishes one.
QIcon iconOf(const DesktopWindows::ListedWindow &window)
{
    const QSize size = window.iconSize;
    // The pixels must fill the stated size exactly, so 16 × 16 needs 256 values; any other count
    // or an empty size gives no icon.
    if (size.isEmpty() || window.iconPixels.size() != qsizetype(size.width()) * size.height())
        return {};
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        // Each row of the window's pixels is copied into the image's row as 32-bit ARGB values.
        std::copy_n(window.iconPixels.constData() + qsizetype(y) * size.width(), size.width(), line);
    }
    return QIcon(QPixmap::fromImage(image));
}

// Menu texts take "&" as the mark of a shortcut letter; a name shows it as it is.
QString menuText(QString text)
{
    // For example "Tom & Jerry" becomes "Tom && Jerry", which the menu shows with a single
    // ampersand.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

AddQuietAppMenu::AddQuietAppMenu(Settings &settings, DesktopWindows *windows, DesktopApps *apps, QWidget *parent)
    : MenuButton(QStringLiteral("Add App"), parent)
    , ownPID(QCoreApplication::applicationPid())
    , m_settings(settings)
    , m_windows(windows)
    , m_apps(apps)
{
    setSymbol(QStringLiteral("plus"));
    setAccessibleName(QStringLiteral("Add App"));
    onPopulate = [this](QMenu &menu) { populate(menu); };
}

QList<AddQuietAppMenu::Offer> AddQuietAppMenu::offered(const QList<DesktopWindows::ListedWindow> &windows,
    const QList<QuietApp> &listed, qint64 ownPID, const std::function<QString(const QString &)> &nameOf)
{
    const QString ownID = QString::fromLatin1(SingleInstance::kServiceName);
    // Seeding the taken set with this program's own id and every app already on the list keeps
    // them out of the offers; adding each offered id as well means an app with several windows is
    // offered only once.
    QSet<QString> taken {ownID};
    for (const QuietApp &app : listed)
        taken.insert(app.bundleID);
    QList<Offer> offers;
    for (const DesktopWindows::ListedWindow &window : windows) {
        // Only normal windows that show in the taskbar and carry a non-empty app id are offered.
        if (!window.normal || window.skipTaskbar || !window.appID || window.appID->isEmpty())
            continue;
        // A zero ownPID turns this check off; otherwise this program's own windows are skipped.
        if (ownPID && window.pid == ownPID)
            continue;
        const QString &id = *window.appID;
        if (taken.contains(id))
            continue;
        taken.insert(id);
        QString name = nameOf ? nameOf(id) : QString();
        // With no display name the app id is used as the name, and an added app mutes everything.
        offers.append(Offer {QuietApp {id, name.isEmpty() ? id : name, QuietApp::Mute::Everything}, window});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort ignores case and is stable, so apps with equal names keep the order their windows
    // were listed in.
    std::stable_sort(offers.begin(), offers.end(),
        [&](const Offer &a, const Offer &b) { return collator.compare(a.app.name, b.app.name) < 0; });
    return offers;
}

void AddQuietAppMenu::populate(QMenu &menu)
{
    // With no window list nothing is offered, and with no app directory each app is named by its
    // id.
    const QList<Offer> offers = offered(m_windows ? m_windows->listedWindows() : QList<DesktopWindows::ListedWindow>(),
        m_settings.quietApps(), ownPID, [this](const QString &id) { return m_apps ? m_apps->displayName(id) : id; });
    if (offers.isEmpty()) {
        menu.addAction(QStringLiteral("No other apps are open"))->setEnabled(false);
    } else {
        // A plain disabled entry in small bold type: some styles leave a menu section's text out.
        QAction *heading = menu.addAction(QStringLiteral("Open now"));
        heading->setFont(Theme::font(kHeadingFontSize, QFont::DemiBold));
        heading->setEnabled(false);
        for (const Offer &offer : offers) {
            const QIcon icon = AppIcon::forApp(m_apps, offer.app.bundleID, offer.app.name, iconOf(offer.window));
            QAction *action = menu.addAction(
                QIcon(icon.pixmap(QSize(kMenuIconSide, kMenuIconSide), devicePixelRatioF())), menuText(offer.app.name));
            // The app is copied into the handler, so it still adds the right app after the offers
            // list has gone.
            connect(action, &QAction::triggered, this, [this, app = offer.app] { add({app}); });
        }
    }
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("Choose from Applications…")), &QAction::triggered, this,
        &AddQuietAppMenu::choose);
}

void AddQuietAppMenu::add(const QList<QuietApp> &apps)
{
    addTo(m_settings, apps);
}

void AddQuietAppMenu::addTo(Settings &settings, const QList<QuietApp> &apps)
{
    // QuietApp::adding returns the edited list or nothing for that app; each accepted app builds
    // on the list before it.
    QList<QuietApp> list = settings.quietApps();
    bool changed = false;
    for (const QuietApp &app : apps) {
        if (auto edited = QuietApp::adding(list, app)) {
            list = std::move(*edited);
            changed = true;
        }
    }
    // Settings are written once, and only if at least one app was added.
    if (changed)
        settings.setQuietApps(list);
}

void AddQuietAppMenu::choose()
{
    // With a chooser already open it is brought forward instead of opening a second one.
    if (m_chooser) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    // Parented to the window and deleted when it closes, so closing it needs no cleanup here.
    m_chooser = new AppChooserDialog(m_apps, window());
    m_chooser->setAttribute(Qt::WA_DeleteOnClose);
    // The chooser belongs to the window and may outlive this menu, which the list rebuilds as it changes.
    connect(m_chooser, &AppChooserDialog::chosen, m_chooser,
        [&settings = m_settings](const QList<QuietApp> &apps) { addTo(settings, apps); });
    m_chooser->open();
}

// SleepInhibitor.cpp: logind's Manager.Inhibit("sleep", "Zinnet", why, "delay"), asked asynchronously.
#include "platform/SleepInhibitor.h"

#include "base/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

SleepInhibitor::SleepInhibitor(const QDBusConnection &bus, QString why, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_why(std::move(why))
{
}

// m_wanted keeps the latest wish, so a reply that arrives after setHeld(false) is dropped rather
// than kept.
void SleepInhibitor::setHeld(bool held)
{
    m_wanted = held;
    if (!held) {
        m_lock = QDBusUnixFileDescriptor(); // closes our descriptor: logind lets the machine sleep
        return;
    }
    // A request goes out only when no lock is held, none is pending and the bus is connected, so
    // repeated setHeld(true) calls send a single Inhibit.
    if (!m_lock.isValid() && !m_asking && m_bus.isConnected())
        ask();
}

void SleepInhibitor::ask()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Zinnet") << m_why << QStringLiteral("delay");
    // Set before the call goes out, so any setHeld(true) made while logind has not yet answered
    // sends no second request.
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        // The reply holds a copy of the descriptor too: it goes with the watcher.
        w->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError()) {
            // std::exchange returns the old flag, so only this object's first refusal is logged
            // and later ones stay silent.
            if (!std::exchange(m_refusalLogged, true)) {
                qCInfo(lcApp).noquote() << QStringLiteral("logind gives no sleep delay for “%1” (%2)")
                                               .arg(m_why, reply.error().message());
            }
            return;
        }
        // When the lock was let go while asking, the descriptor is not stored and goes with the
        // reply and the watcher, which lets logind's lock go.
        if (m_wanted)
            m_lock = reply.value();
    });
}

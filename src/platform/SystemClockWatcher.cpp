// SystemClockWatcher.cpp: timerfd cancel-on-set and timedated's PropertiesChanged.
#include "platform/SystemClockWatcher.h"

#include "base/Log.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

SystemClockWatcher::SystemClockWatcher(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
{
    // Cancel-on-set only works for a CLOCK_REALTIME timer armed with an absolute time;
    // non-blocking so a read on a wake that has nothing to report returns at once.
    m_timer = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timer >= 0) {
        // Armed before the notifier exists; an unarmed timerfd is never cancelled, so no clock set
        // would be seen.
        arm();
        m_notifier = new QSocketNotifier(m_timer, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SystemClockWatcher::readTimer);
    } else {
        qCInfo(lcStats, "Changes of the clock go unnoticed: no timerfd");
    }
    // QDBusConnection::connect is not const, hence the copy of the shared connection; without
    // timedated no signal arrives and timeZoneChanged simply never comes.
    QDBusConnection(bus).connect(QStringLiteral("org.freedesktop.timedate1"),
        QStringLiteral("/org/freedesktop/timedate1"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this, SLOT(onTimedateChanged(QString, QVariantMap, QStringList)));
}

SystemClockWatcher::~SystemClockWatcher()
{
    if (m_timer >= 0)
        ::close(m_timer);
}

void SystemClockWatcher::arm()
{
    // An expiry far in the future: the timer never fires, it is only ever cancelled by a clock set.
    itimerspec farFuture {};
    // An absolute time at half of time_t's range.
    farFuture.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    ::timerfd_settime(m_timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &farFuture, nullptr);
}

void SystemClockWatcher::readTimer()
{
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_timer, &expirations, sizeof expirations);
    // A clock set makes the read fail with ECANCELED; re-arming is needed so the next set is
    // caught too, and other results are ignored.
    if (got < 0 && errno == ECANCELED) {
        arm();
        Q_EMIT clockSet();
    }
}

void SystemClockWatcher::onTimedateChanged(
    const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
{
    if (interface != QLatin1String("org.freedesktop.timedate1"))
        return;
    // timedated may send the new Timezone value or only name it as invalidated; both count as a
    // change.
    if (changed.contains(QStringLiteral("Timezone")) || invalidated.contains(QStringLiteral("Timezone")))
        Q_EMIT timeZoneChanged();
}

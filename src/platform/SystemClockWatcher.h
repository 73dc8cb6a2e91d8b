// SystemClockWatcher.h: tells when the wall clock is set (a timerfd armed with TFD_TIMER_CANCEL_ON_SET is
// cancelled by any discontinuous change of CLOCK_REALTIME) and when the system time zone changes (systemd's
// timedated on the system bus, when it answers). Qt reads the system zone afresh at each
// QTimeZone::systemTimeZone() (it re-reads $TZ and /etc/localtime), so a change needs no reset there; what
// must react is whatever cached a day or an hour. Main thread only.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QSocketNotifier;

class SystemClockWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SystemClockWatcher(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);
    ~SystemClockWatcher() override;

Q_SIGNALS:
    void clockSet();
    void timeZoneChanged();

private:
    Q_SLOT void onTimedateChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void arm();
    void readTimer();

    int m_timer = -1;
    QSocketNotifier *m_notifier = nullptr;
};

// Seasonal.h: which seasonal look the program wears now (Halloween through October), forced either way by the
// developer default "seasonOverride" and switched off by the "seasonalLooks" setting. It swaps the
// application icon itself and tells its owner through onChange so that the tray glyph follows; the pet and
// the tour read `look()`. One instance, installed by the application as shared(); main thread only.
#pragma once

#include "base/Scheduler.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class UserDefaults;

class Seasonal : public QObject
{
    Q_OBJECT

public:
    enum class Look {
        Halloween, // "halloween"
    };

    // Reads "seasonOverride" from `defaults` on every refresh; checks for a new day on `scheduler`.
    Seasonal(UserDefaults &defaults, Scheduler &scheduler, QObject *parent = nullptr);
    ~Seasonal() override;

    // The instance the application installed, or null.
    static Seasonal *shared();
    static void setShared(Seasonal *seasonal);

    std::optional<Look> look() const { return m_look; }
    bool isHalloween() const { return m_look == Look::Halloween; }
    bool enabled() const { return m_enabled; }

    // The look wanted for this override text, setting and day: "halloween" forces it, "normal" forbids it,
    // any other text (or none) means Halloween in October while the setting is on.
    static std::optional<Look> wantedLook(const std::optional<QString> &override, bool enabled, QDate today);

    // Every application of the settings calls this with the "seasonalLooks" setting. The first call also
    // starts watching for a new calendar day.
    void update(bool enabled);
    // Works the look out again now; on a change swaps the application icon and calls onChange.
    void refresh();

    // Called after every change of look().
    std::function<void()> onChange;
    // The local date and time; tests replace it.
    std::function<QDateTime()> localNow = [] { return QDateTime::currentDateTime(); };

private:
    void watchDays();

    UserDefaults &m_defaults;
    Scheduler &m_scheduler;
    std::optional<Look> m_look;
    bool m_enabled = true;
    Scheduler::TaskId m_dayCheck = 0;
};

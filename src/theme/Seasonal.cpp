// Seasonal.cpp: the look's rule, the application icon and the watch for a new day.
#include "theme/Seasonal.h"

#include "base/Log.h"
#include "platform/UserDefaults.h"
#include "theme/BrandImages.h"

#include <QApplication>

#include <algorithm>

namespace {

// Linux announces no new calendar day, so the look checks the date at the next local midnight, and at least
// hourly so that a suspend across midnight or a change of the clock or the time zone is caught soon after.
constexpr double kLongestDayCheck = 3600;
constexpr double kAfterMidnight = 1;
constexpr int kOctober = 10;

Seasonal *s_shared = nullptr;

} // namespace

Seasonal::Seasonal(UserDefaults &defaults, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
{
}

Seasonal::~Seasonal()
{
    m_scheduler.cancel(m_dayCheck);
    if (s_shared == this)
        s_shared = nullptr;
}

Seasonal *Seasonal::shared()
{
    return s_shared;
}

void Seasonal::setShared(Seasonal *seasonal)
{
    s_shared = seasonal;
}

std::optional<Seasonal::Look> Seasonal::wantedLook(const std::optional<QString> &override, bool enabled, QDate today)
{
    if (override == QLatin1String("halloween"))
        return Look::Halloween;
    if (override == QLatin1String("normal"))
        return std::nullopt;
    if (!enabled)
        return std::nullopt;
    return today.month() == kOctober ? std::optional(Look::Halloween) : std::nullopt;
}

void Seasonal::update(bool enabled)
{
    m_enabled = enabled;
    if (!m_dayCheck)
        watchDays();
    refresh();
}

void Seasonal::refresh()
{
    const std::optional<Look> wanted
        = wantedLook(m_defaults.stringValue(QStringLiteral("seasonOverride")), m_enabled, localNow().date());
    if (wanted == m_look)
        return;
    m_look = wanted;
    qCInfo(lcApp).noquote() << "Seasonal look:" << (m_look ? QStringLiteral("halloween") : QStringLiteral("none"));
    // Without the October icon the program keeps its own.
    const QIcon halloween = BrandImages::halloweenAppIcon();
    QApplication::setWindowIcon(m_look && !halloween.isNull() ? halloween : BrandImages::appIcon());
    if (onChange)
        onChange();
}

void Seasonal::watchDays()
{
    const QDateTime now = localNow();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    const double untilMidnight = double(now.msecsTo(midnight)) / 1000.0 + kAfterMidnight;
    m_dayCheck = m_scheduler.after(std::clamp(untilMidnight, kAfterMidnight, kLongestDayCheck), this, [this] {
        m_dayCheck = 0;
        watchDays();
        refresh();
    });
}

// SoundChoice.h: the sound of a button: one of the built-in profiles, or the user's own sound.
// Stored as "custom" or the profile's id wherever it is kept (settings, statistics, menu); that text
// is also its identity.
#pragma once

#include "model/SoundProfile.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

class SoundChoice
{
public:
    static SoundChoice builtin(SoundProfile::ID id) { return SoundChoice(false, id); }
    static SoundChoice custom() { return SoundChoice(true, SoundProfile::ID::Crisp); }

    bool isCustom() const { return m_custom; }
    // The profile of a built-in choice; meaningless for the custom sound.
    SoundProfile::ID profile() const { return m_profile; }

    // "custom" or the profile id.
    QString id() const { return m_custom ? QStringLiteral("custom") : SoundProfile::idText(m_profile); }
    // "custom" gives the custom sound, a known profile id that profile, anything else none.
    static std::optional<SoundChoice> fromId(QStringView text)
    {
        if (text == QLatin1StringView("custom"))
            return custom();
        if (const auto id = SoundProfile::idFromText(text))
            return builtin(*id);
        return std::nullopt;
    }

    friend bool operator==(const SoundChoice &a, const SoundChoice &b)
    {
        return a.m_custom == b.m_custom && (a.m_custom || a.m_profile == b.m_profile);
    }
    // Feeds the case (0 built-in, 1 custom) and a built-in sound's id text, so equal choices hash alike.
    friend size_t qHash(const SoundChoice &c, size_t seed = 0)
    {
        return c.m_custom ? qHashMulti(seed, 1) : qHashMulti(seed, 0, SoundProfile::idText(c.m_profile));
    }

private:
    SoundChoice(bool custom, SoundProfile::ID id) : m_custom(custom), m_profile(id) { }

    bool m_custom;
    SoundProfile::ID m_profile;
};

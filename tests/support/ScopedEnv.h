// ScopedEnv.h: sets (or removes) an environment variable for one scope, e.g. PULSE_SERVER to point
// the code under test at another sound server, and puts the old value back afterwards.
#pragma once

#include <QByteArray>

#include <cstdlib>
#include <optional>

class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = QByteArray(old);
        setenv(name, value.constData(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->constData(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// SecondSink.cpp: loading and unloading the sink with pactl.
#include "support/SecondSink.h"

#include "support/Pactl.h"

#include <cstdlib>

// When loading fails, m_module stays empty: loaded() reports it, and the destructor skips the
// unload.
SecondSink::SecondSink()
    : m_module(Pactl::loadModule({QStringLiteral("module-null-sink"),
        QStringLiteral("sink_name=") + QLatin1StringView(kName), QStringLiteral("norewinds=1")}))
{
}

SecondSink::~SecondSink()
{
    // The default goes back even when loading failed, because the test may have moved it anyway.
    Pactl::run({QStringLiteral("set-default-sink"), testSink()});
    if (m_module)
        Pactl::run({QStringLiteral("unload-module"), QString::number(*m_module)});
}

QString SecondSink::testSink()
{
    const char *sink = std::getenv("ZINNET_TEST_SINK");
    // An unset or empty ZINNET_TEST_SINK both give "zinnet_null".
    return QString::fromLatin1(sink && *sink ? sink : "zinnet_null");
}

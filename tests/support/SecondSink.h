// SecondSink.h: a second null sink on the test desktop's sound server for one test, so that a test can
// move the default output; afterwards the default goes back to the test sink and the second one goes away.
#pragma once

#include <QString>

#include <optional>

class SecondSink
{
public:
    static constexpr const char *kName = "zinnet_second";

    SecondSink();
    ~SecondSink();
    SecondSink(const SecondSink &) = delete;
    SecondSink &operator=(const SecondSink &) = delete;

    bool loaded() const { return m_module.has_value(); }

    // The test desktop's own sink (ZINNET_TEST_SINK, "zinnet_null" by default).
    static QString testSink();

private:
    std::optional<int> m_module;
};

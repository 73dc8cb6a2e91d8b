// ScreenCapturePermissionTest.cpp: the screen can be recorded on the test desktop without any alert; a
// Wayland session or a display whose grab fails answers false with the alert's exact texts, once per ask;
// the microphone is granted at once.
#include "recorder/ScreenCapturePermission.h"

#include "support/LogCapture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

struct Alert
{
    QString title;
    QString text;
};

class ScreenCapturePermissionTest : public ::testing::Test
{
protected:
    ScreenCapturePermissionTest()
    {
        m_permission.onAlert = [this](const QString &title, const QString &text) { m_alerts.push_back({title, text}); };
    }

    ScreenCapturePermission m_permission;
    std::vector<Alert> m_alerts;
};

TEST_F(ScreenCapturePermissionTest, TheTestDesktopCanBeRecorded)
{
    EXPECT_TRUE(m_permission.readyToRecord());
    EXPECT_TRUE(m_alerts.empty());
}

TEST_F(ScreenCapturePermissionTest, ExplainsWhyThisSessionCantRecord)
{
    const QString text = QStringLiteral("Screen recording needs an X11 session. Log in to an X11 (Xorg) session to "
                                        "record your screen with Zinnet's click sounds.\n\nRecordings are saved in "
                                        "your Videos folder and never leave your computer.");
    struct Case
    {
        const char *what;
        std::function<void(std::optional<ScopedEnv> &)> setUp;
    };
    const Case cases[] = {
        {"wayland session", [](std::optional<ScopedEnv> &env) { env.emplace("XDG_SESSION_TYPE", "wayland"); }},
        {"wayland display", [](std::optional<ScopedEnv> &env) { env.emplace("WAYLAND_DISPLAY", "wayland-0"); }},
        {"display that can't be grabbed", [](std::optional<ScopedEnv> &env) { env.emplace("DISPLAY", ":97"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_alerts.clear();
        LogCapture log;
        std::optional<ScopedEnv> env;
        c.setUp(env);
        EXPECT_FALSE(m_permission.readyToRecord());
        ASSERT_EQ(m_alerts.size(), 1u);
        EXPECT_EQ(m_alerts[0].title, QStringLiteral("Zinnet can't record the screen in this session"));
        EXPECT_EQ(m_alerts[0].text, text);
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[permissions] notice: Can't record the screen: ")), 1);
    }
}

TEST_F(ScreenCapturePermissionTest, GrantsTheMicrophoneAtOnce)
{
    std::optional<bool> answer;
    m_permission.requestMicrophone([&answer](bool granted) { answer = granted; });
    EXPECT_EQ(answer, std::optional<bool>(true));
}

} // namespace

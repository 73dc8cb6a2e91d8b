// ScreenCapturePermissionTest.cpp: the screen can be recorded on the test desktop without any alert; a
// Wayland session or a display whose grab fails answers false with the alert's exact texts, once per ask;
// the microphone is granted at once. The first ask loads the media libraries on another thread while the main
// thread's events go on, and answers on the main thread once they are loaded: yes, or no with the recorder's
// alert naming what is missing; later asks answer at once.
#include "recorder/ScreenCapturePermission.h"

#include "base/Scheduler.h"
#include "recorder/ScreenRecorder.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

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

    // Asks, and waits in the event loop for the answer.
    std::optional<bool> ask()
    {
        std::optional<bool> answer;
        m_permission.readyToRecord([&answer](bool ready) { answer = ready; });
        EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000)) << "no answer";
        return answer;
    }

    ScreenCapturePermission m_permission;
    std::vector<Alert> m_alerts;
};

TEST_F(ScreenCapturePermissionTest, TheTestDesktopCanBeRecorded)
{
    EXPECT_EQ(ask(), std::optional<bool>(true));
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
        EXPECT_EQ(ask(), std::optional<bool>(false));
        ASSERT_EQ(m_alerts.size(), 1u);
        EXPECT_EQ(m_alerts[0].title, QStringLiteral("Zinnet can't record the screen in this session"));
        EXPECT_EQ(m_alerts[0].text, text);
        EXPECT_EQ(log.countStartingWith(QStringLiteral("zinnet[permissions] notice: Can't record the screen: ")), 1);
    }
}

TEST_F(ScreenCapturePermissionTest, TheMediaLibrariesLoadWhileTheInterfaceGoesOn)
{
    VirtualScheduler scheduler;
    ScreenRecorder recorder(scheduler);
    ScreenRecorder::setShared(&recorder);
    QStringList recorderAlerts;
    recorder.alert = [&recorderAlerts](const QString &title, const QString &text) {
        recorderAlerts << title + QStringLiteral(": ") + text;
    };
    const struct
    {
        const char *what;
        Expected<void> loaded;
        bool ready;
        QStringList recorderAlerts;
    } cases[] = {
        {"they load", {}, true, {}},
        {"they can't be loaded", Error {QStringLiteral("Zinnet can't load FFmpeg's libavcodec.so.59")}, false,
            {QStringLiteral("Zinnet couldn't start recording.: Zinnet can't load FFmpeg's libavcodec.so.59")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        recorderAlerts.clear();
        // A load that lasts until the main thread has turned its event loop: made on the main thread, it would
        // wait in vain (and give up after a while, failing the test rather than hanging it).
        std::promise<void> turned;
        std::shared_future<void> released = turned.get_future().share();
        std::atomic<bool> loadedOnMainThread {false};
        std::atomic<bool> loadWasHeld {false};
        bool loaded = false;
        m_permission.libraries.isLoaded = [&loaded] { return loaded; };
        m_permission.libraries.load = [&, result = c.loaded]() -> Expected<void> {
            loadedOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            loadWasHeld = released.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
            return result;
        };
        std::optional<bool> answer;
        bool answeredOnMainThread = false;
        m_permission.readyToRecord([&](bool ready) {
            answer = ready;
            answeredOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        EXPECT_FALSE(answer) << "answered before the libraries were loaded";
        QTimer::singleShot(0, [&turned] { turned.set_value(); });
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 30000));
        EXPECT_FALSE(loadedOnMainThread);
        EXPECT_FALSE(loadWasHeld) << "the main thread did not turn while the libraries loaded";
        EXPECT_TRUE(answeredOnMainThread);
        EXPECT_EQ(*answer, c.ready);
        EXPECT_EQ(recorderAlerts, c.recorderAlerts);
        EXPECT_TRUE(m_alerts.empty()) << "a missing library is no matter of permission";

        // Once they are loaded, an ask answers at once.
        if (c.ready) {
            loaded = true;
            std::optional<bool> again;
            m_permission.readyToRecord([&again](bool ready) { again = ready; });
            EXPECT_EQ(again, std::optional<bool>(true));
        }
    }
    ScreenRecorder::setShared(nullptr);
}

TEST_F(ScreenCapturePermissionTest, AnAnswerForAPermissionThatIsGoneIsDropped)
{
    auto permission = std::make_unique<ScreenCapturePermission>();
    std::promise<void> destroyed;
    std::shared_future<void> gone = destroyed.get_future().share();
    permission->libraries = {[] { return false; },
        [gone]() -> Expected<void> {
            // Made on the main thread, the load would wait for a destruction that can't come yet; it gives up.
            gone.wait_for(std::chrono::seconds(10));
            return {};
        }};
    bool answered = false;
    permission->readyToRecord([&answered](bool) { answered = true; });
    permission.reset();
    destroyed.set_value();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(); // the answer's turn, had it come
    EXPECT_FALSE(answered);
}

TEST_F(ScreenCapturePermissionTest, GrantsTheMicrophoneAtOnce)
{
    std::optional<bool> answer;
    m_permission.requestMicrophone([&answer](bool granted) { answer = granted; });
    EXPECT_EQ(answer, std::optional<bool>(true));
}

} // namespace

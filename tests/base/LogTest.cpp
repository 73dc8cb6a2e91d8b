// Log line format: category, level word and message as the journal and the tests read them.
#include "base/Log.h"

#include <gtest/gtest.h>

TEST(Log, FormatsCategoryLevelAndMessage)
{
    struct Case {
        QtMsgType type;
        const char *category;
        const char *expected;
    };
    const Case cases[] = {
        {QtInfoMsg, "app", "zinnet[app] info: hello"},
        {QtWarningMsg, "sound", "zinnet[sound] notice: hello"},
        {QtCriticalMsg, "custom-sounds", "zinnet[custom-sounds] error: hello"},
        {QtDebugMsg, nullptr, "zinnet[default] debug: hello"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Log::formatLine(c.type, c.category, QStringLiteral("hello")), QString::fromLatin1(c.expected));
    }
}

TEST(Log, CategoriesCarryTheirNames)
{
    EXPECT_STREQ(lcCustomSounds().categoryName(), "custom-sounds");
    EXPECT_STREQ(lcScreenRecording().categoryName(), "screen-recording");
    EXPECT_STREQ(lcWhatsNew().categoryName(), "whats-new");
    EXPECT_TRUE(lcApp().isInfoEnabled());
}

// Log line format: category, level word and message as the journal and the tests read them; debug lines only
// where the logging rules ask for them.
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

// A library's remarks on ordinary work (FFmpeg's, a GIF's palette) come as debug lines: the log holds them only
// where someone asked, so that a few hundred a GIF don't bury what it is for.
TEST(Log, DebugLinesOnlyWhereAskedFor)
{
    for (const QLoggingCategory *category : {&lcApp(), &lcSound(), &lcScreenRecording(), &lcWhatsNew()}) {
        SCOPED_TRACE(category->categoryName());
        EXPECT_FALSE(category->isDebugEnabled());
        EXPECT_TRUE(category->isInfoEnabled());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("screen-recording.debug=true"));
    EXPECT_TRUE(lcScreenRecording().isDebugEnabled());
    EXPECT_FALSE(lcSound().isDebugEnabled());
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(lcScreenRecording().isDebugEnabled());
}

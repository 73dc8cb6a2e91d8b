// The known recorders' process names as the kernel shows them: names longer than 15 bytes are cut.
#include "model/KnownRecorders.h"

#include <gtest/gtest.h>

// A name of exactly 15 bytes is kept whole, and the 20-byte name keeps its first 15.
TEST(KnownRecorders, CommandNamesAreCutAtFifteenBytes)
{
    struct Case
    {
        const char *executable, *comm;
    };
    constexpr Case kCases[] = {
        {"obs", "obs"},
        {"vokoscreenNG", "vokoscreenNG"},
        {"exactly15bytes!", "exactly15bytes!"},
        {"simplescreenrecorder", "simplescreenrec"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.executable);
        EXPECT_EQ(KnownRecorders::commandName(QString::fromUtf8(c.executable)), QString::fromUtf8(c.comm));
    }
}

// Every listed recorder has a non-empty app ID, name and process name list.
TEST(KnownRecorders, EveryRecorderHasAnIdANameAndAProcessName)
{
    ASSERT_FALSE(KnownRecorders::all().isEmpty());
    for (const KnownRecorders::Recorder &recorder : KnownRecorders::all()) {
        SCOPED_TRACE(recorder.name.toStdString());
        EXPECT_FALSE(recorder.appID.isEmpty());
        EXPECT_FALSE(recorder.name.isEmpty());
        EXPECT_FALSE(recorder.processNames.isEmpty());
    }
    // The display names begin with OBS.
    EXPECT_EQ(KnownRecorders::names().first(), QStringLiteral("OBS"));
}

// The preferences layers: registered defaults are never written, "-key value" arguments win for the
// run only, typed readings of what an INI file hands back, and the developer suite's file name.
#include "platform/UserDefaults.h"
#include "support/TempDefaults.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(UserDefaults, RegisteredDefaultsAreReadButNeverWritten)
{
    TempDefaults temp;
    UserDefaults &d = temp.defaults();
    d.registerDefaults({{QStringLiteral("volume"), 0.7}, {QStringLiteral("enabled"), true}});
    EXPECT_DOUBLE_EQ(d.doubleValue(QStringLiteral("volume")), 0.7);
    EXPECT_TRUE(d.boolValue(QStringLiteral("enabled")));
    EXPECT_FALSE(d.hasValue(QStringLiteral("volume")));
    d.sync();
    EXPECT_FALSE(QFileInfo::exists(temp.path()));
}

TEST(UserDefaults, ArgumentsOverrideForTheRunWithoutBeingWritten)
{
    TempDefaults temp;
    temp.writeRaw(QStringLiteral("onboardingResume"), QStringLiteral("stored"));
    UserDefaults &d = temp.defaults();
    d.setArguments({QStringLiteral("/usr/bin/zinnet"), QStringLiteral("-onboardingResume"),
        QStringLiteral("permission"), QStringLiteral("--flag"), QStringLiteral("-dangling")});
    EXPECT_EQ(d.stringValue(QStringLiteral("onboardingResume")), QStringLiteral("permission"));
    EXPECT_FALSE(d.hasValue(QStringLiteral("-flag")));
    EXPECT_FALSE(d.hasValue(QStringLiteral("dangling")));
    EXPECT_EQ(temp.readRaw(QStringLiteral("onboardingResume")).toString(), QStringLiteral("stored"));
    d.setValue(QStringLiteral("onboardingResume"), QStringLiteral("written")); // a write wins from then on
    EXPECT_EQ(d.stringValue(QStringLiteral("onboardingResume")), QStringLiteral("written"));
}

TEST(UserDefaults, TypedReadingsOfStoredText)
{
    struct Case
    {
        const char *stored;
        bool asBool;
        double asDouble;
        qint64 asInteger;
    };
    const Case cases[] = {
        {"true", true, 1, 1},
        {"false", false, 0, 0},
        {"YES", true, 0, 0},
        {"0.5", true, 0.5, 0},
        {"2.9", true, 2.9, 2},
        {"-3", true, -3, -3},
        {"0", false, 0, 0},
        {"garbage", false, 0, 0},
        {"", false, 0, 0},
    };
    TempDefaults temp;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        temp.writeRaw(QStringLiteral("k"), QString::fromLatin1(c.stored));
        const UserDefaults &d = temp.defaults();
        EXPECT_EQ(d.boolValue(QStringLiteral("k")), c.asBool);
        EXPECT_DOUBLE_EQ(d.doubleValue(QStringLiteral("k")), c.asDouble);
        EXPECT_EQ(d.integerValue(QStringLiteral("k")), c.asInteger);
        EXPECT_EQ(d.stringValue(QStringLiteral("k")), QString::fromLatin1(c.stored));
    }
    temp.writeRaw(QStringLiteral("list"), QStringList {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(temp.defaults().stringValue(QStringLiteral("list")).has_value());
    EXPECT_FALSE(temp.defaults().stringValue(QStringLiteral("missing")).has_value());
}

TEST(UserDefaults, MapsSurviveTheFileWithTheirTypes)
{
    TempDefaults temp;
    const QVariantMap map {{QStringLiteral("flag"), true}, {QStringLiteral("n"), 1.5},
        {QStringLiteral("list"), QStringList {QStringLiteral("x")}}};
    temp.defaults().setValue(QStringLiteral("m"), map);
    const auto read = temp.reopen().mapValue(QStringLiteral("m"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value(QStringLiteral("flag")).typeId(), QMetaType::Bool);
    EXPECT_EQ(read->value(QStringLiteral("n")).typeId(), QMetaType::Double);
    EXPECT_EQ(*read, map);
}

TEST(UserDefaults, TestSuiteNamesAnotherFileButOnlyAPlainName)
{
    const QString standard = UserDefaults::standardFilePath();
    const QString folder = QFileInfo(standard).absolutePath();
    auto suite = UserDefaults::standard(
        {QStringLiteral("zinnet"), QStringLiteral("-testDefaultsSuite"), QStringLiteral("uitest")});
    EXPECT_EQ(suite->filePath(), folder + QStringLiteral("/uitest.conf"));
    auto escaping = UserDefaults::standard(
        {QStringLiteral("zinnet"), QStringLiteral("-testDefaultsSuite"), QStringLiteral("../../etc/x")});
    EXPECT_EQ(escaping->filePath(), standard);
    auto plain = UserDefaults::standard({QStringLiteral("zinnet")});
    EXPECT_EQ(plain->filePath(), standard);
    EXPECT_TRUE(standard.endsWith(QStringLiteral("/Zinnet/Zinnet.conf")));

    // Named in the standard file rather than on the command line: the suite's readers still see its name.
    plain->setValue(QStringLiteral("testDefaultsSuite"), QStringLiteral("uitest"));
    auto fromFile = UserDefaults::standard({QStringLiteral("zinnet")});
    EXPECT_EQ(fromFile->filePath(), folder + QStringLiteral("/uitest.conf"));
    EXPECT_EQ(fromFile->stringValue(QStringLiteral("testDefaultsSuite")), QStringLiteral("uitest"));
    plain->remove(QStringLiteral("testDefaultsSuite"));
}

// The sound choice as a key: equal choices are one key, the custom sound and crisp are two, and the text
// forms are what settings and statistics store.
#include "model/SoundChoice.h"

#include <QHash>

#include <gtest/gtest.h>

TEST(SoundChoice, KeysAHashByItsText)
{
    const SoundChoice crisp = SoundChoice::builtin(SoundProfile::ID::Crisp);
    QHash<SoundChoice, QString> names;
    names.insert(crisp, QStringLiteral("first"));
    names.insert(SoundChoice::builtin(SoundProfile::ID::Crisp), QStringLiteral("again"));
    names.insert(SoundChoice::custom(), QStringLiteral("custom"));
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(crisp), QStringLiteral("again"));
    EXPECT_EQ(crisp.id(), QStringLiteral("crisp"));
    EXPECT_EQ(SoundChoice::custom().id(), QStringLiteral("custom"));
    EXPECT_NE(SoundChoice::custom(), crisp);
    EXPECT_EQ(SoundChoice::fromId(u"custom"), SoundChoice::custom());
}

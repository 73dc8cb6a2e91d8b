// StatsFixtures.h: the statistics files kept as test inputs (tests/stats/fixtures, built into the tests as
// the resources ":/fixtures/<name>"), as bytes or as the record the reader makes of them.
#pragma once

#include "stats/StatsFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace StatsFixtures {

inline QByteArray bytes(const char *name)
{
    QFile file(QStringLiteral(":/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no fixture " << name;
    return file.readAll();
}

inline StatsData data(const char *name)
{
    const Expected<StatsData> decoded = StatsFile::decode(bytes(name));
    EXPECT_TRUE(decoded) << name << ": " << decoded.error().message.toStdString();
    return decoded ? *decoded : StatsData();
}

} // namespace StatsFixtures

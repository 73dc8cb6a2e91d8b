// The pet's settings over a preferences file of their own: defaults, reading sizes and centres as stored
// by hand or by an older version (an unquoted centre comes back from the INI file as a list), writing
// through at once with a change signal on every set, and centres that must never reach placement as
// non-finite numbers.
#include "pet/PetSettings.h"

#include "support/TempDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(PetSettings, FreshDefaults)
{
    TempDefaults temp;
    const PetSettings settings(temp.defaults());
    EXPECT_FALSE(settings.enabled());
    EXPECT_EQ(settings.size(), PetSettings::Size::Small);
    EXPECT_FALSE(settings.alwaysOnTop());
    EXPECT_FALSE(settings.hideInRecordings());
    EXPECT_FALSE(settings.center());
    EXPECT_TRUE(temp.fileText().isEmpty()); // reading writes nothing
}

TEST(PetSettings, ReadsSizesExactly)
{
    struct Case
    {
        QVariant stored;
        PetSettings::Size size;
    };
    const Case cases[] = {{QStringLiteral("medium"), PetSettings::Size::Medium},
        {QStringLiteral("large"), PetSettings::Size::Large}, {QStringLiteral("Medium"), PetSettings::Size::Small},
        {QStringLiteral("huge"), PetSettings::Size::Small}, {42, PetSettings::Size::Small}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        TempDefaults temp;
        temp.writeRaw(QStringLiteral("petSize"), c.stored);
        EXPECT_EQ(PetSettings(temp.reopen()).size(), c.size);
    }
}

TEST(PetSettings, ReadsCentresAndSkipsWhatIsNotANumber)
{
    struct Case
    {
        const char *text;
        std::optional<QPointF> center;
    };
    const Case cases[] = {
        {"100,200", QPointF(100, 200)},
        {"100,,200", QPointF(100, 200)},
        {"100,abc,200", QPointF(100, 200)},
        {"-12.5,+3", QPointF(-12.5, 3)},
        {"1e300,5", QPointF(1e300, 5)},
        {"100", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {" 100,200", std::nullopt},
        {"abc", std::nullopt},
        {"nan,0", std::nullopt},
        {"inf,5", std::nullopt},
        {"1e999,5", std::nullopt},
        {"100;200", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PetSettings::centerFromText(QString::fromLatin1(c.text)), c.center);
        // Through the file, quoted as the program writes it and unquoted as a person might.
        for (const bool quoted : {true, false}) {
            if (!quoted && c.text[0] == ' ')
                continue; // the INI format trims spaces around an unquoted value

            TempDefaults temp;
            QFile file(temp.path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray value = quoted ? "\"" + QByteArray(c.text) + "\"" : QByteArray(c.text);
            file.write("[General]\npetCenter=" + value + "\n");
            file.close();
            EXPECT_EQ(PetSettings(temp.reopen()).center(), c.center) << "quoted " << quoted;
        }
    }
}

TEST(PetSettings, WritesThroughAtOnceAndSignalsEverySet)
{
    TempDefaults temp;
    PetSettings settings(temp.defaults());
    QSignalSpy changes(&settings, &PetSettings::changed);
    settings.setEnabled(true);
    settings.setSize(PetSettings::Size::Medium);
    settings.setAlwaysOnTop(true);
    settings.setHideInRecordings(true);
    settings.setHideInRecordings(true); // the same value still announces itself
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(temp.readRaw(QStringLiteral("petSize")).toString(), QStringLiteral("medium"));

    const PetSettings reread(temp.reopen());
    EXPECT_TRUE(reread.enabled());
    EXPECT_EQ(reread.size(), PetSettings::Size::Medium);
    EXPECT_TRUE(reread.alwaysOnTop());
    EXPECT_TRUE(reread.hideInRecordings());
}

TEST(PetSettings, StoresCentresAsWholePoints)
{
    struct Case
    {
        QPointF center;
        const char *text;
    };
    for (const Case c : {Case {{1234.5, -7.5}, "1235,-8"}, Case {{-0.4, 0.4}, "0,0"}, Case {{100, 200}, "100,200"}}) {
        TempDefaults temp;
        PetSettings settings(temp.defaults());
        QSignalSpy changes(&settings, &PetSettings::changed);
        settings.setCenter(c.center);
        EXPECT_EQ(temp.readRaw(QStringLiteral("petCenter")).toString(), QLatin1String(c.text));
        EXPECT_EQ(changes.count(), 0); // the centre publishes nothing
        settings.setCenter(std::nullopt);
        EXPECT_FALSE(temp.readRaw(QStringLiteral("petCenter")).isValid());
    }
}

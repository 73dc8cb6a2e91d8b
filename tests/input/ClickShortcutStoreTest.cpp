// The click-shortcut store: its defaults, every kind of stored bindings it must survive (absent, not
// JSON, empty, unknown keys, one unreadable entry among good ones, each unreadable entry said in the log), that
// reading never rewrites the stored text, the stored form it writes, and set() moving a rhythm from one action to
// another in one save.
#include "input/ClickShortcutStore.h"
#include "support/LogCapture.h"
#include "support/TempDefaults.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Bindings = ClickShortcutStore::Bindings;
using Kind = ClickPattern::Kind;

const ClickPattern &rightThree()
{
    return ClickPattern::presets()[0];
}

const ClickPattern &middleTwice()
{
    return ClickPattern::presets()[1];
}

const QString kBindings = QString::fromLatin1(ClickShortcutStore::kBindingsKey);
const QString kEnabled = QString::fromLatin1(ClickShortcutStore::kEnabledKey);

constexpr const char *kRightThreeJson = R"({"kind":"sequence","buttons":[1,1,1],"gaps":[0.2,0.2],"loose":true})";
constexpr const char *kMiddleTwiceJson = R"({"kind":"sequence","buttons":[2,2],"gaps":[0.2],"loose":true})";
constexpr const char *kNoLooseJson = R"({"kind":"sequence","buttons":[4,4],"gaps":[0.2]})";

QByteArray object(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    QByteArray text = "{";
    for (const auto &[key, value] : entries)
        text += (text.size() > 1 ? "," : "") + QByteArray("\"") + key + "\":" + value;
    return text + "}";
}

// The bindings a fresh start would read from what `temp` holds now.
Bindings reread(TempDefaults &temp)
{
    temp.defaults().sync();
    UserDefaults fresh(temp.path());
    return ClickShortcutStore(fresh).bindings();
}

} // namespace

TEST(ClickShortcutStore, StartsOffWithTheDefaultBindingAndWritesNothing)
{
    TempDefaults temp;
    ClickShortcutStore store(temp.defaults());
    EXPECT_FALSE(store.isEnabled());
    EXPECT_EQ(store.bindings(), ClickShortcutStore::defaultBindings());
    EXPECT_EQ(store.bindings(), (Bindings {{ClickShortcutAction::ToggleRecording, rightThree()}}));
    EXPECT_EQ(store.action(rightThree()), ClickShortcutAction::ToggleRecording);
    EXPECT_FALSE(store.action(middleTwice()).has_value());
    EXPECT_TRUE(temp.fileText().isEmpty());
}

TEST(ClickShortcutStore, ReadsStoredBindingsAndFallsBackEntryByEntry)
{
    struct Case
    {
        const char *what;
        QVariant stored; // invalid: nothing stored
        Bindings expected;
    };
    const Bindings defaults = ClickShortcutStore::defaultBindings();
    const Case cases[] = {
        {"absent", QVariant(), defaults},
        {"not JSON", QByteArray("{toggleRecording"), defaults},
        {"a JSON array", QByteArray("[]"), defaults},
        {"empty object", QByteArray("{}"), {}},
        {"only unknown keys", object({{"toggleRecordings", kMiddleTwiceJson}}), {}},
        {"unknown key beside a good one", object({{"future", kRightThreeJson}, {"nextSound", kMiddleTwiceJson}}),
            {{ClickShortcutAction::NextSound, middleTwice()}}},
        {"a pattern missing loose", object({{"toggleRecording", kNoLooseJson}}), defaults},
        {"good entries survive a bad one",
            object({{"toggleRecording", kNoLooseJson}, {"toggleZinnet", kMiddleTwiceJson}}),
            {{ClickShortcutAction::ToggleRecording, rightThree()}, {ClickShortcutAction::ToggleZinnet, middleTwice()}}},
        {"a bad entry without a default is off", object({{"nextSound", "3"}, {"discardRecording", kRightThreeJson}}),
            {{ClickShortcutAction::DiscardRecording, rightThree()}}},
        {"the fallback does not take a rhythm a good entry has",
            object({{"toggleRecording", "null"}, {"toggleZinnet", kRightThreeJson}}),
            {{ClickShortcutAction::ToggleZinnet, rightThree()}}},
        {"stored as text", QString::fromLatin1(object({{"nextSound", kMiddleTwiceJson}})),
            {{ClickShortcutAction::NextSound, middleTwice()}}},
        {"some other kind of value", QVariantList {1, 2}, defaults},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDefaults temp;
        if (c.stored.isValid())
            temp.writeRaw(kBindings, c.stored);
        ClickShortcutStore store(temp.defaults());
        EXPECT_EQ(store.bindings(), c.expected);
    }
}

// Gaps of -1e300 and 1e300 add up to no time at all, but no one can click them: such an entry is read as
// damaged (off, or back to the action's default rhythm), and the log says which.
TEST(ClickShortcutStore, AnEntryThatCantBeReadIsSaidInTheLog)
{
    constexpr const char *kCancellingGapsJson
        = R"({"kind":"sequence","buttons":[2,2,2],"gaps":[-1e300,1e300],"loose":false})";
    TempDefaults temp;
    temp.writeRaw(kBindings,
        object({{"nextSound", kMiddleTwiceJson}, {"toggleZinnet", kCancellingGapsJson},
            {"toggleRecording", kCancellingGapsJson}}));
    LogCapture log;
    ClickShortcutStore store(temp.defaults());
    EXPECT_EQ(store.bindings(),
        (Bindings {
            {ClickShortcutAction::ToggleRecording, rightThree()}, {ClickShortcutAction::NextSound, middleTwice()}}));
    EXPECT_EQ(log.lines(),
        (QStringList {
            "zinnet[shortcuts] notice: The stored click shortcut for toggleRecording can't be read; it has its "
            "default rhythm again",
            "zinnet[shortcuts] notice: The stored click shortcut for toggleZinnet can't be read; it is off"}));
}

TEST(ClickShortcutStore, KeepsUnreadableTextUntilABindingChanges)
{
    TempDefaults temp;
    const QByteArray stored = object({{"toggleRecording", kNoLooseJson}, {"toggleZinnet", kMiddleTwiceJson}});
    temp.writeRaw(kBindings, stored);
    temp.writeRaw(kEnabled, true);
    {
        ClickShortcutStore store(temp.defaults());
        EXPECT_TRUE(store.isEnabled());
        store.setEnabled(false); // not a binding: the bindings' text stays as it was
        EXPECT_EQ(temp.readRaw(kBindings).toByteArray(), stored);

        store.set(ClickPattern::middleSingle(), ClickShortcutAction::NextSound);
    }
    // The edit kept the good toggleZinnet entry; the unreadable one became its fallback.
    ClickShortcutStore restarted(temp.reopen());
    EXPECT_FALSE(restarted.isEnabled());
    EXPECT_EQ(restarted.bindings(),
        (Bindings {{ClickShortcutAction::ToggleRecording, rightThree()},
            {ClickShortcutAction::ToggleZinnet, middleTwice()},
            {ClickShortcutAction::NextSound, ClickPattern::middleSingle()}}));
}

TEST(ClickShortcutStore, WritesOneJsonObjectKeyedByStoredTexts)
{
    TempDefaults temp;
    ClickShortcutStore store(temp.defaults());
    store.setBindings({{ClickShortcutAction::DiscardRecording, ClickPattern::leftRight()},
        {ClickShortcutAction::NextSound, middleTwice()}});
    const QVariant raw = temp.readRaw(kBindings);
    EXPECT_EQ(raw.typeId(), QMetaType::QByteArray); // a data value, as other readers of the key expect
    const QJsonObject written = QJsonDocument::fromJson(raw.toByteArray()).object();
    EXPECT_EQ(written.keys(), (QStringList {"discardRecording", "nextSound"}));
    EXPECT_EQ(ClickPattern::fromJson(written.value("discardRecording")), ClickPattern::leftRight());

    store.setBindings({});
    EXPECT_EQ(temp.readRaw(kBindings).toByteArray(), QByteArray("{}"));
    EXPECT_TRUE(reread(temp).empty());
}

TEST(ClickShortcutStore, SetMovesARhythmToItsNewActionInOneChange)
{
    TempDefaults temp;
    ClickShortcutStore store(temp.defaults());
    QSignalSpy changes(&store, &ClickShortcutStore::changed);

    store.set(rightThree(), ClickShortcutAction::DiscardRecording);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(store.bindings(), (Bindings {{ClickShortcutAction::DiscardRecording, rightThree()}}));
    EXPECT_EQ(reread(temp), store.bindings());

    // A rhythm equal in buttons but not in looseness is another rhythm: both stay.
    ClickPattern strict = rightThree();
    strict.loose = false;
    store.set(strict, ClickShortcutAction::ToggleRecording);
    EXPECT_EQ(store.bindings().size(), 2u);

    store.set(std::nullopt, ClickShortcutAction::DiscardRecording);
    EXPECT_EQ(store.bindings(), (Bindings {{ClickShortcutAction::ToggleRecording, strict}}));
    EXPECT_EQ(changes.count(), 3);

    store.setEnabled(true);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_TRUE(temp.readRaw(kEnabled).toBool());
}

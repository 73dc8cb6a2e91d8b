// Click rhythms as values: every usability problem and the order the rules apply in, titles of presets
// and custom rhythms, button names, offsets, and the JSON form with the values it must refuse.
#include "input/ClickPattern.h"
#include "input/ClickShortcutAction.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Kind = ClickPattern::Kind;

// Builds a sequence rhythm, with loose timing unless the caller asks for strict.
ClickPattern sequence(std::vector<int> buttons, std::vector<double> gaps, bool loose = true)
{
    return {Kind::Sequence, std::move(buttons), std::move(gaps), loose};
}

// Text that does not parse to a JSON object gives an empty object.
QJsonValue json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

// The cases trace the order of the rules. No presses is reported first. Next comes more than six
// presses, found before any timing is looked at. Then timing: 0.75 + 0.75 s is the 1.5 s allowed,
// while 0.8 + 0.8 s is not. Last come the button rules: three lefts alone fail and four pass; two
// rights, or a right and a left, are too few; three rights pass. Chords are never refused.
TEST(ClickPattern, ProblemsFollowTheRulesInOrder)
{
    struct Case
    {
        ClickPattern pattern;
        const char *problem; // nullptr: usable
    };
    const char *const leftAlone = "Left clicks alone need at least four (a triple-click selects text).";
    const char *const tooFew = "Use at least three clicks, or the middle or a side button.";
    const char *const tooLong = "Keep it under 1.5 seconds.";
    const Case cases[] = {
        {{Kind::Chord, {}, {}, false}, nullptr}, // a chord is always usable, whatever it lists
        {{Kind::Chord, {5, 5, 5, 5, 5, 5, 5}, {3}, true}, nullptr},
        {sequence({}, {}), "Click a rhythm on the pad."},
        {sequence({2, 2, 2, 2, 2, 2, 2}, {9}), "Six clicks at most."}, // before any timing is looked at
        {sequence({2, 2}, {}), tooLong}, // gaps must be one fewer than presses
        {sequence({2, 2}, {0.2, 0.2}), tooLong},
        {sequence({2, 2, 2}, {0.8, 0.8}), tooLong}, // 1.6 s in all
        {sequence({2, 2, 2}, {0.75, 0.75}), nullptr}, // exactly 1.5 s
        {sequence({0, 0, 0}, {0.2, 0.2}), leftAlone},
        {sequence({0, 0, 0, 0}, {0.2, 0.2, 0.2}), nullptr},
        {sequence({1, 1}, {0.2}), tooFew},
        {sequence({1, 0}, {0.2}), tooFew},
        {sequence({1, 1, 1}, {0.2, 0.2}), nullptr},
        {sequence({0, 1, 1}, {0.2, 0.2}), nullptr},
        {sequence({2}, {}), nullptr}, // middle once
        {sequence({0, 3}, {0.2}), nullptr}, // any side button makes it usable
        {sequence({9, 9, 9, 9, 9, 9}, {0.1, 0.1, 0.1, 0.1, 0.1}), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern.title().toStdString() + " " + (c.problem ? c.problem : "usable"));
        const auto problem = c.pattern.problem();
        // value_or turns a missing problem into "(none)", which fails against the expected text
        // instead of throwing. In the other branch, the streamed problem is evaluated only when
        // the expectation fails, that is, only when a problem exists.
        if (c.problem)
            EXPECT_EQ(problem.value_or(QStringLiteral("(none)")), QString::fromUtf8(c.problem));
        else
            EXPECT_FALSE(problem.has_value()) << problem->toStdString();
    }
}

// The seven presets come in this order with these titles, and each is usable. leftRight and
// middleSingle equal presets 2 and 4.
TEST(ClickPattern, PresetsAreUsableAndTitled)
{
    const char *const titles[] = {"Right-click ×3", "Middle-click ×2", "Left + right together", "Right, left, right",
        "Middle-click", "Back button ×2", "Forward button ×2"};
    ASSERT_EQ(ClickPattern::presets().size(), std::size(titles));
    for (size_t i = 0; i < std::size(titles); ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(ClickPattern::presets()[i].title(), QString::fromUtf8(titles[i]));
        EXPECT_FALSE(ClickPattern::presets()[i].problem().has_value());
    }
    EXPECT_EQ(ClickPattern::leftRight(), ClickPattern::presets()[2]);
    EXPECT_EQ(ClickPattern::middleSingle(), ClickPattern::presets()[4]);
}

// A rhythm takes a preset's title only when it equals that preset. Three rights with strict
// timing, or with one gap of 0.25 s, are custom, while two loose middles 0.2 s apart are the
// preset. The count in a custom title has no singular form: "1 clicks".
TEST(ClickPattern, AnythingButAPresetIsACustomRhythm)
{
    struct Case
    {
        ClickPattern pattern;
        const char *title;
    };
    const Case cases[] = {
        {sequence({1, 1, 1}, {0.2, 0.2}, false), "Custom rhythm (3 clicks)"}, // row 1 with strict timing
        {sequence({1, 1, 1}, {0.2, 0.25}), "Custom rhythm (3 clicks)"},
        {{Kind::Chord, {0, 1}, {}, true}, "Custom rhythm (2 clicks)"},
        {{Kind::Chord, {1, 0}, {}, false}, "Custom rhythm (2 clicks)"},
        {sequence({2}, {}, false), "Custom rhythm (1 clicks)"},
        {sequence({}, {}), "Custom rhythm (0 clicks)"},
        {sequence({2, 2}, {0.2}), "Middle-click ×2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.pattern.title(), QString::fromUtf8(c.title));
    }
}

// Buttons 0 to 4 have names, and higher ones are numbered from 1, so button 5 is "Button 6".
TEST(ClickPattern, ButtonNamesAndOffsets)
{
    const char *const names[] = {"Left", "Right", "Middle", "Back", "Forward", "Button 6", "Button 7", "Button 8"};
    for (int button = 0; button < int(std::size(names)); ++button)
        EXPECT_EQ(ClickPattern::buttonName(button), QString::fromUtf8(names[button]));

    // Offsets are running sums of the gaps, starting at 0: gaps 0.2 and 0.3 give 0, 0.2 and 0.5. A
    // single press or a chord gives only 0.
    EXPECT_EQ(sequence({1, 1, 1}, {0.2, 0.3}).offsets(), (std::vector<double> {0, 0.2, 0.5}));
    EXPECT_EQ(sequence({2}, {}).offsets(), (std::vector<double> {0}));
    EXPECT_EQ(ClickPattern::leftRight().offsets(), (std::vector<double> {0}));
}

// QJsonObject lists its keys sorted, so the four keys come in alphabetical order. Each preset must
// survive a trip through compact text, and preset 0's exact text is pinned.
TEST(ClickPattern, JsonRoundTripsAndKeepsItsKeys)
{
    for (const ClickPattern &pattern : ClickPattern::presets()) {
        SCOPED_TRACE(pattern.title().toStdString());
        const QJsonObject object = pattern.toJson();
        EXPECT_EQ(object.keys(), (QStringList {"buttons", "gaps", "kind", "loose"}));
        const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
        EXPECT_EQ(ClickPattern::fromJson(QJsonDocument::fromJson(text).object()), pattern);
    }
    EXPECT_EQ(QJsonDocument(ClickPattern::presets()[0].toJson()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"buttons":[1,1,1],"gaps":[0.2,0.2],"kind":"sequence","loose":true})"));
}

TEST(ClickPattern, JsonRefusesMissingKeysWrongTypesAndGapsNoOneCanClick)
{
    struct Case
    {
        const char *json;
        bool readable;
    };
    const Case cases[] = {
        {R"({"kind":"sequence","buttons":[1,1,1],"gaps":[0.2,0.2],"loose":true})", true},
        {R"({"kind":"chord","buttons":[0,1],"gaps":[],"loose":false,"extra":1})", true}, // extra keys ignored
        {R"({"kind":"sequence","buttons":[1.0,1],"gaps":[0.2],"loose":true})", true}, // 1.0 is a whole number
        {R"({"kind":"sequence","buttons":[1,1,1],"gaps":[0.2,0.2]})", false}, // no "loose"
        {R"({"buttons":[1],"gaps":[],"loose":true})", false},
        {R"({"kind":"triple","buttons":[1],"gaps":[],"loose":true})", false},
        {R"({"kind":"Sequence","buttons":[1],"gaps":[],"loose":true})", false},
        {R"({"kind":"sequence","buttons":[1.5],"gaps":[],"loose":true})", false},
        {R"({"kind":"sequence","buttons":["1"],"gaps":[],"loose":true})", false},
        {R"({"kind":"sequence","buttons":[1e12],"gaps":[],"loose":true})", false},
        {R"({"kind":"sequence","buttons":[1,1],"gaps":["0.2"],"loose":true})", false},
        // Gaps the pattern recorder can make: from 0 (two presses in one tick) to the 1.5 s it waits.
        {R"({"kind":"sequence","buttons":[2,2,2],"gaps":[0,1.5],"loose":false})", true},
        {R"({"kind":"sequence","buttons":[2,2],"gaps":[1.5000001],"loose":false})", false},
        {R"({"kind":"sequence","buttons":[2,2],"gaps":[-0.01],"loose":false})", false},
        {R"({"kind":"sequence","buttons":[2,2,2],"gaps":[-1e300,1e300],"loose":false})", false}, // cancel out
        {R"({"kind":"sequence","buttons":[1],"gaps":[],"loose":1})", false},
        {R"({"kind":"sequence","buttons":1,"gaps":[],"loose":true})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ClickPattern::fromJson(json(c.json)).has_value(), c.readable);
    }
    // A value that is not an object at all is refused too.
    EXPECT_FALSE(ClickPattern::fromJson(QJsonValue(3)).has_value());
}

TEST(ClickShortcutAction, StoredTextsTitlesAndDetails)
{
    struct Case
    {
        ClickShortcutAction action;
        const char *stored, *title, *detail;
    };
    const Case cases[] = {
        {ClickShortcutAction::ToggleRecording, "toggleRecording", "Start or stop recording",
            "Straight to the countdown"},
        {ClickShortcutAction::DiscardRecording, "discardRecording", "Discard recording",
            "Stops and throws the recording away"},
        {ClickShortcutAction::ToggleZinnet, "toggleZinnet", "Zinnet on or off", "Like the switch in the menu"},
        {ClickShortcutAction::NextSound, "nextSound", "Next sound", "Steps through the sounds in order"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        // The table must follow the order of kAllClickShortcutActions, and each stored text must
        // map back to its action through caseFromName.
        EXPECT_EQ(kAllClickShortcutActions[i], c.action);
        EXPECT_EQ(ClickShortcutActions::storedText(c.action), QLatin1String(c.stored));
        EXPECT_EQ(caseFromName(kClickShortcutActionNames, QString::fromLatin1(c.stored)), c.action);
        EXPECT_EQ(ClickShortcutActions::title(c.action), QLatin1String(c.title));
        EXPECT_EQ(ClickShortcutActions::detail(c.action), QLatin1String(c.detail));
    }
}

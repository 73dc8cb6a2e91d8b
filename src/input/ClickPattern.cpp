// ClickPattern.cpp: the usability rules, titles and JSON form of click rhythms.
#include "input/ClickPattern.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Keeps each preset rhythm next to its display title, so presets() and title() read one table and
// cannot drift apart.
struct PresetRow
{
    ClickPattern pattern;
    const char *title;
};

using Kind = ClickPattern::Kind;

// The table is a function-local static, built once on the first call.
const std::array<PresetRow, 7> &presetRows()
{
    // The row order is the order presets() returns. leftRight() takes index 2 and middleSingle()
    // takes index 4, so both depend on it.
    static const std::array<PresetRow, 7> rows {{
        {{Kind::Sequence, {1, 1, 1}, {0.2, 0.2}, true}, "Right-click ×3"},
        {{Kind::Sequence, {2, 2}, {0.2}, true}, "Middle-click ×2"},
        {{Kind::Chord, {0, 1}, {}, false}, "Left + right together"},
        {{Kind::Sequence, {1, 0, 1}, {0.2, 0.2}, true}, "Right, left, right"},
        {{Kind::Sequence, {2}, {}, true}, "Middle-click"},
        {{Kind::Sequence, {3, 3}, {0.2}, true}, "Back button ×2"},
        {{Kind::Sequence, {4, 4}, {0.2}, true}, "Forward button ×2"},
    }};
    return rows;
}

// A JSON number that is a whole number an int can hold.
std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The trunc test rejects fractions such as 1.5. The range test rejects values outside int
    // before the cast, where the conversion would be undefined.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

} // namespace

// The checks run in order and the first failing one is reported. For example, {0,0,0} gives the
// left-clicks message, {0,1} the three-clicks message, and {2} alone is usable.
std::optional<QString> ClickPattern::problem() const
{
    if (kind == Kind::Chord)
        return std::nullopt;
    if (buttons.empty())
        return QStringLiteral("Click a rhythm on the pad.");
    if (buttons.size() > 6)
        return QStringLiteral("Six clicks at most.");
    // A sequence needs exactly one gap fewer than it has buttons. Gaps of {0.8, 0.8} add up to 1.6
    // s and are refused.
    if (gaps.size() + 1 != buttons.size() || std::accumulate(gaps.begin(), gaps.end(), 0.0) > 1.5)
        return QStringLiteral("Keep it under 1.5 seconds.");
    // Any press above right (middle, back, forward or further) makes the rhythm usable, however
    // short it is.
    if (std::any_of(buttons.begin(), buttons.end(), [](int b) { return b > 1; }))
        return std::nullopt;
    // A rhythm of only left presses needs four or more.
    if (std::all_of(buttons.begin(), buttons.end(), [](int b) { return b == 0; })) {
        if (buttons.size() >= 4)
            return std::nullopt;
        return QStringLiteral("Left clicks alone need at least four (a triple-click selects text).");
    }
    if (buttons.size() >= 3)
        return std::nullopt;
    return QStringLiteral("Use at least three clicks, or the middle or a side button.");
}

QString ClickPattern::title() const
{
    // Rows 1, 2, 5, 3, 6, 7, 4: the order in which the titles were first worked out. Every preset is
    // compared in full, so a right-click ×3 with strict timing is a custom rhythm.
    static constexpr std::array<int, 7> kTitleOrder {0, 1, 4, 2, 5, 6, 3};
    // The defaulted operator== compares kind, buttons, gaps and loose, so a preset's buttons with
    // other gaps or other looseness get the custom title.
    for (int row : kTitleOrder) {
        const PresetRow &preset = presetRows()[size_t(row)];
        if (preset.pattern == *this)
            return QString::fromUtf8(preset.title);
    }
    return QStringLiteral("Custom rhythm (%1 clicks)").arg(buttons.size());
}

std::vector<double> ClickPattern::offsets() const
{
    // Worked offsets: gaps {0.2, 0.3} give {0, 0.2, 0.5}, and a chord with no gaps gives {0}.
    std::vector<double> result {0.0};
    result.reserve(gaps.size() + 1);
    double sum = 0;
    for (double gap : gaps)
        result.push_back(sum += gap);
    return result;
}

QString ClickPattern::buttonName(int button)
{
    switch (button) {
    case 0:
        return QStringLiteral("Left");
    case 1:
        return QStringLiteral("Right");
    case 2:
        return QStringLiteral("Middle");
    case 3:
        return QStringLiteral("Back");
    case 4:
        return QStringLiteral("Forward");
    default:
        // Widening to qint64 keeps the plus one from overflowing at the largest int. Button 5, for
        // example, is "Button 6".
        return QStringLiteral("Button %1").arg(qint64(button) + 1);
    }
}

QJsonObject ClickPattern::toJson() const
{
    QJsonArray buttonArray;
    for (int button : buttons)
        buttonArray.append(button);
    QJsonArray gapArray;
    for (double gap : gaps)
        gapArray.append(gap);
    // The kind is written through the same case-name table that fromJson reads it back with.
    return QJsonObject {
        {QStringLiteral("kind"), caseName(kClickPatternKindNames, kind)},
        {QStringLiteral("buttons"), buttonArray},
        {QStringLiteral("gaps"), gapArray},
        {QStringLiteral("loose"), loose},
    };
}

std::optional<ClickPattern> ClickPattern::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue kindValue = object.value(QLatin1String("kind"));
    const QJsonValue buttonsValue = object.value(QLatin1String("buttons"));
    const QJsonValue gapsValue = object.value(QLatin1String("gaps"));
    const QJsonValue looseValue = object.value(QLatin1String("loose"));
    // All four keys must be present with the right JSON type before any element is read.
    if (!kindValue.isString() || !buttonsValue.isArray() || !gapsValue.isArray() || !looseValue.isBool())
        return std::nullopt;

    ClickPattern pattern;
    const auto kind = caseFromName(kClickPatternKindNames, kindValue.toString());
    if (!kind)
        return std::nullopt;
    pattern.kind = *kind;
    // One element that is not a whole number rejects the whole pattern, not just that press.
    for (const QJsonValue &button : buttonsValue.toArray()) {
        const auto number = wholeNumber(button);
        if (!number)
            return std::nullopt;
        pattern.buttons.push_back(*number);
    }
    for (const QJsonValue &gap : gapsValue.toArray()) {
        // Only a gap someone can click. Gaps such as -1e300 and 1e300 add up to no time, so the rhythm passed
        // as short enough, and the matcher then held back every shorter rhythm it begins with for 1e300 s.
        if (!gap.isDouble() || !(gap.toDouble() >= 0 && gap.toDouble() <= kLongestGap))
            return std::nullopt;
        pattern.gaps.push_back(gap.toDouble());
    }
    pattern.loose = looseValue.toBool();
    return pattern;
}

const std::array<ClickPattern, 7> &ClickPattern::presets()
{
    // The array is copied from the rows once, so the references that presets(), leftRight() and
    // middleSingle() return stay valid.
    static const std::array<ClickPattern, 7> patterns = [] {
        std::array<ClickPattern, 7> result;
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = presetRows()[i].pattern;
        return result;
    }();
    return patterns;
}

const ClickPattern &ClickPattern::leftRight()
{
    return presets()[2];
}

const ClickPattern &ClickPattern::middleSingle()
{
    return presets()[4];
}

size_t qHash(const ClickPattern &pattern, size_t seed) noexcept
{
    // The hash covers the same fields operator== compares, so equal patterns hash alike.
    seed = qHashMulti(seed, int(pattern.kind), pattern.loose);
    seed = qHashRange(pattern.buttons.begin(), pattern.buttons.end(), seed);
    return qHashRange(pattern.gaps.begin(), pattern.gaps.end(), seed);
}

// CaseNames.h: enumerations are stored as their case names; each enum keeps one constexpr table of
// {value, "name"} pairs and these two helpers translate in both directions.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

template <class E>
using CaseName = std::pair<E, const char *>;

// The stored text of `value`; every enumerator must appear in the table.
template <class E, std::size_t N>
QString caseName(const std::array<CaseName<E>, N> &table, E value)
{
    for (const auto &[e, name] : table)
        if (e == value)
            return QString::fromLatin1(name);
    return {};
}

// The enumerator stored as `text`, compared case-sensitively; none for any other text.
template <class E, std::size_t N>
std::optional<E> caseFromName(const std::array<CaseName<E>, N> &table, QStringView text)
{
    for (const auto &[e, name] : table)
        if (text == QLatin1StringView(name))
            return e;
    return std::nullopt;
}

// ScrollSound.h: the user's scroll-tick choice: "match" (the click sound's own tick) or a scroll style, with
// the names and blurbs the scroll section's chips show.
#pragma once

#include "model/ScrollStyle.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class ScrollSound
{
public:
    static ScrollSound match() { return ScrollSound(); }
    static ScrollSound style(ScrollStyle s) { return ScrollSound(s); }
    // Match first, then the eight styles in their case order: the chips of the scroll section.
    static const std::array<ScrollSound, 1 + kScrollStyleNames.size()> &all()
    {
        using S = ScrollStyle;
        static const std::array<ScrollSound, 1 + kScrollStyleNames.size()> sounds {
            match(), style(S::Fine), style(S::Ratchet), style(S::Detent), style(S::Soft),
            style(S::Bubble), style(S::Zipper), style(S::Rotary), style(S::Silent),
        };
        return sounds;
    }

    bool isMatch() const { return !m_style.has_value(); }
    std::optional<ScrollStyle> scrollStyle() const { return m_style; }

    // "match" or the style's case name; also the stored form.
    QString id() const { return m_style ? caseName(kScrollStyleNames, *m_style) : QStringLiteral("match"); }
    // "match" or a style's case name; none for any other text.
    static std::optional<ScrollSound> fromId(QStringView text)
    {
        if (text == QLatin1StringView("match"))
            return match();
        if (const auto s = caseFromName(kScrollStyleNames, text))
            return style(*s);
        return std::nullopt;
    }

    QString name() const { return m_style ? scrollStyleInfo(*m_style).name : QStringLiteral("Match click"); }
    QString blurb() const
    {
        return m_style ? scrollStyleInfo(*m_style).blurb : QStringLiteral("Each click sound\u2019s own scroll tick.");
    }

    friend bool operator==(const ScrollSound &a, const ScrollSound &b) { return a.m_style == b.m_style; }
    // Feeds 0 for match, or 1 and the style's stored text.
    friend size_t qHash(const ScrollSound &s, size_t seed = 0)
    {
        return s.m_style ? qHashMulti(seed, 1, caseName(kScrollStyleNames, *s.m_style)) : qHashMulti(seed, 0);
    }

private:
    ScrollSound() = default;
    explicit ScrollSound(ScrollStyle s) : m_style(s) { }

    std::optional<ScrollStyle> m_style;
};

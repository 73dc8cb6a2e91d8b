// ScrollSound.h: the user's scroll-tick choice: "match" (the click sound's own tick) or a scroll style.
#pragma once

#include "feedback/ScrollStyle.h"

#include <QString>
#include <QStringView>

#include <optional>

class ScrollSound
{
public:
    static ScrollSound match() { return ScrollSound(); }
    static ScrollSound style(ScrollStyle s) { return ScrollSound(s); }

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

    friend bool operator==(const ScrollSound &a, const ScrollSound &b) { return a.m_style == b.m_style; }

private:
    ScrollSound() = default;
    explicit ScrollSound(ScrollStyle s) : m_style(s) { }

    std::optional<ScrollStyle> m_style;
};

// ShareKind.h: what a share image shows, clicks or screen recordings, with the text it is stored and named by.
#pragma once

#include <QString>

#include <optional>

enum class ShareKind {
    Clicks, // click statistics
    Recording, // screen-recording statistics
};

namespace ShareKinds {

inline QString text(ShareKind kind)
{
    return kind == ShareKind::Clicks ? QStringLiteral("clicks") : QStringLiteral("recording");
}

inline std::optional<ShareKind> fromText(const QString &text)
{
    if (text == QLatin1String("clicks"))
        return ShareKind::Clicks;
    if (text == QLatin1String("recording"))
        return ShareKind::Recording;
    return std::nullopt;
}

} // namespace ShareKinds

// NibboSkin.h: the mascot's two looks, fixed for the life of a rig. The desktop pet picks the halloween one
// while the seasonal look is Halloween.
#pragma once

#include <QString>

enum class NibboSkin {
    Normal,
    Halloween,
};

// The stored names, "normal" and "halloween".
inline QString nibboSkinName(NibboSkin skin)
{
    return skin == NibboSkin::Halloween ? QStringLiteral("halloween") : QStringLiteral("normal");
}

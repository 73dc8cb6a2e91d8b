// NibboFace.h: which eyes the mascot shows: its open eyes (with glints and highlight dots), two squeezed
// arcs, or star eyes.
#pragma once

enum class NibboFace {
    Open,
    Squeeze,
    Star,
};

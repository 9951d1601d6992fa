// The voice a play is announced with and the play-type animation it shows: one table for every table
// scene, with no window, so the choice is tested apart from the drawing.
#pragma once

#include <string>

#include "game/rules/CSKTable.h"

namespace table {

// The voice name of a play ("2" .. "a", "joke_s", "22" .. "aa", "d30", "shun_zi", "boom", "da" ...);
// leading means the table held no play to beat. Empty when the play has no voice or no first card.
std::string PlayVoiceName(bool leading, const tagUNITE_TYPE& play);

// Which play-type animation a play shows at its seat.
enum class ThrowAniKind {
    kNone,
    kFade,    // the picture below the thrown cards, fading out
    kPlane,   // the plane flying across the table
    kBomb,    // the explosion at the thrown cards
    kRocket,  // the rocket rising from the own bar
};
struct ThrowAni {
    ThrowAniKind kind = ThrowAniKind::kNone;
    const char* picture = nullptr;  // the fading picture (kFade only)
};
ThrowAni ThrowAniFor(unsigned long type);

}  // namespace table

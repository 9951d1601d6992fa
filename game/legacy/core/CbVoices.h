// The legacy table's play voices and play-type animations: the live tables' one table of them (the legacy
// table announces and animates a play exactly as they do), under the names the legacy table calls.
#pragma once

#include "game/table/PlayVoices.h"

namespace legacy {

// The voice of a play, played with the seat record's voice set; empty: no voice.
using table::PlayVoiceName;
// The animation a play type shows at the seat's thrown cards.
using table::ThrowAni;
using table::ThrowAniFor;
using table::ThrowAniKind;

}  // namespace legacy

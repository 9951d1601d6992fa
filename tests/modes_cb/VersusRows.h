// Versus records filled in as the server's replies would fill them, for the tests of the views that show
// them.
#pragma once

#include <cstring>

#include "game/modes/cb/core/CBRecords.h"

namespace cbtest {

// A period ranking row: the user, the place (0 the first, -1 none), the score, the club and the nickname
// (cut to fit).
inline GameCB::tagRANK_INFO rankInfo(int userId, int position, int score, int club, const char* name) {
    GameCB::tagRANK_INFO r{};
    r.UserID = userId;
    r.Rank = position;
    r.Score = score;
    r.ClubID = club;
    std::strncpy(r.NickName, name, sizeof r.NickName - 1);
    return r;
}

}  // namespace cbtest

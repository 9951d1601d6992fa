// The names of the Versus room levels.
#include "game/modes/cb/core/CBRecords.h"

namespace GameCB {

const char* tagROOM_INFO::GetRoomName() const {
    static const char* const kNames[kRoomLevels] = {"初级场", "中级场", "高级场", "明星场", "巨星场"};
    return Level >= 1 && Level <= kRoomLevels ? kNames[Level - 1] : "";
}

}  // namespace GameCB

// Tests of the Versus records beyond their pinned layouts: the room levels' names.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/cb/core/CBRecords.h"

namespace {

using GameCB::tagROOM_INFO;

TEST(VersusRoom, LevelsOutsideOneToFiveHaveNoName) {
    const struct {
        int level;
        const char* name;
    } cases[] = {{0, ""},       {1, "初级场"}, {2, "中级场"}, {3, "高级场"},
                 {4, "明星场"}, {5, "巨星场"}, {6, ""},       {-1, ""}};
    for (const auto& c : cases) {
        tagROOM_INFO room{};
        room.Level = c.level;
        EXPECT_EQ(std::string(room.GetRoomName()), c.name) << c.level;
    }
}

}  // namespace

// The Versus room's decisions that need no window: the default room, the list's offset that shows it, what
// a start does, the first-visit guide's bout count and the texts of a refused room entry.
#pragma once

#include <string>
#include <vector>

#include "game/modes/cb/core/CBRecords.h"

namespace GameCB {

// The room list shows this many cards side by side.
constexpr int kRoomCellsShown = 5;

// Walking the first kMaxRoomLookups rooms from the last to the first: the first that is open (flags above
// 0), whose deposit the gold covers and that has more than one player now; else the first room's id; 0
// without rooms.
int CalcDefaultRoomID(const std::vector<tagROOM_INFO>& rooms, int gold);

// The list's horizontal offset that brings the room at that position into view: one cell to the left for
// each position past the fifth.
float DefaultRoomOffset(int position, float cellWidth);

// What a start does: choose a coach first, go back into the running game without asking, enter the room,
// show the out-of-gold guide (once: it sets the bit that keeps it away), or offer the shop.
enum class StartStep { kChooseCoach, kReenter, kEnterRoom, kShowGuide, kOfferShop };
struct StartFacts {
    int coachId = 0;
    int status = 0;  // the own record's
    int gold = 0;
    int deposit = 0;
    int helpCount = 0;  // reliefs received today
    int helpMost = 0;   // the rule's reliefs per day
    bool guideSeen = false;
};
StartStep StartAction(const StartFacts& facts);

// The first-visit guide's count: the threshold of the first reach-bout row that gives experience; -1
// without one.
int FirstGuideBout(const std::vector<tagREWARD_ITEM>& levelRows);

// A room's window as "HH:MM--HH:MM", the end's hours taken modulo 24; empty for a room open all day (either
// end below 0).
std::string RoomWindowText(const tagROOM_INFO& room);
// The toast of a refused room entry: the window over ("[%s]已结束, 开放时间%s") or the room closed
// ("[%s]已关闭, 请选择其他房间"), named by its level; empty for any other result.
std::string EnterFailureText(const tagROOM_INFO& room, int result);

}  // namespace GameCB

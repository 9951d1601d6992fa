// The Versus room's window-free decisions.
#include "game/modes/cb/core/RoomRules.h"

#include <algorithm>
#include <cstdio>

namespace GameCB {

// With gold 2000 and open, populated rooms of deposit 100, 1000 and 5000, the walk from the back
// skips 5000 and answers the 1000 room. As OnRoomList sorts by level, the back holds the highest
// levels.
int CalcDefaultRoomID(const std::vector<tagROOM_INFO>& rooms, int gold) {
    const int n = std::min(static_cast<int>(rooms.size()), kMaxRoomLookups);
    for (int i = n - 1; i >= 0; --i) {
        const tagROOM_INFO& room = rooms[static_cast<std::size_t>(i)];
        if (room.OpenFlags > 0 && room.Deposit <= gold && room.PlayerCount > 1) return room.RoomID;
    }
    return rooms.empty() ? 0 : rooms.front().RoomID;
}

float DefaultRoomOffset(int position, float cellWidth) {
    // Position 7 at width 100 gives -(7 - 4) * 100 = -300. Positions 0 to 4, and -1 for an absent
    // room, give no shift.
    return -cellWidth * static_cast<float>(std::max(0, position - (kRoomCellsShown - 1)));
}

StartStep StartAction(const StartFacts& f) {
    if (f.coachId <= 0) return StartStep::kChooseCoach;
    // Tested before the gold, so a seated player gets back in even when the gold no longer covers
    // the deposit.
    if (f.status & cb::kPlayerSeated) return StartStep::kReenter;
    if (f.gold >= f.deposit) return StartStep::kEnterRoom;
    if (f.helpCount >= f.helpMost && !f.guideSeen) return StartStep::kShowGuide;
    return StartStep::kOfferShop;
}

int FirstGuideBout(const std::vector<tagREWARD_ITEM>& levelRows) {
    for (const tagREWARD_ITEM& row : levelRows)
        if (row.Kind == cb::kRewardBout && row.Exp > 0) return row.Param;
    return -1;
}

std::string RoomWindowText(const tagROOM_INFO& room) {
    if (room.WindowStart < 0 || room.WindowEnd < 0) return std::string();
    char text[48];
    // Times are HHMM numbers: 900 and 2430 give "09:00--00:30". Only the end may pass midnight, so
    // only its hours are wrapped.
    std::snprintf(text, sizeof text, "%02d:%02d--%02d:%02d", room.WindowStart / 100, room.WindowStart % 100,
                  room.WindowEnd / 100 % 24, room.WindowEnd % 100);
    return text;
}

std::string EnterFailureText(const tagROOM_INFO& room, int result) {
    char text[160];
    if (result == cb::kResultWindowOver)
        std::snprintf(text, sizeof text, "[%s]已结束, 开放时间%s", room.GetRoomName(),
                      RoomWindowText(room).c_str());
    else if (result == cb::kResultRoomClosed)
        std::snprintf(text, sizeof text, "[%s]已关闭, 请选择其他房间", room.GetRoomName());
    else
        return std::string();
    return text;
}

}  // namespace GameCB

// What the legacy layers and the rest scene decide alike when the stamina runs short: the cheapest room, in
// which relief gold is tried first, and the text that asks for stamina.
#pragma once

#include <string>
#include <vector>

#include "game/legacy/core/CbRecords.h"

namespace legacy {

// The smallest entry fee above zero among the rooms (the first of equals); 0 when no room has one.
int CheapestFee(const std::vector<ZP_ROOM_INFO>& rooms);
// "Game_Next_Hp_Low" with the stamina and the stamina a hand needs; the text as it stands (and a log line)
// when it does not hold exactly two int conversions.
std::string NextHpLowText(int stamina, int need);
// "Game_AddHp_Success" with the new stamina, checked the same way.
std::string AddHpSuccessText(int stamina);

}  // namespace legacy

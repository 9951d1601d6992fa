// The Challenge table's game data: the table's, plus the potion offers, the level, the hand's skill and the
// three players' Challenge records by view.
#pragma once

#include <vector>

#include "game/modes/tz/core/TZRecords.h"
#include "game/rules/CGameData.h"

namespace GameTZ {

class CGameDataEx : public CGameData {
public:
    // new, init, autorelease; null (and the object destroyed) when init fails.
    static CGameDataEx* create(int userId, int avatarId, char* name, tagCOACH_INFO* coach);

    // Runs Reset(true).
    CGameDataEx();

    // The base's reset; all: the potion offers and the level go too. Always: no skill played and the three
    // records zero (a new hand brings them again).
    void Reset(bool all) override;

    void InsertDrugInfo(const tagDRUG_INFO_TZ& offer);
    // Copies at most kMaxOffers offers; answers how many.
    int GetAllDrugInfos(tagDRUG_INFO_TZ* out) const;
    // 1 when the skill choice opens this hand: never in level 1, else while the own record has a use left
    // of any skill.
    int ValidateUseSkill() const;

    std::vector<tagDRUG_INFO_TZ> m_DrugInfos;  // the last potion list, kept for the whole challenge
    tagLEVEL_INFO m_LevelInfo{};
    int m_nSkillID = -1;  // the skill played this hand (-1 / 0 none), its chosen card, its third value
    int m_nSkillCard = -1;
    int m_nSkillValue = -1;
    tagPLAYER_INFO m_PlayerInfo[3] = {};  // by view; view 1 is the own player
};

}  // namespace GameTZ

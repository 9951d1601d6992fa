// The Challenge table's game data: its reset, the potion offers and the skill choice rule.
#include "game/modes/tz/core/CGameDataEx.h"

#include <algorithm>
#include <cstring>

namespace GameTZ {

namespace {
constexpr int kBeginnerLevel = 1;  // never offers a skill
}

CGameDataEx* CGameDataEx::create(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return eng::createAutoreleased<CGameDataEx>(userId, avatarId, name, coach);
}

CGameDataEx::CGameDataEx() {
    // The class is named in the call because, during construction, a virtual call could reach no
    // further derived override anyway.
    CGameDataEx::Reset(true);
}

void CGameDataEx::Reset(bool all) {
    CGameData::Reset(all);
    if (all) {
        m_DrugInfos.clear();
        std::memset(&m_LevelInfo, 0, sizeof m_LevelInfo);
    }
    m_nSkillID = m_nSkillCard = m_nSkillValue = -1;
    std::memset(m_PlayerInfo, 0, sizeof m_PlayerInfo);
}

void CGameDataEx::InsertDrugInfo(const tagDRUG_INFO_TZ& offer) {
    m_DrugInfos.push_back(offer);
}

int CGameDataEx::GetAllDrugInfos(tagDRUG_INFO_TZ* out) const {
    if (!out) return 0;
    // Offers past kMaxOffers are left out in list order, so out needs room for kMaxOffers records.
    // Slots after the answered count keep whatever they held, unlike the room data's copies, which
    // zero the tail.
    const int n = std::min(kMaxOffers, static_cast<int>(m_DrugInfos.size()));
    std::copy(m_DrugInfos.begin(), m_DrugInfos.begin() + n, out);
    return n;
}

int CGameDataEx::ValidateUseSkill() const {
    if (m_LevelInfo.LevelID == kBeginnerLevel) return 0;
    // Ids run from 1 to kSkillCount inclusive, and one skill with a use left is enough.
    for (int id = 1; id <= kSkillCount; ++id)
        if (SkillUses(m_PlayerInfo[1], id) > 0) return 1;
    return 0;
}

}  // namespace GameTZ

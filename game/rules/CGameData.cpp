// Per-table game state: reset rules and the checks of the local player's throws.
#include "game/rules/CGameData.h"

#include <cstring>

#include "game/rules/KorCards.h"

namespace {
// Keeps one table's state in arrays indexed by view and answers whether the local player may
// throw, must throw or must pass. Construction clears everything, init then fills view 1, and a
// later Reset(false) clears the hand but leaves that seat's identity. The checks read the turn,
// the standing play and the local hand, so these must be current first.
constexpr int kLocal = 1;
}

CGameData* CGameData::create(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return eng::createAutoreleased<CGameData>(userId, avatarId, name, coach);
}

CGameData::CGameData() {
    // A derived override is not reached during construction, so a derived class must clear its own
    // fields.
    CGameData::Reset(true);
}

CGameData::~CGameData() = default;

bool CGameData::init(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    m_UserID[kLocal] = userId;
    m_AvatarID[kLocal] = avatarId;
    if (coach != nullptr)
        std::memcpy(&m_Coach[kLocal], coach, sizeof(tagCOACH_INFO));
    else
        std::memset(&m_Coach[kLocal], 0, sizeof(tagCOACH_INFO));
    // Zeroing first supplies the terminator, since strncpy adds none when the name fills all 31
    // bytes.
    std::memset(m_Name[kLocal], 0, sizeof(m_Name[kLocal]));
    if (name != nullptr) {
        const std::size_t room = sizeof(m_Name[kLocal]) - 1;
        std::strncpy(m_Name[kLocal], name, room);
    }
    return true;
}

void CGameData::initPlayerInfo(int hp, int maxHp, int rp, int maxRp, int rankScore, int comboWins) {
    m_HP = hp;
    m_MaxHP = maxHp;
    m_RP = rp;
    m_MaxRP = maxRp;
    m_RankScore = rankScore;
    m_ComboWins = comboWins;
}

void CGameData::Reset(bool all) {
    for (int view = 0; view < 3; ++view) {
        // Spares only the seat's identity; its cards are still cleared below.
        if (!all && view == kLocal) continue;
        m_UserID[view] = 0;
        m_AvatarID[view] = 0;
        m_Voice[view] = 0;
        std::memset(m_Name[view], 0, sizeof(m_Name[view]));
        std::memset(&m_Coach[view], 0, sizeof(m_Coach[view]));
        m_Computer[view] = 0;
        m_Offline[view] = 0;
    }
    m_MyChair = -1;
    if (all) initPlayerInfo(0, 0, 0, 0, 0, 0);
    m_BidTime = 0;
    m_FirstPlayTime = 0;
    m_PlayTime = 0;
    m_BaseScore = 1;
    m_Turn = -1;
    m_Banker = -1;
    m_Bid = 0;
    // Starts at 1 because it is a factor: 1 * 2^0 shows as 1.
    m_Multiplier = 1;
    m_DoublingExp = 0;
    m_LastPlayer = -1;
    std::memset(&m_CurrentPlay, 0, sizeof(m_CurrentPlay));
    KorInitChairCards(m_BottomCards, 3);
    for (auto& hand : m_Hands) KorInitChairCards(hand, kMaxHandCards);
    KorInitChairCards(m_LuckCards, kMaxHandCards);
}

int CGameData::ValidateThrow(int* cards, int n, tagUNITE_TYPE* out) {
    if (m_Turn != kLocal) return 0;
    CSKTable table;
    tagUNITE_TYPE play;
    const int type = table.IsValidCards(cards, n, &play);
    if (out != nullptr) *out = play;
    if (type == 0) return 0;
    // Type 0 means the player leads, so any recognised play is accepted without comparison.
    if (m_CurrentPlay.type == 0) return 1;
    return table.CompareCards(m_CurrentPlay, play);
}

int CGameData::ValidateMustThrow() {
    return KorGetCardsCount(m_Hands[kLocal], kMaxHandCards) == 1 && m_CurrentPlay.type == 0 ? 1 : 0;
}

int CGameData::ValidateMustPass() {
    if (m_CurrentPlay.type == static_cast<int>(BOMB_2King)) return 1;
    // One card against a pair (count 2) gives 1; against a single, or when leading (count 0), it
    // gives 0.
    return KorGetCardsCount(m_Hands[kLocal], kMaxHandCards) == 1 && m_CurrentPlay.count > 1 ? 1 : 0;
}

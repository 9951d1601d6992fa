// The legacy table's per-hand state: its reset, its copy and the play-record conversions.
#include "game/legacy/core/CbGameData.h"

#include <cstring>

namespace {

tagUNITE_TYPE convertUnite(const tagUNITE_TYPE& play) {
    tagUNITE_TYPE out;
    std::memset(&out, 0, sizeof out);
    out.type = play.type;
    out.mask = play.mask;
    out.value = play.value;
    constexpr int kSlots = static_cast<int>(sizeof out.cards / sizeof out.cards[0]);
    // The count bounds what is read from the source, so it is clamped first: with 64 slots, -3
    // becomes 0 and 70 becomes 64.
    out.count = play.count < 0 ? 0 : play.count > kSlots ? kSlots : play.count;
    // Slots past the count are not taken from the source, so ids left there by an earlier play do
    // not travel along.
    for (int i = 0; i < kSlots; ++i) out.cards[i] = i < out.count ? play.cards[i] : -1;
    return out;
}

}  // namespace

CbGameData::CbGameData() {
    CbGameData::Reset(true);
}

// The base is default-constructed, not copied; CopyFrom then has to bring every inherited field
// across, and one it misses keeps its default.
CbGameData::CbGameData(const CbGameData& other) : CGameData() {
    CopyFrom(other);
}

CbGameData& CbGameData::operator=(const CbGameData& other) {
    // Copying onto itself would hand memcpy overlapping ranges, which is undefined.
    if (this != &other) CopyFrom(other);
    return *this;
}

CbGameData::~CbGameData() = default;

// Every field of the table's game data, then the legacy's: a field added there is added here.
void CbGameData::CopyFrom(const CbGameData& o) {
    // sizeof covers the whole array only while these members are plain arrays; one turned into a
    // pointer or a std::string could not be copied this way.
    std::memcpy(m_UserID, o.m_UserID, sizeof m_UserID);
    std::memcpy(m_AvatarID, o.m_AvatarID, sizeof m_AvatarID);
    std::memcpy(m_Voice, o.m_Voice, sizeof m_Voice);
    std::memcpy(m_Name, o.m_Name, sizeof m_Name);
    std::memcpy(m_Coach, o.m_Coach, sizeof m_Coach);
    std::memcpy(m_Computer, o.m_Computer, sizeof m_Computer);
    std::memcpy(m_Offline, o.m_Offline, sizeof m_Offline);
    m_MyChair = o.m_MyChair;
    m_HP = o.m_HP;
    m_MaxHP = o.m_MaxHP;
    m_RP = o.m_RP;
    m_MaxRP = o.m_MaxRP;
    m_RankScore = o.m_RankScore;
    m_ComboWins = o.m_ComboWins;
    m_BidTime = o.m_BidTime;
    m_FirstPlayTime = o.m_FirstPlayTime;
    m_PlayTime = o.m_PlayTime;
    m_BaseScore = o.m_BaseScore;
    m_Turn = o.m_Turn;
    m_Banker = o.m_Banker;
    m_Bid = o.m_Bid;
    m_Multiplier = o.m_Multiplier;
    m_DoublingExp = o.m_DoublingExp;
    m_LastPlayer = o.m_LastPlayer;
    m_CurrentPlay = o.m_CurrentPlay;
    std::memcpy(m_BottomCards, o.m_BottomCards, sizeof m_BottomCards);
    std::memcpy(m_Hands, o.m_Hands, sizeof m_Hands);
    std::memcpy(m_LuckCards, o.m_LuckCards, sizeof m_LuckCards);
    m_BankerChair = o.m_BankerChair;
    std::memcpy(m_Players, o.m_Players, sizeof m_Players);
}

void CbGameData::Reset(bool all) {
    // Saved ahead of the base reset, whatever that does to it: a multiplier of 6 is still 6 after
    // Reset(false), while Reset(true) leaves the base's value.
    const int multiplier = m_Multiplier;
    CGameData::Reset(all);
    if (!all) m_Multiplier = multiplier;
    // Every seat's marks go with the hand, the own seat's too (the table keeps the own seat's).
    for (int view = 0; view < 3; ++view) m_Computer[view] = m_Offline[view] = 0;
    // The legacy fields are set after the base reset so that these values are the ones that
    // remain.
    m_BidTime = kRegularClock;
    m_PlayTime = kRegularClock;
    m_FirstPlayTime = kFirstPlayClock;
    m_BankerChair = -1;
    std::memset(m_Players, 0, sizeof m_Players);
}

tagUNITE_TYPE CbGameData::convertZPUnite(const tagUNITE_TYPE& play) {
    return convertUnite(play);
}

tagUNITE_TYPE CbGameData::convertSKUnite(const tagUNITE_TYPE& play) {
    return convertUnite(play);
}

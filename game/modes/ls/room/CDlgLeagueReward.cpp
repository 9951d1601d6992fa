// The season dialog.
#include "game/modes/ls/room/CDlgLeagueReward.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Format.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/modes/ls/room/RankRows.h"
#include "game/platform/RewardInfo.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/ui/CTab.h"

namespace GameLS {

namespace {

// RewardTitle reads this by zero-based row, so entry 0 names the first prize and entry 19 the
// twentieth. The strings must stay in step with kNumerals, the bound RewardTitle checks: with
// fewer strings the last entries would be null and would reach the formatter.
const char* const kNumeral[CDlgLeagueReward::kNumerals] = {
    "一",   "二",   "三",   "四",   "五",   "六",   "七",   "八",   "九",   "十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十"};
// The size of one reward cell before kRewardScale is applied. The height is only an upper limit,
// which tableCellAtIndex lowers for short rows.
const eng::Point kRewardCell(200, 60);
// The six kinds a reward row shows, two a line: the grid's lines share the row's height.
constexpr int kRewardKinds = 6;

// Replaces a list with its own copy of the rows, so the caller's array is not needed afterwards.
// With most at 100, an n of 150 keeps the first 100 rows and an n of -1 keeps none.
template <typename T>
void keep(std::vector<T>& into, const T* rows, int n, int most) {
    // Null rows force the count to zero whatever n says, which makes the range below empty and
    // clears the list.
    const int kept = rows ? std::max(0, std::min(n, most)) : 0;
    into.assign(rows, rows + kept);
}

}  // namespace

// The dialog joins the autorelease pool only after init succeeds, so the failure path can delete
// it directly. The caller gets no reference of its own and must add the dialog to a parent or
// retain it.
CDlgLeagueReward* CDlgLeagueReward::create(const char* nickname) {
    CDlgLeagueReward* dlg = new CDlgLeagueReward();
    if (!dlg->init(nickname)) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgLeagueReward::init(const char* nickname) {
    m_nickname = nickname ? nickname : "";
    if (!CDlgBaseRank::init("ls_rank_title_league.png")) return false;
    // The tabs go in with the order of enum Tab, because GetTab casts the selected index straight
    // to that enum. Reordering one without the other would show a ranking under the wrong header.
    const char* const tabs[3][2] = {{"ls_tab_club_", "ls_table_title_club.png"},
                                    {"ls_tab_user_", "ls_table_title_league_user.png"},
                                    {"ls_tab_reward_", "ls_table_title_league_reward.png"}};
    for (const auto& t : tabs) {
        CTabRank* tab = CTabRank::create(t[0], 1);
        if (!tab) return false;
        InsertTabTitle(tab, t[1]);
    }
    // Column positions are multiplied by this factor, so a narrower table pulls them together: at
    // 0.8 of the design width kRankX moves from 76 to 60.8. A wider table keeps the design
    // positions, since the factor stops at 1.
    if (MyTableView* table = GetTableView())
        m_fFit = std::min(1.0f, table->getViewSize().width / rows::kDesignWidth);
    return true;
}

// An index outside the three tabs, such as a negative one when nothing is selected, counts as the
// club tab. A caller that must tell the two apart has to look at GetSelectTabIndex itself.
CDlgLeagueReward::Tab CDlgLeagueReward::GetTab() {
    const int i = GetSelectTabIndex();
    return i >= kTabClub && i <= kTabReward ? static_cast<Tab>(i) : kTabClub;
}

// Empties the lists without redrawing. Until the next Update call each tab reports zero cells.
void CDlgLeagueReward::Reset() {
    m_clubs.clear();
    m_users.clear();
    m_rewards.clear();
}

// The base class handles the tap first and GetTab is read after it, so the request matches the
// selection the base leaves. The rows arrive later through the Update methods.
void CDlgLeagueReward::OnBtnTypeSelect(eng::Ref* sender) {
    CDlgBaseRank::OnBtnTypeSelect(sender);
    auto* room = dynamic_cast<ILeagueRoomDialogHost*>(getParent());
    // The index is tested here because GetTab would turn "no selection" into the club tab and send
    // a request for it.
    if (!room || GetSelectTabIndex() < 0) return;
    switch (GetTab()) {
        case kTabClub:
            room->GR_GetLeagueClubRank();
            break;
        case kTabUser:
            room->GR_GetLeagueUserRank();
            break;
        case kTabReward:
            room->GR_GetLeagueReward();
            break;
    }
}

// An answer may come after the player has moved to another tab. The rows are stored in any case,
// but the table is redrawn only if it is showing this list; the two methods below work the same
// way.
void CDlgLeagueReward::UpdateLeagueClubRank(const tagLEAGUE_CLUB_RANK* rows, int n) {
    keep(m_clubs, rows, n, kMaxRankRows);
    if (GetTab() == kTabClub) UpdateTableView();
}

void CDlgLeagueReward::UpdateLeagueUserRank(const tagLEAGUE_USER_RANK* rows, int n) {
    keep(m_users, rows, n, kMaxRankRows);
    if (GetTab() == kTabUser) UpdateTableView();
}

void CDlgLeagueReward::UpdateLeagueReward(const tagLEAGUE_REWARD* rows, int n) {
    keep(m_rewards, rows, n, kMaxRewardRows);
    if (GetTab() == kTabReward) UpdateTableView();
}

// A reward row takes a third of the visible height, so three fit at once: a view 480 high gives
// rows of 160. The other tabs keep the base size.
eng::Size CDlgLeagueReward::tableCellSizeForIndex(MyTableView* table, unsigned int index) {
    if (GetTab() != kTabReward || !table) return CDlgBaseRank::tableCellSizeForIndex(table, index);
    return eng::Size(table->getViewSize().width, table->getViewSize().height / 3);
}

// tableCellAtIndex uses this count as its bounds check, so both must pick the same list for a tab.
unsigned int CDlgLeagueReward::numberOfCellsInTableView(MyTableView*) {
    switch (GetTab()) {
        case kTabUser:
            return static_cast<unsigned int>(m_users.size());
        case kTabReward:
            return static_cast<unsigned int>(m_rewards.size());
        default:
            return static_cast<unsigned int>(m_clubs.size());
    }
}

// The title follows the row's position, not its Param: row 0 gives "一等奖", row 19 "二十等奖" and row
// 20, past the numerals, "21等奖".
std::string CDlgLeagueReward::RewardTitle(int i) {
    if (i >= 0 && i < kNumerals) return eng::boundedFormat("%s等奖", kNumeral[i]);
    return eng::boundedFormat("%d等奖", i + 1);
}

// Param is the last rank a row covers, and the row starts just after the previous row's Param, so
// the rows must be in ascending order. Params of 1, 3 and 10 give "1", "2-3" and "4-10".
std::string CDlgLeagueReward::RewardRange(int i) const {
    if (i < 0 || i >= GetRewardCount()) return "";
    const int bound = m_rewards[i].Param;
    // When the previous bound plus one equals this bound, the row covers a single rank and shows
    // one number. The first row has no predecessor and shows its bound alone.
    if (i > 0 && m_rewards[i - 1].Param + 1 != bound)
        return eng::boundedFormat("%d-%d", m_rewards[i - 1].Param + 1, bound);
    return std::to_string(bound);
}

void CDlgLeagueReward::tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) {
    // The index is checked against the current tab's list, and the cases below index their vectors
    // without a further test.
    if (!cell || index >= numberOfCellsInTableView(GetTableView())) return;
    const int i = static_cast<int>(index);
    const float y = size.height / 2, f = m_fFit;
    switch (GetTab()) {
        case kTabClub: {
            const tagLEAGUE_CLUB_RANK& row = m_clubs[i];
            // A ClubID of 0 is excluded, so a player whose own ClubID is 0 does not match rows
            // that also carry 0.
            const bool own = row.ClubID != 0 && row.ClubID == Global::instance()->UserInfo->ClubID;
            rows::AddRank(cell, rows::LookOf(row.Rank, i == 0 && own), kRankX * f, y, own);
            rows::AddText(cell, Club::instance()->getClubName(row.ClubID), kClubNameX * f, y, own);
            rows::AddText(cell, std::to_string(row.MemberCount), kMembersX * f, y, own);
            rows::AddText(cell, std::to_string(row.JoinCount), kJoinsX * f, y, own);
            rows::AddText(cell, std::to_string(row.ClubPoint), kPointsX * f, y, own);
            break;
        }
        case kTabUser: {
            const tagLEAGUE_USER_RANK& row = m_users[i];
            // The length is limited to the array, because a name that fills NickName completely
            // may have no terminating zero.
            const std::string name(row.NickName, strnlen(row.NickName, sizeof row.NickName));
            const bool own = !m_nickname.empty() && name == m_nickname;
            rows::AddRank(cell, rows::LookOf(row.Rank, i == 0 && own), kRankX * f, y, own);
            eng::Sprite* head = eng::Sprite::createWithSpriteFrameNameOrEmpty(
                eng::boundedFormat("role_%d_head.png", row.AvatarID));
            head->setScale(kHeadScale);
            // Anchored at its right edge, the head ends at kHeadRight whatever its width and stays
            // on the left side of the name column.
            head->setAnchorPoint(eng::Point(1, 0.5f));
            head->setPosition(kHeadRight * f, y);
            cell->addChild(head, 1);
            rows::AddText(cell, name, kNickX * f, y, own);
            rows::AddText(cell, Club::instance()->getClubName(row.ClubID), kUserClubX * f, y, own);
            rows::AddText(cell, std::to_string(row.JoinMatchCount), kMatchesX * f, y, own);
            rows::AddText(cell, std::to_string(row.Point), kUserPointsX * f, y, own);
            break;
        }
        case kTabReward: {
            const tagLEAGUE_REWARD& row = m_rewards[i];
            rows::AddText(cell, RewardTitle(i), kTitleX * f, y, false, kTitleFont);
            rows::AddText(cell, RewardRange(i), kRangeX * f, y, false);
            // The slots follow the kind order of amountsOf in CDlgMatchInfo.cpp. Slots 3 and 5,
            // Exp and Coach there, are not set and stay zero.
            int counts[8] = {};
            counts[0] = row.Diamond;
            counts[1] = row.Medal;
            counts[2] = row.Gold;
            counts[4] = row.TeleFee;
            counts[6] = row.Price;
            counts[7] = row.Point;
            // Rounds up so that an incomplete last line still counts: (6 + 2 - 1) / 2 gives 3
            // lines.
            const int lines = (kRewardKinds + kRewardColumns - 1) / kRewardColumns;
            // The grid is scaled afterwards, so the available height is divided by the scale as
            // well. A row 120 high gives 120 / (3 * 0.8) = 50 per line, and three such lines
            // scaled by 0.8 fill the 120 again. From a height of 144 up the limit of 60 applies.
            const eng::Point fit(kRewardCell.x,
                                 std::min(kRewardCell.y, size.height / (lines * kRewardScale)));
            eng::Node* grid = CreateRewardInfos(counts, fit, kRewardColumns, nullptr);
            grid->setScale(kRewardScale);
            grid->setPosition(kRewardX * f, y);
            cell->addChild(grid, 1);
            break;
        }
    }
}

}  // namespace GameLS

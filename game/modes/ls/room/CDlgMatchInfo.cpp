// The match information dialog.
#include "game/modes/ls/room/CDlgMatchInfo.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Format.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/modes/ls/room/CMatchUserRankTip.h"
#include "game/modes/ls/room/CRewardTip.h"
#include "game/modes/ls/room/RankRows.h"
#include "game/platform/RewardInfo.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/ui/CTab.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameLS {

namespace {

// The length of the amount arrays passed to CreateRewardInfos and to the player tip.
constexpr int kKinds = 8;

// A reward row's amounts in the shared layout's kind order.
void amountsOf(const tagREWARD_ITEM& r, int out[kKinds]) {
    // The position in the array is what identifies the kind, so the order matters: Diamond is slot
    // 0, TeleFee slot 4, Coach slot 5. Swapping two entries would show amounts as the wrong
    // reward.
    const int amounts[kKinds] = {r.Diamond, r.Medal, r.Gold, r.Exp, r.TeleFee, r.Coach, r.Price, r.Point};
    std::copy(amounts, amounts + kKinds, out);
}

}  // namespace

// A null match or a failed init ends in a null result, with the half-built dialog deleted before
// it ever reached the autorelease pool.
CDlgMatchInfo* CDlgMatchInfo::create(const char* nickname, const tagMATCH_INFO* match,
                                     const tagREWARD_ITEM* rows, int count) {
    CDlgMatchInfo* dlg = new CDlgMatchInfo();
    if (!dlg->init(nickname, match, rows, count)) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgMatchInfo::init(const char* nickname, const tagMATCH_INFO* match, const tagREWARD_ITEM* rows,
                         int count) {
    if (!match) return false;
    // The match must be copied before the base init and the tab loop, since Over() reads its
    // Status to choose the title picture and the tabs.
    m_match = *match;
    m_nickname = nickname ? nickname : "";
    // A null array or a negative count gives an empty reward list, and rows beyond kMaxRewards are
    // dropped.
    const int kept = rows ? std::max(0, std::min(count, kMaxRewards)) : 0;
    m_rewards.assign(rows, rows + kept);
    if (!CDlgBaseRank::init(Over() ? "ls_rank_title_match_result.png" : "ls_rank_title_match_reward.png"))
        return false;
    struct TabArt {
        const char* prefix;
        const char* header;
    };
    const TabArt over[] = {{"ls_tab_club_", "ls_table_title_club.png"},
                           {"ls_tab_user_", "ls_table_title_match_user.png"},
                           {"ls_tab_reward_", "ls_table_title_match_reward.png"}};
    // Before the match is over only the last entry is inserted, so the reward tab then sits at
    // index 0 rather than at kTabReward. GetTab allows for this.
    for (int i = Over() ? 0 : 2; i < 3; ++i) {
        CTabRank* tab = CTabRank::create(over[i].prefix, 1);
        if (!tab) return false;
        InsertTabTitle(tab, over[i].header);
    }
    if (MyTableView* table = GetTableView())
        m_fFit = std::min(1.0f, table->getViewSize().width / rows::kDesignWidth);
    return true;
}

// Translates the selected index into a Tab. While Status is 2, for example, index 0 is the lone
// reward tab and must not be read as kTabClub. Once the match is over the index maps directly, and
// one out of range falls back to the reward tab.
CDlgMatchInfo::Tab CDlgMatchInfo::GetTab() {
    const int i = GetSelectTabIndex();
    if (!Over() || i < 0 || i > kTabReward) return kTabReward;
    return static_cast<Tab>(i);
}

// The reward rows stay: they were handed to init and are not requested from the host, so clearing
// them would leave that tab empty for good.
void CDlgMatchInfo::Reset() {
    m_clubs.clear();
    m_users.clear();
}

// Both tips go first, because they describe a row of the list that is about to be replaced. Only
// then does the base class handle the tap, and GetTab is read after it.
void CDlgMatchInfo::OnBtnTypeSelect(eng::Ref* sender) {
    ShowUserRankTip(false, -1);
    ShowRewardTip(false, -1);
    CDlgBaseRank::OnBtnTypeSelect(sender);
    const Tab tab = GetTab();
    // The reward rows are already held by the dialog. No request is sent, so there is no reply for
    // the loading icon to wait for.
    if (tab == kTabReward) {
        hideLoadingIcon();
        return;
    }
    auto* host = dynamic_cast<ILeagueRoomDialogHost*>(getParent());
    if (!host) return;
    if (tab == kTabClub)
        host->GR_GetMatchClubRank(m_match.MatchID);
    else
        host->GR_GetMatchUserRank(m_match.MatchID);
}

// The rows are stored even if another tab is open by now, and the table is redrawn only when it
// shows this ranking. Null rows clear the list.
void CDlgMatchInfo::UpdateMatchClubRank(const tagMATCH_CLUB_RANK* rows, int n) {
    const int kept = rows ? std::max(0, std::min(n, kMaxRankRows)) : 0;
    m_clubs.assign(rows, rows + kept);
    if (GetTab() == kTabClub) UpdateTableView();
}

void CDlgMatchInfo::UpdateMatchUserRank(const tagMATCH_USER_RANK* rows, int n) {
    const int kept = rows ? std::max(0, std::min(n, kMaxRankRows)) : 0;
    m_users.assign(rows, rows + kept);
    if (GetTab() == kTabUser) UpdateTableView();
}

// Chooses the list with the same tab mapping as tableCellAtIndex, which relies on this count
// before it passes an index to a row method.
unsigned int CDlgMatchInfo::numberOfCellsInTableView(MyTableView*) {
    switch (GetTab()) {
        case kTabClub:
            return static_cast<unsigned int>(m_clubs.size());
        case kTabUser:
            return static_cast<unsigned int>(m_users.size());
        default:
            return static_cast<unsigned int>(m_rewards.size());
    }
}

// Param is the last rank of a rank reward. With Params 1, 3 and 4 the labels are "第1名", "第2-3名"
// and "第4名": a range appears only when at least one rank lies between the previous bound and this
// one.
std::string CDlgMatchInfo::RewardLabel(int i) const {
    if (i < 0 || i >= GetRewardCount()) return "";
    const tagREWARD_ITEM& row = m_rewards[i];
    if (row.Kind != kRewardRank) return "基础奖";
    if (i > 0 && m_rewards[i - 1].Param < row.Param - 1)
        return eng::boundedFormat("第%d-%d名", m_rewards[i - 1].Param + 1, row.Param);
    return eng::boundedFormat("第%d名", row.Param);
}

void CDlgMatchInfo::tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) {
    if (!cell || index >= numberOfCellsInTableView(GetTableView())) return;
    const int i = static_cast<int>(index);
    switch (GetTab()) {
        case kTabClub:
            clubRow(cell, size, i);
            break;
        case kTabUser:
            userRow(cell, size, i);
            break;
        default:
            rewardRow(cell, size, i);
            break;
    }
}

// A rank reward shows a grid of amounts, while the base reward shows a sentence with the number of
// rounds to play. Both start at the same x, to the right of the label.
void CDlgMatchInfo::rewardRow(MyTableViewCell* cell, eng::Size size, int i) {
    const tagREWARD_ITEM& row = m_rewards[i];
    const float y = size.height / 2;
    const float left = kRewardLeft * m_fFit, right = (kRewardLeft + kRewardsGap) * m_fFit;
    if (eng::LabelTTF* label = eng::LabelTTF::create(RewardLabel(i), "Arial", kRewardFont)) {
        label->setAnchorPoint(eng::Point(0, 0.5f));
        label->setPosition(left, y);
        cell->addChild(label, 1);
    }
    if (row.Kind == kRewardRank) {
        int counts[kKinds];
        amountsOf(row, counts);
        // The cell width grows with the screen by a third of the width beyond 1152: a screen 1152
        // wide gives 200, one 1452 wide gives 300.
        const float width = (VisibleRect::getVisibleRect().size.width - 1152) / 3 + 200;
        eng::Node* grid = CreateRewardInfos(counts, eng::Point(width, 60), kRewardColumns, nullptr);
        grid->setScale(kRewardsScale * m_fFit);
        grid->setPosition(right, y);
        cell->addChild(grid, 1);
        return;
    }
    // Built from three pieces so that the number alone takes the highlight colour: a Param of 5
    // reads "打满5局即可获得".
    CRichColorLabel* text = CRichColorLabel::create("Arial", kRewardFont);
    if (!text) return;
    text->AddString("打满", rows::kOther, 0);
    text->AddString(std::to_string(row.Param).c_str(), rows::kOwn, 0);
    text->AddString("局即可获得", rows::kOther, 0);
    // No anchor is set on this label, so it is lowered by half its height to bring its middle to
    // the middle of the row.
    text->setPosition(right, y - text->getContentSize().height / 2);
    cell->addChild(text, 1);
}

void CDlgMatchInfo::clubRow(MyTableViewCell* cell, eng::Size size, int i) {
    const tagMATCH_CLUB_RANK& row = m_clubs[i];
    // A ClubID of 0 does not count as the own club, even when the player's own ClubID is 0 too.
    const bool own = row.ClubID != 0 && row.ClubID == Global::instance()->UserInfo->ClubID;
    const float y = size.height / 2, f = m_fFit;
    rows::AddRank(cell, rows::LookOf(row.Rank, i == 0 && own), kRankX * f, y, own);
    rows::AddText(cell, Club::instance()->getClubName(row.ClubID), kClubNameX * f, y, own);
    rows::AddText(cell, std::to_string(row.MemberCount), kMembersX * f, y, own);
    rows::AddText(cell, std::to_string(row.JoinCount), kJoinsX * f, y, own);
    rows::AddText(cell, std::to_string(row.ClubPoint), kPointsX * f, y, own);
}

void CDlgMatchInfo::userRow(MyTableViewCell* cell, eng::Size size, int i) {
    const tagMATCH_USER_RANK& row = m_users[i];
    // NickName is read up to its array size at most, as a name of full length may lack the
    // terminating zero.
    const std::string name(row.NickName, strnlen(row.NickName, sizeof row.NickName));
    // The own row is found by name, and an empty nickname matches nothing, so rows with a blank
    // name are not highlighted for it.
    const bool own = !m_nickname.empty() && name == m_nickname;
    const float y = size.height / 2, f = m_fFit;
    rows::AddRank(cell, rows::LookOf(row.Rank, i == 0 && own), kRankX * f, y, own);
    rows::AddText(cell, name, kNickX * f, y, own);
    rows::AddText(cell, Club::instance()->getClubName(row.ClubID), kUserClubX * f, y, own);
    rows::AddText(cell, std::to_string(row.Score), kScoreX * f, y, own);
    rows::AddCoachHead(cell, row.Coach.CoachAvatarID, row.Coach.CoachQuarlity, row.Coach.CoachRare,
                       kHeadX * f, y, kHeadScale);
}

void CDlgMatchInfo::tableCellHighlight(MyTableView*, MyTableViewCell* cell) {
    if (!cell) return;
    const int row = static_cast<int>(cell->getIdx());
    const Tab tab = GetTab();
    if (tab == kTabReward) {
        // A reward row opens a tip only if it carries TeleFee or Coach. The club tab has no tip at
        // all.
        if (row >= 0 && row < GetRewardCount() && (m_rewards[row].TeleFee >= 1 || m_rewards[row].Coach >= 1))
            ShowRewardTip(true, row);
    } else if (tab == kTabUser) {
        ShowUserRankTip(true, row);
    }
}

// Lifting the highlight hides both tips without asking which tab is open. Hiding one that is not
// there does nothing.
void CDlgMatchInfo::tableCellUnhighlight(MyTableView*, MyTableViewCell*) {
    ShowUserRankTip(false, -1);
    ShowRewardTip(false, -1);
}

void CDlgMatchInfo::tableCellTouched(MyTableView*, MyTableViewCell*) {
    ShowUserRankTip(false, -1);
    ShowRewardTip(false, -1);
}

// The old tip is removed before the checks, so a hide call or a bad row leaves none, and a new one
// is built for each row shown.
void CDlgMatchInfo::ShowRewardTip(bool show, int row) {
    removeChildByTag(kTagRewardTip, true);
    if (!show || row < 0 || row >= GetRewardCount()) return;
    CRewardTip* tip = CRewardTip::create(&m_rewards[row]);
    MyTableView* table = GetTableView();
    if (!tip || !table) return;
    // The bottom centre of the tip is its anchor, which stands it on the upper edge of the list.
    tip->setAnchorPoint(eng::Point(0.5f, 0));
    tip->setPosition(table->getPositionX() + table->getViewSize().width / 2,
                     table->getPositionY() + table->getViewSize().height);
    addChild(tip, 5, kTagRewardTip);
}

// Unlike the reward tip, this one is built once and then hidden, refilled and shown again. A row
// outside the user list counts as a hide call, which also covers a list that Reset has just
// emptied.
void CDlgMatchInfo::ShowUserRankTip(bool show, int row) {
    auto* tip = dynamic_cast<CMatchUserRankTip*>(getChildByTag(kTagUserTip));
    if (!show || row < 0 || row >= GetUserCount()) {
        if (tip) tip->setVisible(false);
        return;
    }
    const tagMATCH_USER_RANK& r = m_users[row];
    const std::string name(r.NickName, strnlen(r.NickName, sizeof r.NickName));
    const tagMATCH_USER_AWARD& a = r.Award;
    // Same slot order as amountsOf. Slot 3, Exp, is zero here, and slot 5 carries
    // CoachTempQuarlity in place of a coach amount.
    const int amounts[kKinds] = {a.Diamond,           a.Medal, a.Gold, 0, a.TeleFee,
                                 a.CoachTempQuarlity, a.Price, a.Point};
    if (!tip) {
        tip = CMatchUserRankTip::create(name.c_str(), r.ClubID, amounts);
        MyTableView* table = GetTableView();
        if (!tip || !table) return;
        tip->setAnchorPoint(eng::Point(0.5f, 0));
        // Over the list, but whole on the screen: the list's top stands too high for the whole tip.
        const float top = VisibleRect::top().y - tip->getContentSize().height;
        // The lower of two heights wins: with the list's upper edge at 500, the screen top at 640
        // and a tip 200 high, the tip stands at 440 and ends exactly at the screen top.
        tip->setPosition(table->getPositionX() + table->getViewSize().width / 2,
                         std::min(table->getPositionY() + table->getViewSize().height, top));
        addChild(tip, 5, kTagUserTip);
    } else {
        tip->UpdatePlayerInfo(name.c_str(), r.ClubID, amounts);
    }
    tip->setVisible(true);
    // The ranking row holds only part of a coach. The other fields start at zero, and the tip
    // shows this much at once while the full record is requested below.
    tagCOACH_INFO coach{};
    coach.CoachID = r.Coach.CoachID;
    coach.AvatarID = r.Coach.CoachAvatarID;
    coach.Quality = r.Coach.CoachQuarlity;
    coach.Rare = r.Coach.CoachRare;
    tip->UpdateCoachInfo(&coach);
    // Without a positive CoachID there is no coach to ask for. The reply reaches the tip through
    // UpdateMatchUserRankTip.
    if (coach.CoachID > 0)
        if (auto* host = dynamic_cast<ILeagueDialogHost*>(getParent())) host->GR_GetCoachInfo(coach.CoachID);
}

// A reply that comes after the tip was hidden is dropped, as the next ShowUserRankTip sends its
// own request.
void CDlgMatchInfo::UpdateMatchUserRankTip(const tagCOACH_INFO* coach) {
    auto* tip = dynamic_cast<CMatchUserRankTip*>(getChildByTag(kTagUserTip));
    if (tip && tip->isVisible() && coach) tip->UpdateCoachInfo(coach);
}

}  // namespace GameLS

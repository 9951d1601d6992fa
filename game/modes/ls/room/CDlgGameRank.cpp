// The in-match ranking dialog.
#include "game/modes/ls/room/CDlgGameRank.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Format.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/dialogs/LeagueDialogHost.h"
#include "game/modes/ls/room/RankRows.h"
#include "game/platform/Charset.h"
#include "game/platform/SharedHelpers.h"
#include "game/rules/IntRange.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/ui/CTab.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameLS {

namespace {

// A GBK text field of the server, shown as UTF-8.
template <std::size_t N>
std::string shown(const char (&gbk)[N]) {
    // The size of the array is passed along as the length, so the bound follows the field's
    // declaration.
    return Charset::convertText(1, gbk, static_cast<long>(N));
}

// The rank of an in-match row is counted from 0.
rows::RankLook lookOf(int rank, bool ownAtHead) {
    // Rank 0 is looked up as 1. A negative rank is passed as 0, so it can't be taken for a real
    // place.
    return rows::LookOf(rank >= 0 ? SaturatedAdd(rank, 1) : 0, ownAtHead);
}

}  // namespace

CDlgGameRank* CDlgGameRank::create() {
    return eng::createAutoreleased<CDlgGameRank>();
}

// The tabs have to be inserted in the order of the Tab enum, because GetTab compares the selected
// index with kTabClub. If a tab, the table or the time label is missing, init fails as a whole.
bool CDlgGameRank::init() {
    if (!CDlgBaseRank::init("ls_rank_title_game.png")) return false;
    CTabRank* users = CTabRank::create("ls_tab_user_", 1);
    CTabRank* clubs = CTabRank::create("ls_tab_club_", 1);
    if (!users || !clubs) return false;
    InsertTabTitle(users, "ls_table_title_match_user.png");
    InsertTabTitle(clubs, "ls_table_title_game_club.png");
    MyTableView* table = GetTableView();
    eng::LabelTTF* end = eng::LabelTTF::create("", "Arial", kEndTimeFont);
    if (!table || !end) return false;
    // Columns are squeezed on a narrow table but never spread on a wide one: at half the design
    // width the factor is 0.5 and kNickX moves from 260 to 130.
    m_fFit = std::min(1.0f, table->getViewSize().width / rows::kDesignWidth);
    // The label's lower right corner meets the table's upper right one, so longer times grow to
    // the left.
    end->setAnchorPoint(eng::Point(1, 0));
    end->setPosition(table->getPositionX() + table->getViewSize().width,
                     table->getPositionY() + table->getViewSize().height);
    addChild(end, 2, kTagEndTime);
    // Has to follow addChild, since SetRewardSec finds the label by its tag.
    SetRewardSec(0);
    return true;
}

// With no tab selected this still answers kTabUser; OnBtnTypeSelect therefore checks the index
// itself before asking for a list.
CDlgGameRank::Tab CDlgGameRank::GetTab() {
    return GetSelectTabIndex() == kTabClub ? kTabClub : kTabUser;
}

// A count of -1 means no reply yet, as distinct from 0 for a reply without rows. Both draw an
// empty table.
void CDlgGameRank::Reset() {
    m_users.clear();
    m_clubs.clear();
    m_nUsers = -1;
    m_nClubs = -1;
}

// The tip belongs to a row of the old list, so it closes first. The base then changes the
// selection, and only after that does GetTab name the list to ask for.
void CDlgGameRank::OnBtnTypeSelect(eng::Ref* sender) {
    ShowCoachTip(false, -1);
    CDlgBaseRank::OnBtnTypeSelect(sender);
    auto* table = dynamic_cast<ILeagueTableDialogHost*>(getParent());
    if (!table || GetSelectTabIndex() < 0) return;
    if (GetTab() == kTabUser)
        table->GR_GetGameUserRankList();
    else
        table->GR_GetGameClubRankList();
}

// Negative counts and null rows become an empty list, and longer ones are cut at kMaxRankRows. The
// reply is kept even when the other tab is open, but only the visible list is redrawn.
void CDlgGameRank::UpdateUserRank(const tagGAME_USER_RANK* rows, int n) {
    const int kept = rows ? std::max(0, std::min(n, kMaxRankRows)) : 0;
    m_users.assign(rows, rows + kept);
    m_nUsers = kept;
    if (GetTab() == kTabUser) UpdateTableView();
}

// Follows the same rules as UpdateUserRank; the count and the vector are set together because
// tableCellAtIndex checks against one and reads from the other.
void CDlgGameRank::UpdateClubRank(const tagGAME_CLUB_RANK* rows, int n) {
    const int kept = rows ? std::max(0, std::min(n, kMaxRankRows)) : 0;
    m_clubs.assign(rows, rows + kept);
    m_nClubs = kept;
    if (GetTab() == kTabClub) UpdateTableView();
}

void CDlgGameRank::SetRewardSec(float seconds) {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagEndTime));
    if (!label) return;
    // The cap keeps the conversion to int within range, and zero or negative times show as 0.
    const int whole = seconds > 0 ? static_cast<int>(std::min(seconds, 1e9f)) : 0;
    label->setString(eng::boundedFormat("结束时间:%s", ConvertTime(whole)));
}

unsigned int CDlgGameRank::numberOfCellsInTableView(MyTableView*) {
    const int n = GetTab() == kTabUser ? m_nUsers : m_nClubs;
    return n > 0 ? static_cast<unsigned int>(n) : 0;
}

void CDlgGameRank::tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) {
    // An index past the current list draws nothing, which keeps the vector reads below in range.
    if (!cell || index >= numberOfCellsInTableView(GetTableView())) return;
    const int i = static_cast<int>(index);
    const float y = size.height / 2, f = m_fFit;
    if (GetTab() == kTabUser) {
        const tagGAME_USER_RANK& row = m_users[i];
        const bool own = row.UserID == Global::instance()->UserInfo->UserID;
        // The special look at the head is asked for only when the first row is the player's own,
        // not for each row that is.
        rows::AddRank(cell, lookOf(row.Rank, i == 0 && own), kRankX * f, y, own);
        rows::AddText(cell, shown(row.NickName), kNickX * f, y, own);
        rows::AddText(cell, Club::instance()->getClubName(row.ClubID), kUserClubX * f, y, own);
        rows::AddText(cell, std::to_string(row.Score), kScoreX * f, y, own);
        if (row.CoachID > 0)
            rows::AddCoachHead(cell, row.CoachAvatarID, row.CoachQuality, row.CoachRare, kHeadX * f, y,
                               kHeadScale);
        return;
    }
    const tagGAME_CLUB_RANK& row = m_clubs[i];
    // The test for 0 keeps a player without a club from being marked as the owner of a row that
    // has no club either.
    const bool own = row.ClubID != 0 && row.ClubID == Global::instance()->UserInfo->ClubID;
    rows::AddRank(cell, lookOf(row.Rank, i == 0 && own), kRankX * f, y, own);
    rows::AddText(cell, shown(row.Name), kClubNameX * f, y, own);
    rows::AddText(cell, Club::instance()->getClubName(row.ClubID), kClubX * f, y, own);
    rows::AddText(cell, std::to_string(row.ClubPoint), kPointsX * f, y, own);
}

CSprCoachTip* CDlgGameRank::GetCoachTip() {
    return dynamic_cast<CSprCoachTip*>(getChildByTag(kTagCoachTip));
}

// Removes the open tip whatever was asked, so moving to another row replaces it. Club rows, rows
// out of range and players without a coach then show none.
void CDlgGameRank::ShowCoachTip(bool show, int row) {
    removeChildByTag(kTagCoachTip, true);
    if (!show || GetTab() != kTabUser || row < 0 || row >= static_cast<int>(m_users.size())) return;
    const tagGAME_USER_RANK& r = m_users[row];
    if (r.CoachID <= 0) return;
    // The row holds only these four fields, enough to show a tip at once; the rest of the record
    // stays zeroed until UpdateCoachTip fills it in.
    tagCOACH_INFO coach{};
    coach.CoachID = r.CoachID;
    coach.AvatarID = r.CoachAvatarID;
    coach.Quality = r.CoachQuality;
    coach.Rare = r.CoachRare;
    CSprCoachTip* tip = CSprCoachTip::create(&coach, GAME_TYPE_LS, true);
    if (!tip) return;
    tip->setAnchorPoint(eng::Point(0.5f, 0));
    tip->setPosition(VisibleRect::center());
    addChild(tip, 5, kTagCoachTip);
    // Asked only once the tip is a child of the dialog, because UpdateCoachTip finds it by tag and
    // an answer given at once would otherwise be dropped.
    if (auto* host = dynamic_cast<ILeagueDialogHost*>(getParent())) host->GR_GetCoachInfo(r.CoachID);
}

// The ids are compared because an answer may arrive after the player has moved to another row; it
// must not overwrite that coach's tip.
void CDlgGameRank::UpdateCoachTip(const tagCOACH_INFO* coach) {
    CSprCoachTip* tip = GetCoachTip();
    if (tip && coach && coach->CoachID == tip->GetCoachInfo().CoachID) tip->UpdateCoachInfo(coach);
}

// The tip lasts as long as the press: highlighting a row opens it, and either the end of the
// highlight or a completed touch closes it.
void CDlgGameRank::tableCellHighlight(MyTableView*, MyTableViewCell* cell) {
    if (cell) ShowCoachTip(true, static_cast<int>(cell->getIdx()));
}

void CDlgGameRank::tableCellUnhighlight(MyTableView*, MyTableViewCell*) {
    ShowCoachTip(false, -1);
}

void CDlgGameRank::tableCellTouched(MyTableView*, MyTableViewCell*) {
    ShowCoachTip(false, -1);
}

}  // namespace GameLS

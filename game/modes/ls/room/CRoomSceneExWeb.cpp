// The League room's dialogs and web data: the season dialog, the rule pop-up, the match information and
// result, the match-end reward with its log report, and the web service's answers kept in memory.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/core/LSWebReaders.h"
#include "game/modes/ls/dialogs/CDlgClearReward.h"
#include "game/modes/ls/room/CDlgLeagueReward.h"
#include "game/modes/ls/room/CDlgMatchInfo.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/platform/Charset.h"
#include "game/session/Global.h"
#include "game/session/WebService.h"
#include "game/table/GameRecords.h"
#include "game/ui/UiAudio.h"

namespace GameLS {

namespace {

// OnBtnRuleDown makes one label of each entry and measures it, so a rule can be added or
// lengthened here without touching the layout.
const char* const kRules[] = {
    "1.赛季结束将进行赛季结算,并发放奖励.",
    "2.联赛分上午2场,下午2场,晚上1场,一天共5场.",
    "3.每场比赛除了金币,教练,更有话费奖励.",
    "4.俱乐部功绩排名前50的玩家,参加联赛可为俱乐部增加积分",
};
constexpr float kRulePadding = 20, kRuleLineGap = 6;

// The own record's nickname, as the dialogs compare it with the web's rows.
std::string utf8Name(const tagPLAYER_INFO& player) {
    // The size of the whole field goes along, not the length of the text. NickName has to stay an
    // array for that: on a pointer, sizeof would give the size of the pointer.
    return Charset::convertText(1, player.NickName, sizeof player.NickName);
}

}  // namespace

// The lookup behind the three dialog getters. The first layer with the tag wins, so the tags of
// stacked dialogs have to differ for each getter to find its own.
CTopLayer* CRoomSceneEx::StackedWithTag(int tag) {
    // A dialog playing its exit is off the stack already and takes nothing more.
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == tag) return layer;
    return nullptr;
}

// Null stands both for no such dialog on the stack and for a layer of another type under the same
// tag, so callers need only the one test. The two getters below work the same way.
CDlgMatchInfo* CRoomSceneEx::GetMatchDlg() {
    return dynamic_cast<CDlgMatchInfo*>(StackedWithTag(kTagMatchDlg));
}

CDlgLeagueReward* CRoomSceneEx::GetLeagueDlg() {
    return dynamic_cast<CDlgLeagueReward*>(StackedWithTag(kTagLeagueDlg));
}

CDlgClearReward* CRoomSceneEx::GetRewardDlg() {
    return dynamic_cast<CDlgClearReward*>(StackedWithTag(kTagRewardDlg));
}

// The season dialog and the rule pop-up.

void CRoomSceneEx::OnBtnLeagueReward(eng::Ref* sender) {
    // A call from code passes no sender and makes no sound. The sound comes before the check for
    // an open dialog, so a press that opens nothing is still heard.
    if (sender) ui::audio().playPressEffect();
    if (GetLeagueDlg()) return;
    CDlgLeagueReward* dialog = CDlgLeagueReward::create(utf8Name(m_RoomData.m_PlayerInfo).c_str());
    if (!dialog) return;
    // Tagged before it is stacked: its first tab asks the room at once, and an answer kept in memory
    // finds it by its tag.
    dialog->setTag(kTagLeagueDlg);
    AddTopLayer(dialog, kEntrancePop, nullptr, true);
    // Set again after stacking, so that StackedWithTag finds the dialog whatever tag AddTopLayer
    // may have left on it.
    dialog->setTag(kTagLeagueDlg);
}

// The pop-up is built on the first press and then stays a child of the room, shown here and hidden
// by OnBtnRuleUp. Its texts, size and place are therefore those of the first press; a button moved
// later does not take it along.
void CRoomSceneEx::OnBtnRuleDown(eng::Ref*) {
    eng::Node* popup = getChildByTag(kTagRulePopup);
    if (!popup) {
        std::vector<eng::LabelTTF*> lines;
        float width = 0, height = 0;
        for (const char* text : kRules) {
            eng::LabelTTF* line = eng::LabelTTF::create(text, "Arial", kRuleFont);
            if (!line) continue;
            // Anchored at its top left corner, so the y given below is the line's upper edge and
            // the walk goes downwards by whole line heights.
            line->setAnchorPoint(eng::Point(0, 1));
            width = std::max(width, line->getContentSize().width);
            height += line->getContentSize().height + kRuleLineGap;
            // The lines wait in the list because the background needs the widest line and the
            // summed height before any of them can be placed.
            lines.push_back(line);
        }
        eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_info_bg.png");
        back->setContentSize(eng::Size(width + 2 * kRulePadding, height + 2 * kRulePadding));
        float y = back->getContentSize().height - kRulePadding;
        for (eng::LabelTTF* line : lines) {
            line->setPosition(kRulePadding, y);
            y -= line->getContentSize().height + kRuleLineGap;
            back->addChild(line);
        }
        // Anchored at the middle of its right edge, so it grows to the left, away from the rule
        // button. If the menu has no such button, the pop-up keeps its default position.
        back->setAnchorPoint(eng::Point(1, 0.5f));
        if (const eng::Node* rule = MenuItem(kTagRule))
            back->setPosition(rule->getPositionX() - rule->getContentSize().width - kRulePopupLeft,
                              rule->getPositionY() + rule->getContentSize().height / 2);
        addChild(back, 3, kTagRulePopup);
        popup = back;
    }
    popup->setVisible(true);
}

void CRoomSceneEx::OnBtnRuleUp(eng::Ref*) {
    if (eng::Node* popup = getChildByTag(kTagRulePopup)) popup->setVisible(false);
}

// The match information and result.

void CRoomSceneEx::OnBtnMatchItem(const tagMATCH_INFO& match) {
    // One match dialog at a time: while one is stacked, a second press, or a result from
    // OnShowMatchResult, opens nothing.
    if (GetMatchDlg()) return;
    const std::vector<tagREWARD_ITEM> rows = m_RoomData.MatchInfoRows(match.RewardGroup);
    // The pointers hold only for this call: rows is local, and OnShowMatchResult passes a match
    // that is local to it.
    CDlgMatchInfo* dialog = CDlgMatchInfo::create(utf8Name(m_RoomData.m_PlayerInfo).c_str(), &match,
                                                  rows.data(), static_cast<int>(rows.size()));
    if (!dialog) return;
    dialog->setTag(kTagMatchDlg);
    AddTopLayer(dialog, kEntrancePop, nullptr, true);
    dialog->setTag(kTagMatchDlg);
}

// Handed to AddTopLayer by NTF_RankReward as the reward dialog's callback. It works on a copy of
// the match, so the status set below reaches the dialog but not the room's own list. Without a
// known match only the list is reloaded.
void CRoomSceneEx::OnShowMatchResult() {
    tagMATCH_INFO match = m_RoomData.GetMatchInfo(m_RoomData.m_PlayerInfo.MatchID);
    if (match.MatchID > 0) {
        // The match is over for the player whatever the clock says: its rankings show.
        match.Status = MATCH_OVER;
        OnBtnMatchItem(match);
    }
    ReloadMatchItem();
}

// The report goes out before the check for an open dialog, so a repeated reward is logged again
// although no second dialog opens. A null reward is neither logged nor shown.
void CRoomSceneEx::NTF_RankReward(tagLS_RANK_REWARD* reward) {
    if (!reward) return;
    ReportRankReward();
    if (GetRewardDlg()) return;
    CDlgClearReward* dialog = CDlgClearReward::create();
    if (!dialog) return;
    dialog->setTag(kTagRewardDlg);
    AddTopLayer(dialog, kEntrancePop, callfunc_selector(CRoomSceneEx::OnShowMatchResult), true);
    dialog->setTag(kTagRewardDlg);
    // Filled only once it is stacked and tagged: from here on GetRewardDlg finds it, so ShowCoach
    // can hand it a coach, even one answered straight from memory.
    dialog->SetClearReward(reward, false);
}

// Nothing waits for this request: its answer comes back as kHttpWriteLog and ends in the default
// case of HTTP_DataReceived.
void CRoomSceneEx::ReportRankReward() {
    const std::string text = web::format("联赛派奖(room), UserID=%d, nRequestID=%d",
                                         Global::instance()->UserInfo->UserID, GameLS::ls::kPushRankReward);
    HTTP_Request(tagHTTP_REQUEST{kHttpWriteLog, 0}, web::logReportAddress(text).c_str());
}

// The web service's data.

void CRoomSceneEx::GR_GetLeagueReward() {
    // The flag decides, not the number of rows: an answer with no rows also counts as loaded and
    // is not asked for again. The two league rankings below do the same.
    if (m_RoomData.m_bLeagueRewardsLoaded) {
        ShowLeagueRewards();
        return;
    }
    HTTP_Request(tagHTTP_REQUEST{kHttpLeagueReward, 0},
                 web::format("%s/League/GetLeagueAwardConfig", web::address().c_str()).c_str());
}

void CRoomSceneEx::GR_GetLeagueClubRank() {
    if (m_RoomData.m_bLeagueClubRanksLoaded) {
        ShowLeagueClubRanks();
        return;
    }
    HTTP_Request(tagHTTP_REQUEST{kHttpLeagueClubRank, 0},
                 web::format("%s/League/GetLeagueClubRank", web::address().c_str()).c_str());
}

void CRoomSceneEx::GR_GetLeagueUserRank() {
    if (m_RoomData.m_bLeagueUserRanksLoaded) {
        ShowLeagueUserRanks();
        return;
    }
    HTTP_Request(tagHTTP_REQUEST{kHttpLeagueUserRank, 0},
                 web::format("%s/League/GetLeagueUserRank?sign=%s&top=%d", web::address().c_str(),
                             web::sign().c_str(), kTopRows)
                     .c_str());
}

// Here an empty list means not loaded, so a match whose answer held no rows is asked for again
// each time. The user ranking of a match follows the same rule.
void CRoomSceneEx::GR_GetMatchClubRank(int matchId) {
    if (!m_RoomData.GetMatchClubRanks(matchId).empty()) {
        ShowMatchClubRanks(matchId);
        return;
    }
    HTTP_Request(
        tagHTTP_REQUEST{kHttpMatchClubRank, matchId},
        web::format("%s/League/GetMatchClubResultRank?matchID=%d", web::address().c_str(), matchId).c_str());
}

void CRoomSceneEx::GR_GetMatchUserRank(int matchId) {
    if (!m_RoomData.GetMatchUserRanks(matchId).empty()) {
        ShowMatchUserRanks(matchId);
        return;
    }
    HTTP_Request(tagHTTP_REQUEST{kHttpMatchUserRank, matchId},
                 web::format("%s/League/GetMatchUserResultRank?sign=%s&matchID=%d&top=%d",
                             web::address().c_str(), web::sign().c_str(), matchId, kTopRows)
                     .c_str());
}

// Ids below 1 stand for no coach and send nothing. Since the asked id is at least 1, a kept record
// with a zero id cannot pass for a hit in the comparison below.
void CRoomSceneEx::GR_GetCoachInfo(int coachId) {
    if (coachId < 1) return;
    const tagCOACH_INFO kept = m_RoomData.GetCoachInfo(coachId);
    if (kept.CoachID == coachId) {
        ShowCoach(kept);
        return;
    }
    HTTP_Request(tagHTTP_REQUEST{kHttpCoach, 0}, CoachInfoAddress(coachId).c_str());
}

// Each ranking or reward answer takes the same path: read into local rows, replace what the room
// data keeps, then draw through the Show method that the GR_ methods also use for kept data. The
// dialogs are thus filled from the room data whether the rows are new or old.
void CRoomSceneEx::HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) {
    if (!tag || !data) return;
    switch (tag->type) {
        case kHttpLeagueReward: {
            std::vector<tagLEAGUE_REWARD> rows;
            // A failed read leaves before anything is cleared, so rows kept from an earlier answer
            // and their flag stay as they were.
            if (!ReadLeagueRewards(*data, rows)) return;
            // Two requests can be under way before the first answer sets the flag. Clearing first
            // makes the second answer replace the rows instead of doubling them.
            m_RoomData.ClearLeagueRewards();
            for (const tagLEAGUE_REWARD& r : rows) m_RoomData.InsertLeagueReward(r);
            m_RoomData.m_bLeagueRewardsLoaded = true;
            ShowLeagueRewards();
            return;
        }
        case kHttpLeagueClubRank: {
            std::vector<tagLEAGUE_CLUB_RANK> rows;
            if (!ReadLeagueClubRanks(*data, rows)) return;
            m_RoomData.ClearLeagueClubRanks();
            for (const tagLEAGUE_CLUB_RANK& r : rows) m_RoomData.InsertLeagueClubRank(r);
            m_RoomData.m_bLeagueClubRanksLoaded = true;
            ShowLeagueClubRanks();
            return;
        }
        case kHttpLeagueUserRank: {
            std::vector<tagLEAGUE_USER_RANK> rows;
            if (!ReadLeagueUserRanks(*data, rows)) return;
            m_RoomData.ClearLeagueUserRanks();
            for (const tagLEAGUE_USER_RANK& r : rows) m_RoomData.InsertLeagueUserRank(r);
            m_RoomData.m_bLeagueUserRanksLoaded = true;
            ShowLeagueUserRanks();
            return;
        }
        case kHttpMatchClubRank: {
            std::vector<tagMATCH_CLUB_RANK> read;
            if (!ReadMatchClubRanks(*data, read)) return;
            // The list is built through AppendMatchClubRow, which is given the rows gathered so
            // far with each new one, and is stored under the match only when complete.
            std::vector<tagMATCH_CLUB_RANK> rows;
            for (const tagMATCH_CLUB_RANK& r : read) m_RoomData.AppendMatchClubRow(rows, r);
            m_RoomData.InsertMatchClubRank(tag->value, rows);
            ShowMatchClubRanks(tag->value);
            return;
        }
        case kHttpMatchUserRank: {
            std::vector<tagMATCH_USER_RANK> rows;
            if (!ReadMatchUserRanks(*data, rows)) return;
            m_RoomData.InsertMatchUserRank(tag->value, rows);
            ShowMatchUserRanks(tag->value);
            return;
        }
        case kHttpCoach: {
            tagCOACH_INFO coach{};
            // The request carried no coach id, so the coach is taken from the answer itself, and
            // is shown only if KeepCoachAnswer accepts it.
            if (KeepCoachAnswer(*data, m_RoomData, coach, "GameLS::CRoomSceneEx")) ShowCoach(coach);
            return;
        }
        default:
            // The log report's answer, and any other, is not read.
            return;
    }
}

// With the dialog closed in the meantime nothing is drawn, but the rows stay in memory for the
// next opening.
void CRoomSceneEx::ShowLeagueRewards() {
    CDlgLeagueReward* dialog = GetLeagueDlg();
    if (!dialog) return;
    std::vector<tagLEAGUE_REWARD> rows(kMaxRewardRows);
    // GetLeagueRewards gets no size, so the buffer has to hold whatever it writes; its return
    // value is the row count. The order in which the two arguments are evaluated does not matter,
    // as filling the buffer does not move it.
    dialog->UpdateLeagueReward(rows.data(), m_RoomData.GetLeagueRewards(rows.data()));
}

void CRoomSceneEx::ShowLeagueClubRanks() {
    CDlgLeagueReward* dialog = GetLeagueDlg();
    if (!dialog) return;
    std::vector<tagLEAGUE_CLUB_RANK> rows(kMaxRankRows);
    dialog->UpdateLeagueClubRank(rows.data(), m_RoomData.GetLeagueClubRanks(rows.data()));
}

void CRoomSceneEx::ShowLeagueUserRanks() {
    CDlgLeagueReward* dialog = GetLeagueDlg();
    // Unlike the two methods above, this one also passes over a hidden dialog. The rows remain in
    // memory, and a later GR_GetLeagueUserRank draws them.
    if (!dialog || !dialog->isVisible()) return;
    std::vector<tagLEAGUE_USER_RANK> rows(kMaxRankRows);
    dialog->UpdateLeagueUserRank(rows.data(), m_RoomData.GetLeagueUserRanks(rows.data()));
}

void CRoomSceneEx::ShowMatchClubRanks(int matchId) {
    CDlgMatchInfo* dialog = GetMatchDlg();
    // The dialog may have been closed and opened for another match while the answer was under way.
    // Rows for match 7 are then kept but not drawn into the dialog of match 9.
    if (!dialog || dialog->GetMatchInfo().MatchID != matchId) return;
    const std::vector<tagMATCH_CLUB_RANK>& rows = m_RoomData.GetMatchClubRanks(matchId);
    // The list in memory is kept whole; the dialog gets at most its first kMaxRankRows rows.
    dialog->UpdateMatchClubRank(rows.data(), std::min(static_cast<int>(rows.size()), kMaxRankRows));
}

void CRoomSceneEx::ShowMatchUserRanks(int matchId) {
    CDlgMatchInfo* dialog = GetMatchDlg();
    if (!dialog || dialog->GetMatchInfo().MatchID != matchId) return;
    const std::vector<tagMATCH_USER_RANK>& rows = m_RoomData.GetMatchUserRanks(matchId);
    dialog->UpdateMatchUserRank(rows.data(), std::min(static_cast<int>(rows.size()), kMaxRankRows));
}

// Both dialogs can be open at once, and no id is compared here, so each open one is handed the
// coach.
void CRoomSceneEx::ShowCoach(const tagCOACH_INFO& coach) {
    if (CDlgMatchInfo* dialog = GetMatchDlg()) dialog->UpdateMatchUserRankTip(&coach);
    if (CDlgClearReward* dialog = GetRewardDlg()) dialog->SetRewardCoach(&coach);
}

}  // namespace GameLS

// The League table's services beside the games, against the scripted League server: the in-match ranking's
// two lists and the coach asked from the web service.
#include <functional>
#include <memory>
#include <string>

#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/room/CDlgGameRank.h"
#include "game/session/SessionRecords.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/ui/CCommonTip.h"
#include "tests/modes_ls/TableFixture.h"

namespace lstable {
namespace {

using GameLS::CDlgGameRank;
using GameLS::CGameSceneEx;

template <class T>
T* childOf(eng::Node* parent) {
    for (eng::Node* c : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(c)) return found;
    return nullptr;
}

constexpr int kWorthTitle = 4;

class LeagueTableServices : public LeagueTableTest {
protected:
    void SetUp() override {
        LeagueTableTest::SetUp();
        http = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(http);
        Global::instance()->Ticket = "sign-4242";
    }
    void TearDown() override {
        Global* g = Global::instance();
        g->PriceConfigList.clear();
        g->UserInfo->PriceID = 0;
        LeagueTableTest::TearDown();
        eng::HttpClient::destroyInstance();
    }
    int asked(const std::string& path) const {
        int n = 0;
        for (const auto& r : http->requests()) n += r.url.find(path) != std::string::npos;
        return n;
    }
    // Entered and started with the start push's own fields followed by `more`; `until` is what the frames
    // wait for after the push (the own bid buttons by default, which show once the deal is done).
    void enterWith(const std::string& more, std::function<bool()> until = nullptr) {
        expect(GameLS::ls::kMsgEnterGame);
        send({"reply last 210200 -"});
        ASSERT_TRUE(frameUntil([&] {
            return (table()->GetDataEx()->m_PlayerInfo[1].Status & GameLS::ls::kPlayerEntered) != 0;
        }));
        send({startPush({2}) + more});
        if (!until) until = [&] { return shown(table()->GetButton(CGameScene::kTagBid0 + 3)); };
        ASSERT_TRUE(frameUntil(until));
    }
    CDlgGameRank* rankDialog(CGameSceneEx* t) {
        CDlgGameRank* found = nullptr;
        int n = 0;
        for (CTopLayer* layer : t->getStack())
            if (layer->getTag() == CGameSceneEx::kTagRankDlg) {
                found = dynamic_cast<CDlgGameRank*>(layer);
                ++n;
            }
        EXPECT_LE(n, 1) << "one ranking at a time";
        return found;
    }
    // The ranking opened by its button, its user list answered with a row of coach 55 second.
    CDlgGameRank* openRanking(CGameSceneEx* t) {
        expect(GameLS::ls::kMsgEnterGame);
        send({"reply last 210200 -"});
        t->OnBtnGameRank(t->GetRankBtn());
        CDlgGameRank* dlg = rankDialog(t);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        const Request users = expect(GameLS::ls::kMsgUserRanks);
        EXPECT_EQ(users.body.size(), 32u);
        EXPECT_EQ((std::vector<int>{users.at(0), users.at(4), users.at(8), users.at(12)}),
                  (std::vector<int>{1, kUid, 0, 100}))
            << "match, user, first row, rows";
        send({"reply last 10 userrows n=3 row2.coach=55 row2.avatar=101 row2.quality=2"});
        EXPECT_TRUE(frameUntil([&] { return dlg->GetUserCount() == 3; }));
        return dlg;
    }

    std::shared_ptr<eng::FakeHttpTransport> http;
};

TEST_F(LeagueTableServices, TheInMatchRankingAsksForItsUsersAndClubsAndShowsTheReplies) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    CDlgGameRank* dlg = openRanking(t);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->numberOfCellsInTableView(dlg->GetTableView()), 3u);

    // The button again keeps the one dialog and asks nothing.
    t->OnBtnGameRank(t->GetRankBtn());
    EXPECT_EQ(rankDialog(t), dlg);
    EXPECT_TRUE(quietFor(10));

    dlg->SetSelectTab(CDlgGameRank::kTabClub);
    const Request clubs = expect(GameLS::ls::kMsgClubRanks);
    EXPECT_EQ(clubs.body.size(), 24u);
    EXPECT_EQ(clubs.at(0), 1);
    EXPECT_EQ(clubs.at(4), kUid);
    send({"reply last 10 clubrows own.club=3 own.rank=1 n=3"});
    // The own club first, then the three.
    ASSERT_TRUE(frameUntil([&] { return dlg->GetClubCount() == 4; }));
    EXPECT_EQ(dlg->numberOfCellsInTableView(dlg->GetTableView()), 4u);

    // Back on the users' tab the list is asked again.
    dlg->SetSelectTab(CDlgGameRank::kTabUser);
    expect(GameLS::ls::kMsgUserRanks);
}

TEST_F(LeagueTableServices, ACoachTipAsksTheWebServiceOnceAndKeepsTheCoachInTheRoomData) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    CDlgGameRank* dlg = openRanking(t);
    ASSERT_NE(dlg, nullptr);
    http->queueAnswer(200,
                      R"({"Success":1,"Compress":0,"Data":{"UserID":77,"CoachID":55,"CoachName":"x",)"
                      R"("Quality":2,"TalentList":[{"TalentID":12,"TalentSort":1,"Star":3}]}})",
                      "/Coach/GetCoachInfo");
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(1));
    ASSERT_NE(dlg->GetCoachTip(), nullptr);
    ASSERT_EQ(asked("/Coach/GetCoachInfo?sign=sign-4242&coachID=55"), 1);
    ASSERT_TRUE(frameUntil([&] { return room->data.GetCoachInfo(55).UserID == 77; }));
    // The open tip shows the whole coach.
    EXPECT_EQ(dlg->GetCoachTip()->GetCoachInfo().UserID, 77);
    EXPECT_EQ(dlg->GetCoachTip()->GetCoachInfo().Talents[0].TalentID, 12);

    // Kept: the next tip is answered from the room data.
    dlg->tableCellUnhighlight(dlg->GetTableView(), nullptr);
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(1));
    steps(5);
    EXPECT_EQ(asked("/Coach/GetCoachInfo"), 1);
    EXPECT_EQ(dlg->GetCoachTip()->GetCoachInfo().UserID, 77);

    // An answer that is no coach changes nothing.
    tagHTTP_REQUEST tag{CGameSceneEx::kHttpCoach, 56};
    Json::Value notACoach(Json::arrayValue);
    t->HTTP_DataReceived(&tag, &notACoach);
    EXPECT_EQ(room->data.GetCoachInfo(56).CoachID, 0);
    EXPECT_EQ(room->data.GetCoachInfo(55).UserID, 77);
}

}  // namespace
}  // namespace lstable

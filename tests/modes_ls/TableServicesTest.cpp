// The League table's services beside the games, against the scripted League server: the in-match ranking's
// two lists, the coach asked from the web service, the start tip of the worth title and the seat tips.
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

// Every label's text under a node, run together.
std::string textsUnder(eng::Node* node) {
    std::string text;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::LabelTTF*>(n)) text += l->getString();
        for (eng::Node* c : n->getChildren()) walk(c);
    };
    if (node) walk(node);
    return text;
}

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

TEST_F(LeagueTableServices, TheStartTipTellsTheWorthTitlesRewardForTwoSeconds) {
    Global* g = Global::instance();
    g->PriceConfigList.emplace_back(PriceConfigInfo::create(kWorthTitle, 0, 0, 0, "title", 1200, 50, 1));
    g->UserInfo->PriceID = kWorthTitle;
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    // The tip comes with the start push, over the deal.
    enterWith("", [&] { return childOf<CCommonTip>(t) != nullptr; });
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {{1, "本场比赛排位分达到1200分,即获得50身价"},
                          {2, "本场比赛排名达到前1200名,即获得50身价"}};
    for (const Case& c : cases) {
        g->PriceConfigList.back()->Type = c.type;
        // The first comes with the start push; the second is shown again as at the next one.
        if (c.type != 1) t->ShowTipOnStart();
        CCommonTip* tip = childOf<CCommonTip>(t);
        ASSERT_NE(tip, nullptr) << c.type;
        EXPECT_EQ(tip->getZOrder(), CGameSceneEx::kStartTipZ);
        EXPECT_EQ(textsUnder(tip), c.text);
        // It slides in, holds for its time and rises away.
        advance(CCommonTip::kSlideSeconds + CGameSceneEx::kStartTipShown - 0.1f);
        EXPECT_EQ(childOf<CCommonTip>(t), tip) << "the tip holds for its time";
        advance(CCommonTip::kRiseSeconds + 0.2f);
        EXPECT_EQ(childOf<CCommonTip>(t), nullptr) << "the tip went after its time";
    }
}

TEST_F(LeagueTableServices, NoStartTipWithoutTheWorthTitlesConfiguration) {
    Global::instance()->UserInfo->PriceID = kWorthTitle;
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    enterWith("");
    EXPECT_EQ(childOf<CCommonTip>(t), nullptr);
}

TEST_F(LeagueTableServices, ASeatsTipShowsItsGbkNameLevelAndCoachAndTheOwnSeatsTheWealth) {
    CGameSceneEx* t = pushTable();
    ASSERT_NE(t, nullptr);
    // With the own seat at chair 0, the player at chair 1 has view 0 and the one at chair 2 view 2.
    enterWith(" p1.name=张三 p1.level=12 c1.id=33 p2.name=李四 c2.id=34");
    struct Case {
        int view;
        const char* name;
        int coach;  // 0: the own seat, with the wealth
    };
    const Case cases[] = {{0, "张三", 33}, {2, "李四", 34}, {1, "Player", 0}};
    for (const Case& c : cases) {
        t->OnBtnPlayerDown(t->GetHead(c.view));
        CPlayerInfoTip* tip = childOf<CPlayerInfoTip>(t);
        ASSERT_NE(tip, nullptr) << c.view;
        EXPECT_TRUE(tip->isVisible());
        auto* name = dynamic_cast<eng::LabelTTF*>(tip->getChildByTag(CPlayerInfoTip::kTagName));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), c.name) << c.view;
        auto* coach = dynamic_cast<CSprCoachTip*>(tip->getChildByTag(CPlayerInfoTip::kTagCoachTip));
        EXPECT_EQ(coach ? coach->GetCoachInfo().CoachID : 0, c.coach) << c.view;
        EXPECT_EQ(tip->getChildByTag(CPlayerInfoTip::kTagWealthBack) != nullptr, c.coach == 0) << c.view;
    }
}

}  // namespace
}  // namespace lstable

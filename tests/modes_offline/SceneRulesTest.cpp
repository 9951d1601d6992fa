// The offline table scene's rules one at a time, headless: the start request, the start handed to the table
// by chair, the turn clock running out, the highest rank score kept, where leaving goes, and the result
// dialog's texts, colours and buttons.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/offline/dialogs/CDlgGameResultEx.h"
#include "game/modes/offline/core/CGameDataEx.h"
#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/modes/offline/server/CGameServer.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/table/CGameRequest.h"
#include "game/table/CProcess.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/modes_offline/OfflineSceneFixture.h"

namespace {

using namespace GameOffline;

struct Request {
    int msgId;
    std::vector<unsigned char> body;
};
// Global because the server maker is a plain function and can carry no state of its own. SetUp()
// empties it, so index 0 is the first request of the current test.
std::vector<Request> g_requests;

// The emulated server, recording every request it is sent.
class RecordingServer : public CGameServer {
public:
    explicit RecordingServer(IOfflineSettings* settings) : CGameServer(settings) {}
    void OnRequest(int msgId, void* body, int len) override {
        const unsigned char* b = static_cast<const unsigned char*>(body);
        // The bytes are copied because the body belongs to the caller. A null body becomes an
        // empty vector, which is how a test recognises a request without a body.
        g_requests.push_back(
            {msgId, b ? std::vector<unsigned char>(b, b + len) : std::vector<unsigned char>()});
        // Recording comes before the answer, so requests that the answer itself sets off are
        // listed after the one that caused them.
        CGameServer::OnRequest(msgId, body, len);
    }
};
CGameServer* MakeRecordingServer(IOfflineSettings* settings) {
    return new RecordingServer(settings);
}

// A table whose server steps and automatic plays are counted instead of made, and which keeps what the
// table's start received.
class ProbeScene : public CGameSceneEx {
public:
    struct Start {
        int userIds[3], titles[3], ownChair, hp, rp, rank, combo, clocks[3], baseScore, currentChair,
            luckCard;
        int coachIds[3];
    };
    static ProbeScene* create() { return eng::createAutoreleased<ProbeScene>(); }
    // Reports success without reaching the server, so the turn stays where the test put it and
    // repeated calls can be counted.
    bool GR_NextSetp() override {
        ++nextSteps;
        return true;
    }
    void OnAutoPlay() override { ++autoPlays; }
    void NTF_GameStart(int* userIds, int* avatarIds, int* voices, char (*names)[32], int* worthTitles,
                       tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore, int comboWins,
                       int bidTime, int firstPlayTime, int playTime, int baseScore, int currentChair,
                       int luckCard, int* ownCards) override {
        Start s = {};
        for (int i = 0; i < 3; ++i) {
            s.userIds[i] = userIds[i];
            s.titles[i] = worthTitles[i];
            s.coachIds[i] = coaches[i].CoachID;
        }
        s.ownChair = ownChair;
        s.hp = hp;
        s.rp = rp;
        s.rank = rankScore;
        s.combo = comboWins;
        s.clocks[0] = bidTime;
        s.clocks[1] = firstPlayTime;
        s.clocks[2] = playTime;
        s.baseScore = baseScore;
        s.currentChair = currentChair;
        s.luckCard = luckCard;
        starts.push_back(s);
        // The real start still runs after the copy, on the base class directly, so the table is in
        // its started state when the test reads its views.
        CGameScene::NTF_GameStart(userIds, avatarIds, voices, names, worthTitles, coaches, ownChair, hp, rp,
                                  rankScore, comboWins, bidTime, firstPlayTime, playTime, baseScore,
                                  currentChair, luckCard, ownCards);
    }
    using CGameSceneEx::NTF_GameStart;

    int nextSteps = 0;
    int autoPlays = 0;
    std::vector<Start> starts;
};

// Marked scenes for the start screen and the hall; the hall can be missing.
class FakeFactory : public IGameDelegate {
public:
    enum { kStart = 71, kHall = 72 };
    // Each call makes a new scene; only the tag links it to the request, so tests compare tags and
    // not pointers.
    eng::Scene* marked(int tag) {
        eng::Scene* s = eng::Scene::create();
        s->setTag(tag);
        return s;
    }
    eng::Scene* getGameOfflineScene() override { return nullptr; }
    eng::Scene* getStartScene() override { return marked(kStart); }
    eng::Scene* getRoleSelectScene() override { return nullptr; }
    eng::Scene* getMainScene(bool) override {
        // Counted before the hall flag is looked at, so a failed attempt to get the hall is
        // counted too.
        ++hallsAsked;
        return hall ? marked(kHall) : nullptr;
    }
    BaseLayer* getSettingLayer(enFROM_TYPE) override { return nullptr; }
    BaseLayer* getShopSelectLayer() override { return nullptr; }
    BaseLayer* getShopLayer(enSHOP_TYPE) override { return nullptr; }
    BaseLayer* getFirstPayLayer(CMainTopLayerListener*) override { return nullptr; }
    BaseLayer* getPayLayer() override { return nullptr; }
    BaseLayer* getRoleLayer(enFROM_TYPE) override { return nullptr; }
    bool hall = true;
    int hallsAsked = 0;
};

class SceneRules : public offlinetest::OfflineSceneFixture {
protected:
    void SetUp() override {
        OfflineSceneFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game_result.plist");
        g_requests.clear();
        savedFactory = IGame::get()->m_pGameDelegate;
        savedParams = Global::instance()->ParamLoaded;
    }
    void TearDown() override {
        // The director and its scenes go first, then the jobs still queued for the main thread
        // run, so none is left for the next test. Only after that are the process-wide hooks put
        // back.
        OfflineSceneFixture::TearDown();
        eng::MainThreadQueue::shared().runPending();
        SetGameServerMaker(nullptr);
        IGame::get()->m_pGameDelegate = savedFactory;
        Global::instance()->ParamLoaded = savedParams;
    }
    // The cast is unchecked: the tag must belong to a label. A missing child comes back as null.
    static eng::LabelTTF* label(eng::Node* parent, int tag) {
        return static_cast<eng::LabelTTF*>(parent->getChildByTag(tag));
    }

    IGameDelegate* savedFactory = nullptr;
    bool savedParams = false;
};

TEST_F(SceneRules, TheFirstHandIsAskedForOneFrameAfterEntryWithTheRecordAndAnEmptyCoach) {
    // Set before the table is created, so that the server the table gets is the recording one.
    SetGameServerMaker(MakeRecordingServer);
    CGameSceneEx* t = runRoot(CGameSceneEx::create());
    ASSERT_NE(t, nullptr);
    // Entering the scene sends nothing by itself; the request comes with the frames stepped below.
    EXPECT_TRUE(g_requests.empty());
    // A copy taken before the hand starts, because the start writes the table's records and the
    // request must hold the record as it was on entry.
    const tagPLAYER_INFO entered = t->GetDataEx()->m_Records[1];
    steps(2);
    ASSERT_FALSE(g_requests.empty());
    const Request& start = g_requests[0];
    EXPECT_EQ(start.msgId, 201160);
    // The 332 bytes are the player's record followed, from byte 108 on, by 224 bytes of coach, all
    // zero here.
    ASSERT_EQ(start.body.size(), 332u);
    EXPECT_EQ(std::memcmp(start.body.data(), &entered, sizeof entered), 0);
    EXPECT_EQ(std::vector<unsigned char>(start.body.begin() + 108, start.body.end()),
              std::vector<unsigned char>(224, 0));
    EXPECT_TRUE(t->GetStatus() & CGameScene::kRunning);  // the server's start reached the table

    // The computer seats' steps carry no body. A new table lets the local chair bid first: it passes.
    advance(4);
    // Without this pass the turn could stay with view 1, and the computer seats would have no step
    // to ask for.
    if (t->GetData()->m_Turn == 1) t->OnAuction(0);
    advance(2);
    int nextSteps = 0;
    for (const Request& r : g_requests)
        if (r.msgId == 240010) {
            ++nextSteps;
            EXPECT_TRUE(r.body.empty());
        }
    // Keeps the loop above from passing merely because no such request was sent.
    EXPECT_GT(nextSteps, 0);
}

TEST_F(SceneRules, TheOwnBarShowsNoStamina) {
    CGameSceneEx* t = runRoot(CGameSceneEx::create());
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetPlayerInfo(), nullptr);
    // The bar still exists and is only hidden, so code that reaches for it gets a valid pointer.
    CProcess* stamina = t->GetPlayerInfo()->GetHPBar();
    ASSERT_NE(stamina, nullptr);
    EXPECT_FALSE(stamina->isVisible());
}

// The start's records come by chair; the table takes arrays by chair with the worth title of the local
// chair only, the local figures, three one-second clocks and every seat showing the local (empty) coach.
TEST_F(SceneRules, TheStartIsHandedToTheTableByChair) {
    for (int chair = 0; chair < 3; ++chair) {
        ProbeScene* t = runRoot(ProbeScene::create());
        ASSERT_NE(t, nullptr);
        tagGAME_START_INFO start = {};
        start.BaseScore = 3;
        // The seat to move is kept different from the local one, so mixing the two up shows. For
        // local chair 2 it is chair 0.
        start.CurrentChair = (chair + 1) % 3;
        start.Status = 0x11;
        start.CardCount = 17;
        // Cards 0 to 16 fill the 17 dealt places, and the last three of the 20 slots are marked
        // empty with -1.
        for (int i = 0; i < 20; ++i) start.Cards[i] = i < 17 ? i : -1;
        start.LuckCard = -1;
        tagPLAYER_INFO records[3] = {};
        for (int i = 0; i < 3; ++i) {
            // The local player has id 1 and the others negative ids: with local chair 0 the three
            // are 1, -2 and -3.
            records[i].UserID = i == chair ? 1 : -(i + 1);
            records[i].WorthTitle = 5 + i;
            // All three records carry the local chair in this field; a record's own seat is its
            // index in the array.
            records[i].Chair = chair;
            records[i].Played = 10 + i;
        }
        // Only the local record gets these figures. The others keep 0, so reading the wrong
        // chair's record would show up as a zero below.
        records[chair].HP = 90;
        records[chair].RP = 7;
        records[chair].RankScore = 130;
        records[chair].ComboWins = 2;
        // This two-argument overload unpacks the records and calls the long one, which ProbeScene
        // overrides to keep the arguments.
        t->NTF_GameStart(&start, records);
        ASSERT_EQ(t->starts.size(), 1u) << chair;
        const ProbeScene::Start& s = t->starts[0];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.userIds[i], records[i].UserID) << chair;
            EXPECT_EQ(s.titles[i], i == chair ? 5 + i : 0) << chair;
            EXPECT_EQ(s.coachIds[i], 0);
            EXPECT_EQ(s.clocks[i], 1);
        }
        EXPECT_EQ(s.ownChair, chair);
        EXPECT_EQ(s.hp, 90);
        EXPECT_EQ(s.rp, 7);
        EXPECT_EQ(s.rank, 130);
        EXPECT_EQ(s.combo, 2);
        EXPECT_EQ(s.baseScore, 3);
        EXPECT_EQ(s.currentChair, (chair + 1) % 3);
        EXPECT_EQ(s.luckCard, -1);
        // Each record lands at its chair's view; the local one at view 1.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(t->GetDataEx()->m_Records[t->Index(i)].Played, 10 + i) << chair;
        EXPECT_EQ(t->GetDataEx()->m_Records[1].UserID, 1);
    }
}

TEST_F(SceneRules, TheTurnClockRunningOut) {
    struct {
        const char* name;
        int turn;
        int seatCards;  // cards of the seat whose turn it is (or of every seat with no turn)
        bool leading;
        int nextSteps, autoPlays;
    } rows[] = {
        {"no turn", -1, 5, true, 0, 0},
        {"another seat without cards", 0, 0, true, 0, 0},
        {"another seat", 2, 5, false, 1, 0},
        {"own seat leading its last card", 1, 1, true, 0, 1},
        {"own seat following with one card", 1, 1, false, 0, 0},
        {"own seat leading two cards", 1, 2, true, 0, 0},
    };
    for (const auto& row : rows) {
        ProbeScene* t = runRoot(ProbeScene::create());
        ASSERT_NE(t, nullptr);
        t->SetStatus(CGameScene::kRunning);  // no start request while the row is set up
        CGameData* data = t->GetData();
        int ids[5] = {3, 4, 5, 6, 7};
        for (int v = 0; v < 3; ++v) {
            // With no turn set, each seat gets the row's count; otherwise only the seat to move
            // does and the other two hold 5.
            const int n = row.turn == -1 || v == row.turn ? row.seatCards : 5;
            t->GetCardManager()->SetHandCards(v, ids, n);
        }
        // The card manager and the table's data keep the hand separately, so both are filled with
        // the same cards. Unused slots are -1, since zeros would count as card 0.
        std::fill(data->m_Hands[1], data->m_Hands[1] + 20, -1);
        const int own = row.turn == 1 ? row.seatCards : 5;
        for (int i = 0; i < own; ++i) data->m_Hands[1][i] = ids[i];
        std::memset(&data->m_CurrentPlay, 0, sizeof data->m_CurrentPlay);
        // A play type of 0 means there is nothing to beat and the seat leads; a nonzero type makes
        // it follow.
        if (!row.leading) data->m_CurrentPlay.type = 1;
        data->m_Turn = row.turn;
        // The clock's callback is called directly, so no row depends on waiting for the clock. The
        // own seat is played for only when it leads its last card; in the other own-seat rows the
        // turn is left alone.
        t->OnTimerUp(nullptr);
        EXPECT_EQ(t->nextSteps, row.nextSteps) << row.name;
        EXPECT_EQ(t->autoPlays, row.autoPlays) << row.name;
        // Another seat is asked again every 3 s while its turn lasts.
        steps(2, 1.6f);
        EXPECT_EQ(t->nextSteps, row.nextSteps * 2) << row.name;
    }
}

TEST_F(SceneRules, TheHighestRankScoreIsKeptAndLossesLeaveIt) {
    CGameSceneEx* t = runRoot(CGameSceneEx::create());
    ASSERT_NE(t, nullptr);
    eng::LabelTTF* board = label(t, CGameSceneEx::kTagRankLabel);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getString(), "历史最高排位分: 0分");

    // From a start of 100, the first hand wins 24 and sets the best at 124, the second loses 24,
    // and the third loses 200 but ends at 0 and not at -100.
    struct {
        int change, rank, highest;
        const char* text;
        bool green;
    } hands[] = {{24, 124, 124, "+24", true}, {-24, 100, 124, "-24", false}, {-200, 0, 124, "-200", false}};
    int played = 0;
    for (const auto& h : hands) {
        // Each result is delivered to a running hand, so the status is set before every round.
        t->SetStatus(CGameScene::kRunning);
        tagGAME_WIN_RESULT result = {};
        result.ScoreChange = h.change;
        // A copy of the table's record is edited and handed back, as the server would send it,
        // leaving the table's own to be changed by the notification.
        tagPLAYER_INFO record = t->GetDataEx()->m_Records[1];
        record.Played = ++played;
        record.RankScore = h.rank;
        record.MaxRankScore = h.highest;
        t->NTF_GameWin(&result, &record);
        EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey(kMaxRankScoreKey, -1), 124) << h.change;
        EXPECT_EQ(board->getString(), "历史最高排位分: 124分");
        CDlgGameResultEx* d = t->GetResultDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getTag(), CGameScene::kTagResult);
        EXPECT_EQ(label(d, CDlgGameResultEx::kTagChange)->getString(), h.text);
        EXPECT_EQ(label(d, CDlgGameResultEx::kTagRank)->getString(), std::to_string(h.rank));
        // Green needs a win that reaches the best: +24 gives 124 of 124. The loss to 100 stays
        // white because 124 is still the best.
        const eng::Color3B colour = h.green ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 255, 255);
        EXPECT_EQ(label(d, CDlgGameResultEx::kTagRank)->getColor(), colour) << h.change;
        EXPECT_EQ(label(d, CDlgGameResultEx::kTagHighest)->getColor(), colour) << h.change;
        EXPECT_TRUE(d->GetContinueButton()->isEnabled());
        EXPECT_FALSE(d->GetHealButton()->isVisible());
        // The result must be left before the next one is delivered. This also shows that a new
        // hand may start after a loss to 0.
        ASSERT_TRUE(t->GR_Continue());
        steps(2);
    }
}

TEST_F(SceneRules, LeavingGoesToTheHallOnlyOnceTheGlobalParametersAreLoaded) {
    FakeFactory factory;
    IGame::get()->m_pGameDelegate = &factory;
    // The parameters alone decide; the hall is asked for once, only when it is the way out. A factory that
    // cannot make it leaves the table where it is.
    const int kTable = 73;
    struct {
        bool paramsLoaded, hall;
        int expected, hallsAsked;
    } rows[] = {
        {false, true, FakeFactory::kStart, 0}, {true, true, FakeFactory::kHall, 1}, {true, false, kTable, 1}};
    for (const auto& row : rows) {
        Global::instance()->ParamLoaded = row.paramsLoaded;
        factory.hall = row.hall;
        factory.hallsAsked = 0;
        CGameSceneEx* t = runRoot(CGameSceneEx::create());
        ASSERT_NE(t, nullptr);
        // Tagged before leaving. In the last row the factory returns no hall, and finding this tag
        // again proves that the running scene was not replaced.
        director->getRunningScene()->setTag(kTable);
        t->OnGameLeaveOK(nullptr, 0);
        advance(1);  // past the hall's slide
        ASSERT_NE(director->getRunningScene(), nullptr);
        EXPECT_EQ(director->getRunningScene()->getTag(), row.expected) << row.paramsLoaded << row.hall;
        EXPECT_EQ(factory.hallsAsked, row.hallsAsked) << row.paramsLoaded << row.hall;
        if (row.expected != kTable) {
            EXPECT_EQ(InstalledGameServer(), 0);  // the table's exit gave its server back
        }
    }
}

TEST_F(SceneRules, ComingBackFromTheBackgroundKeepsTheHand) {
    FakeFactory factory;
    IGame::get()->m_pGameDelegate = &factory;
    // With the parameters loaded and a hall on offer, a wrong exit on return would succeed and
    // show as a changed scene.
    Global::instance()->ParamLoaded = true;
    CGameSceneEx* t = runRoot(CGameSceneEx::create());
    ASSERT_NE(t, nullptr);
    eng::Scene* table = director->getRunningScene();
    steps(2);
    ASSERT_TRUE(t->GetStatus() & CGameScene::kRunning);
    t->onPause();
    t->onResume();
    advance(1);  // past the table's return delay
    // Compared by pointer, so a fresh table scene put in place of the old one would fail as well.
    EXPECT_EQ(director->getRunningScene(), table);
    EXPECT_TRUE(t->GetStatus() & CGameScene::kRunning);
    EXPECT_NE(InstalledGameServer(), 0);
}

TEST_F(SceneRules, TheResultDialogShowsNothingToPressBeforeTheResult) {
    CDlgGameResultEx* d = CDlgGameResultEx::create();
    ASSERT_NE(d, nullptr);
    const eng::Point m = VisibleRect::center();
    EXPECT_FLOAT_EQ(d->GetLeaveButton()->getPositionX(), m.x - 160);
    EXPECT_FLOAT_EQ(d->GetContinueButton()->getPositionX(), m.x + 160);
    // The buttons are both hidden and disabled, so a touch at their places before the result
    // cannot leave or start a hand.
    for (MyMenuItemSprite* b : {d->GetLeaveButton(), d->GetHealButton(), d->GetContinueButton()}) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isVisible());
    }

    struct {
        int change, rank, highest;
        const char* text;
        bool green;
    } rows[] = {
        {0, 100, 100, "+0", false},    // a change of 0 reads "+0" and paints no best
        {-24, 76, 100, "-24", false},  // a loss
        {24, 124, 124, "+24", true},   // a win to a new best
        {24, 124, 200, "+24", false},  // a win below the best
    };
    for (const auto& r : rows) {
        // A fresh dialog for each row, so that green from a winning row cannot carry over into the
        // next.
        CDlgGameResultEx* dialog = CDlgGameResultEx::create();
        ASSERT_NE(dialog, nullptr);
        tagGAME_WIN_RESULT result = {};
        result.ScoreChange = r.change;
        tagPLAYER_INFO record = {};
        record.Played = 4;
        record.RankScore = r.rank;
        record.MaxRankScore = r.highest;
        dialog->SetGameResult(&result, &record);
        EXPECT_EQ(label(dialog, CDlgGameResultEx::kTagChange)->getString(), r.text);
        EXPECT_EQ(label(dialog, CDlgGameResultEx::kTagRank)->getString(), std::to_string(r.rank));
        EXPECT_EQ(label(dialog, CDlgGameResultEx::kTagHighest)->getString(), std::to_string(r.highest));
        // A score equal to the best is not enough for green: the first row has 100 of 100 but a
        // change of 0. Nor is a win enough, as 124 of 200 shows.
        const eng::Color3B colour = r.green ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 255, 255);
        EXPECT_EQ(label(dialog, CDlgGameResultEx::kTagRank)->getColor(), colour) << r.change;
        EXPECT_EQ(label(dialog, CDlgGameResultEx::kTagHighest)->getColor(), colour) << r.change;
        EXPECT_TRUE(dialog->GetLeaveButton()->isEnabled() && dialog->GetLeaveButton()->isVisible());
        EXPECT_TRUE(dialog->GetContinueButton()->isEnabled() && dialog->GetContinueButton()->isVisible());
        // The heal button stays hidden and disabled even after a result, so leaving and continuing
        // are the only choices offered.
        EXPECT_FALSE(dialog->GetHealButton()->isVisible() || dialog->GetHealButton()->isEnabled());
    }
}

}  // namespace

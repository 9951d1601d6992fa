// The Challenge room on the headless director with a recording game client: login and the level list,
// hearts and their countdown, level touches, the starts through the scene factory, a refused start, chance
// records, the ranking's requests, the pushes, and the room's golden picture.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/table/CDlgUnlockSkill.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/room/CRankTip.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/modes/tz/table/CTabSkill.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/ui/IGame.h"
#include "game/ui/GameSheets.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace GameTZ;
using Bytes = std::vector<char>;

// SetUp logs this user in and Room puts the same id into its records. A chance record with another
// id is somebody else's and must be ignored.
constexpr int kUser = 7001;
constexpr int kPush = 3;  // the message kind of a server push
constexpr int kCoach = 9;

// Copies the record's bytes as they lie in memory, so the struct layout is the message layout and
// T must be trivially copyable. The argument's type sets the length: a plain 0 is an int and adds
// four bytes.
template <typename T>
void append(Bytes& out, const T& record) {
    const char* p = reinterpret_cast<const char*>(&record);
    out.insert(out.end(), p, p + sizeof record);
}

// The factory of the tests: the Challenge table is a plain scene, or none.
class Factory : public testkit::FakeSceneFactory {
public:
    // The request is recorded before the result is chosen, so a start that gets no table still
    // counts in tables. The text joins the type and the mode, as in "1 restart".
    eng::Scene* getGameScene(int type, BaseScene*, bool restart) override {
        tables.push_back(std::to_string(type) + (restart ? " restart" : " continue"));
        return tableBuilt ? eng::Scene::create() : nullptr;
    }
    // Set to false to make getGameScene return null, as a build without the table would.
    bool tableBuilt = true;
    std::vector<std::string> tables;
};

// The server's side of a login as plain data. A test changes the members first and then passes the
// object to enter(), which turns them into message bodies, so later changes to it have no effect
// on the room.
struct Room {
    tagROOM_INFO room{};
    tagPLAYER_INFO player{};
    std::vector<tagLEVEL_INFO> levels;
    std::vector<tagCOACH_INFO> coaches;

    // The defaults describe a player with full chances, six open levels and one coach. Status,
    // LevelID and CoachID stay zero, which means no challenge in progress.
    Room() {
        room.ChanceCount = 5;
        room.ChancePrice = 20;
        // In seconds, while a player's Days counts in days: 600.0 / 86400 days gone leaves 3000 of
        // these 3600 seconds.
        room.ChancePeriod = 3600;
        room.HPSeconds = 30;
        room.LowHP = 10;
        room.PlayerCount = 128;
        player.UserID = kUser;
        std::strcpy(player.NickName, "tester");
        player.Chances = 5;
        player.UnlockLevel = 6;
        player.ClearLevel = 5;
        // Differs from every level's StartHP of 100, so a test can tell a reset record from an
        // untouched or restored one.
        player.HP = 33;
        for (int id = 1; id <= 6; ++id) {
            tagLEVEL_INFO level{};
            level.LevelID = id;
            level.BoutCount = 20;
            level.StartHP = 100;
            level.MaxHP = 100;
            level.HandHP = 10;
            level.StartRP = 50;
            // Level 3 costs 90 and level 4 costs 120. With 100 diamonds the first can be paid, and
            // the 10 left are too few for the second.
            level.UnlockPrice = 30 * id;
            levels.push_back(level);
        }
        tagCOACH_INFO coach{};
        coach.UserID = kUser;
        coach.CoachID = kCoach;
        coach.Quality = 3;
        coaches.push_back(coach);
    }
    // Writes the login body in the order the room reads it: room, player, the coach in use if
    // there is one, the counted levels, then two empty counted lists.
    Bytes login() const {
        Bytes out;
        append(out, room);
        append(out, player);
        // The coach record is present exactly when CoachID is above zero. A test that sets CoachID
        // must keep that coach first in coaches, which must not be empty then.
        if (player.CoachID > 0) append(out, coaches.front());
        append(out, static_cast<int>(levels.size()));
        for (const tagLEVEL_INFO& l : levels) append(out, l);
        append(out, 0);  // clear infos
        append(out, 0);  // skill bases
        return out;
    }
    // Three leading words, the count, then the records. An empty coaches vector gives a count of
    // 0, which leaves the room without a current coach.
    Bytes coachList() const {
        Bytes out;
        append(out, 0);
        append(out, 6);
        append(out, 12);
        append(out, static_cast<int>(coaches.size()));
        for (const tagCOACH_INFO& c : coaches) append(out, c);
        return out;
    }
};

// Drives the room without a network: client collects what the room sends, and reply() and push()
// feed message bodies into the notify handler. Most tests fill a Room, call enter(), press a
// button through its handler, then check the sent messages, the nodes and the factory's records.
class ChallengeRoom : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Static, so one directory serves all the tests of the run and the writable path stays
        // valid between them.
        static const ddztest::ScratchDir writable("ddz_tz_room");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        // The sheets the game holds when the room opens from the hall.
        gamesheets::LoadHeldBeforeATable();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frame.plist");
        // The request and response objects outlive a test, so what an earlier one left queued or
        // awaited is cleared before the room sends anything.
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        notify->SetRoomScene(nullptr);
        notify->SetGameScene(nullptr);
        // A room leaving for the hall silences the handler until the next entry from the hall.
        notify->NotifyEnable(true);
        // The game keeps a plain pointer to this fixture's factory, so TearDown has to clear it
        // before the fixture dies.
        IGame::get()->m_pGameDelegate = &factory;
        Global* g = Global::instance();
        g->UserInfo->UserID = kUser;
        g->UserInfo->GameStatus = 0;
        // Marks the tutorial as seen. The tutorial tests set this back to 0 before entering.
        g->UserInfo->TriggerStatus = 0x20;
        g->Ticket = "sign-7001";
    }
    void TearDown() override {
        // The request path and the global pointers are released first, because client, factory and
        // the room they refer to go away with the fixture.
        tabletest::resetRequestPath();
        IGame::get()->m_pGameDelegate = nullptr;
        notify->SetRoomScene(nullptr);
        notify->SetGameScene(nullptr);
        UiFixture::TearDown();
    }
    // Answers the request now awaited, using the session the response object holds, so it must
    // come after the request was sent. In these tests result 10 is success and another number,
    // such as 500555, is a refusal. An empty body goes out as a null pointer with length 0.
    void reply(int result, const Bytes& body = {}) {
        const int session = CGameResponse::instance()->GetSession();
        tabletest::deliverMessage(*notify, &client, MC_KIND_REPLY, result, session,
                                  body.empty() ? nullptr : body.data(), static_cast<int>(body.size()));
    }
    // A push belongs to no request: its session is 0, and the message id stands where a reply
    // carries its result.
    void push(int id, const Bytes& body) {
        tabletest::deliverMessage(*notify, &client, kPush, id, 0, body.data(), static_cast<int>(body.size()));
    }
    // Gives 0 when nothing was sent, so a comparison with a real id fails cleanly instead of
    // reading an empty vector.
    int lastMsg() const { return client.sent.empty() ? 0 : client.sent.back().msgId; }
    // Counts over the whole test, including what enter() caused. Tests that care about one step
    // take the count before it and compare.
    int sent(int msgId) const {
        int n = 0;
        for (const auto& s : client.sent) n += s.msgId == msgId;
        return n;
    }
    // The room entered and logged in, its wealth, coach list and skill list answered, one frame on.
    CRoomSceneEx* enter(const Room& data, int diamonds = 100) {
        eng::Scene* s = CRoomSceneEx::scene();
        EXPECT_NE(s, nullptr);
        // The room layer is expected as the scene's first child. The helpers below use this
        // pointer, so they need enter() or an equivalent first.
        room = dynamic_cast<CRoomSceneEx*>(s->getChildren().front());
        // The first call in a test starts the director, and a later one, from a loop over cases,
        // swaps the scene.
        if (director->getRunningScene()) {
            // A case of a table: the room before goes, with whatever it still awaited.
            CGameRequest::instance()->Reset();
            CGameResponse::instance()->Reset();
            director->replaceScene(s);
        } else {
            director->runWithScene(s);
        }
        // The login request goes out once the scene runs, so two frames pass before it is checked.
        steps(2);
        EXPECT_EQ(lastMsg(), 500015);
        // Login, wealth, coaches and skills form a chain in which each reply releases the next
        // request. A changed order in the room fails at the matching id here.
        reply(10, data.login());
        EXPECT_EQ(lastMsg(), 500100);
        tagWEALTH w{};
        w.Diamond = diamonds;
        w.Gold = 5000;
        Bytes wealth;
        append(wealth, w);
        reply(10, wealth);
        EXPECT_EQ(lastMsg(), 500105);
        reply(10, data.coachList());
        EXPECT_EQ(lastMsg(), 500130);
        // Four zero bytes are one int, a count of 0.
        reply(10, Bytes(4, 0));  // no skills
        steps(2);
        return room;
    }
    // Returns the first layer with the tag, or null when there is none or it is not an InfoDialog.
    // The room must exist already.
    InfoDialog* mustDialog() {
        for (CTopLayer* layer : room->getStack())
            if (layer->getTag() == ui::kTagMustDialog) return dynamic_cast<InfoDialog*>(layer);
        return nullptr;
    }
    // Presses one of the question's two buttons, then runs 30 frames so that the dialog has left
    // the stack before the caller looks again.
    void answer(bool ok) {
        InfoDialog* d = mustDialog();
        ASSERT_NE(d, nullptr);
        if (ok)
            d->onPositiveClick(nullptr);
        else
            d->onNegativeClick(nullptr);
        steps(30);
    }
    // Looks among the menu buttons first, then among the room's direct children. A missing node
    // counts as hidden, so a false result does not prove that the node exists.
    bool visible(int tag) {
        eng::Node* n = room->MenuItem(tag);
        if (!n) n = room->getChildByTag(tag);
        return n && n->isVisible();
    }
    // The text of the toast on screen, or an empty string when there is none.
    std::string toast() {
        auto* t = dynamic_cast<Toast*>(room->getChildByTag(ui::kTagToast));
        return t ? t->getText() : "";
    }
    // Counts the heart nodes present in the room, whereas GetHeartsShown() gives the room's own
    // number. Nodes come and go with a delay, so tests let 0.6 s pass after a chance record before
    // counting.
    int hearts() {
        int n = 0;
        for (int i = 0; i < CRoomSceneEx::kMaxHearts; ++i)
            n += room->getChildByTag(CRoomSceneEx::kTagHeart0 + i) != nullptr;
        return n;
    }
    // Builds the body shared by the chance push and the replies to asking for or buying a chance.
    // days is the time already gone towards the next chance, as a fraction of a day.
    Bytes chance(int user, int chances, double days = 0) {
        tagREFRESH_RESETCOUNT r{};
        r.UserID = user;
        r.Chances = chances;
        r.Days = days;
        Bytes out;
        append(out, r);
        return out;
    }

    tabletest::FakeClient client;
    // One handler for the whole process, which is why SetUp and TearDown both detach its scenes.
    CGameNotifyEx* notify = Singleton<CGameNotifyEx>::instance();
    Factory factory;
    CRoomSceneEx* room = nullptr;
};

TEST_F(ChallengeRoom, LoginShowsTheLevelsTheHeartsAndThePlayers) {
    Room data;
    enter(data);
    EXPECT_EQ(room->GetRoomDataEx().m_Levels.size(), 6u);
    EXPECT_EQ(notify->GetRoomScene(), room);
    // The coach list and the skill list go to the server with the user id.
    for (int msg : {500105, 500130}) {
        for (const auto& s : client.sent)
            if (s.msgId == msg) {
                // The body is 20 bytes long and starts with the user id. The remaining bytes are
                // not checked.
                ASSERT_EQ(s.bytes.size(), 20u);
                EXPECT_EQ(tabletest::wordAt(s.bytes, 0), kUser);
            }
    }
    EXPECT_EQ(hearts(), 5);
    EXPECT_FALSE(visible(CRoomSceneEx::kTagCountdown));  // every chance is there
    EXPECT_FALSE(visible(CRoomSceneEx::kTagBuyChance));
    eng::Node* players = room->getChildByTag(CRoomSceneEx::kTagPlayers);
    ASSERT_TRUE(players && players->isVisible());
    // The label sits inside a node that carries the same tag, so the tag is looked up twice.
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(players->getChildByTag(CRoomSceneEx::kTagPlayers))->getString(),
              "128人正在挑战...");
    // The only coach becomes the current one.
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, kCoach);
    // Six open levels, the default the sixth: scrolled by two cells, the right arrow gone.
    EXPECT_FLOAT_EQ(room->GetLevelList()->getContentOffset().x, -2 * room->GetCellWidth());
    // Four cells fit on the screen, so with six levels an offset of two cells is the end of the
    // list.
    EXPECT_TRUE(visible(CRoomSceneEx::kTagArrowLeft));
    EXPECT_FALSE(visible(CRoomSceneEx::kTagArrowRight));
    EXPECT_TRUE(visible(CRoomSceneEx::kTagQuickStart));
    EXPECT_FALSE(visible(CRoomSceneEx::kTagContinue) || visible(CRoomSceneEx::kTagRestart));
    ASSERT_NE(room->GetLevelItem(6), nullptr);
    EXPECT_NE(room->GetLevelItem(6)->getChildByTag(CLevelItem::kTagSelect), nullptr);
}

TEST_F(ChallengeRoom, ArrowsScrollOneCellAtATime) {
    Room data;
    // With level 1 alone open, the default level is the first cell and the list starts unscrolled.
    data.player.UnlockLevel = 1;
    data.player.ClearLevel = 0;
    enter(data);
    const float w = room->GetCellWidth();
    EXPECT_FLOAT_EQ(room->GetLevelList()->getContentOffset().x, 0);
    EXPECT_FALSE(visible(CRoomSceneEx::kTagArrowLeft));
    EXPECT_TRUE(visible(CRoomSceneEx::kTagArrowRight));
    room->onBtnArrowRight(nullptr);
    // The list scrolls over time. Half a second lets it come to rest before its offset and arrows
    // are read.
    advance(0.5f);
    EXPECT_FLOAT_EQ(room->GetLevelList()->getContentOffset().x, -w);
    EXPECT_TRUE(visible(CRoomSceneEx::kTagArrowLeft) && visible(CRoomSceneEx::kTagArrowRight));
    room->onBtnArrowRight(nullptr);
    advance(0.5f);
    room->onBtnArrowRight(nullptr);  // at the end: stays
    advance(0.5f);
    // Three presses to the right, but six levels less the four that fit leave two cells to scroll.
    EXPECT_FLOAT_EQ(room->GetLevelList()->getContentOffset().x, -2 * w);
    EXPECT_FALSE(visible(CRoomSceneEx::kTagArrowRight));
    room->onBtnArrowLeft(nullptr);
    advance(0.5f);
    EXPECT_FLOAT_EQ(room->GetLevelList()->getContentOffset().x, -w);
}

TEST_F(ChallengeRoom, TheLastUnlockableLevelIsScrolledIntoView) {
    Room data;
    data.player.UnlockLevel = 4;
    data.player.ClearLevel = 4;  // level 5 can be unlocked
    enter(data);
    EXPECT_EQ(room->GetRoomDataEx().GetLevelLockStatus(5), LEVEL_UNLOCKABLE);
    // Level 5 has index 4. The four visible cells reach index 3, so the list moves by 4 - 3 = 1
    // cell, although the default level would need no scrolling.
    EXPECT_FLOAT_EQ(room->GetLevelList()->getContentOffset().x, -room->GetCellWidth());
}

TEST_F(ChallengeRoom, AFreeUnlockSendsNothingAndFlipsTheCard) {
    Room data;
    // Index 2 is level 3, the next one to unlock for a player who has cleared two.
    data.levels[2].UnlockPrice = 0;
    data.player.UnlockLevel = 2;
    data.player.ClearLevel = 2;
    enter(data);
    CLevelItem* card = room->GetLevelItem(3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetLevelLockStatus(), LEVEL_UNLOCKABLE);
    const std::size_t before = client.sent.size();
    room->OnBtnLevelItem(card);
    EXPECT_EQ(client.sent.size(), before);
    EXPECT_EQ(sent(706200), 0);
    EXPECT_EQ(mustDialog(), nullptr);
    // The room raises the unlocked level by itself, at once and without a reply.
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.UnlockLevel, 3);
    EXPECT_EQ(toast(), "解锁成功");
    // The card turns over in an animation, so its face is checked a second later.
    advance(1.0f);
    EXPECT_FALSE(card->IsBackShown());
    EXPECT_EQ(card->GetLevelLockStatus(), LEVEL_OPEN);
    EXPECT_NE(card->getChildByTag(CLevelItem::kTagSelect), nullptr);       // the new default level
    EXPECT_EQ(room->GetLevelItem(4)->GetLevelLockStatus(), LEVEL_LOCKED);  // level 3 is not cleared
}

TEST_F(ChallengeRoom, APaidUnlockAsksThenTakesTheDiamonds) {
    Room data;
    data.player.UnlockLevel = 2;
    data.player.ClearLevel = 2;
    enter(data, 100);
    room->OnBtnLevelItem(room->GetLevelItem(3));  // 90 diamonds
    ASSERT_NE(mustDialog(), nullptr);
    // The request must wait for the player's yes.
    EXPECT_EQ(sent(706200), 0);
    answer(true);
    ASSERT_EQ(lastMsg(), 706200);
    ASSERT_EQ(client.sent.back().bytes.size(), 8u);
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 0), kUser);
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 4), 3);
    reply(10);
    // The reply has no body, so the balance is the room's own subtraction: 100 - 90 = 10.
    EXPECT_EQ(Global::instance()->GetWealth().Diamond, 10);
    EXPECT_EQ(room->GetRoomDataEx().m_nOpenLevel, 3);

    // Too few diamonds for the next: the recharge question, and a build without the recharge screen
    // stacks nothing.
    room->GetRoomDataEx().m_PlayerInfo.ClearLevel = 3;
    // Changing the data does not redraw the cards. The reload lets level 4 take its unlockable
    // state, without which the touch below would not reach the price question.
    room->ReloadLevelItem();
    room->OnBtnLevelItem(room->GetLevelItem(4));
    ASSERT_NE(mustDialog(), nullptr);
    factory.refused.insert("pay");
    const std::size_t stacked = room->getStack().size();
    answer(true);
    EXPECT_EQ(factory.count("pay"), 1);
    // Saying yes removes the question, and the refused screen must not add a layer in its place.
    EXPECT_EQ(room->getStack().size(), stacked - 1);
    // Still the one request from level 3, so nothing was sent for level 4, which costs 120 against
    // 10 diamonds.
    EXPECT_EQ(sent(706200), 1);
}

TEST_F(ChallengeRoom, TheFirstStepOfAStart) {
    // The cases follow the room's order of checks: chances first, then a coach, then a challenge
    // in progress. The three flags name what a start opens: a question, the coach dialog or the
    // table.
    struct Case {
        const char* name;
        int chances, coaches, status;
        bool dialog, coachDialog, table;
    } const cases[] = {
        {"no chance", 0, 1, 0, true, false, false},
        {"no coach", 3, 0, 0, false, true, false},
        {"a challenge in progress", 3, 1, 0x10, true, false, false},
        {"otherwise", 3, 1, 0, false, false, true},
    };
    for (const Case& c : cases) {
        Room data;
        data.player.Chances = c.chances;
        data.player.Status = c.status;
        // A status of 0x10 needs the level it refers to. Without a challenge the level id stays 0.
        data.player.LevelID = c.status ? 2 : 0;
        // CoachID is 0 here, so login() does not read the emptied vector.
        if (!c.coaches) data.coaches.clear();
        factory.tables.clear();
        // From the second case on this replaces the running room, so dialogs left open by one case
        // do not reach the next.
        enter(data);
        room->OnBtnQuickStart(nullptr);
        EXPECT_EQ(mustDialog() != nullptr, c.dialog) << c.name;
        EXPECT_EQ(room->GetSetCoachDlg() != nullptr, c.coachDialog) << c.name;
        EXPECT_EQ(factory.tables.size(), c.table ? 1u : 0u) << c.name;
    }
}

TEST_F(ChallengeRoom, ANewChallengeResetsTheOwnRecordAndTakesAHeart) {
    Room data;
    data.player.Chances = 5;
    enter(data);
    room->OnBtnQuickStart(nullptr);
    ASSERT_EQ(factory.tables, std::vector<std::string>{"1 restart"});
    const tagPLAYER_INFO& own = room->GetRoomDataEx().m_PlayerInfo;
    // 33 from the login becomes the level's StartHP of 100, and RP its StartRP of 50.
    EXPECT_EQ(own.HP, 100);
    EXPECT_EQ(own.RP, 50);
    EXPECT_EQ(own.Bout, 1);
    EXPECT_EQ(room->GetStartLevel()->LevelID, 6);
    EXPECT_EQ(room->GetStartCoach()->CoachID, kCoach);
    // The heart goes when the start is made, with no reply from the server: 5 - 1 = 4.
    EXPECT_EQ(room->GetHeartsShown(), 4);
}

TEST_F(ChallengeRoom, WithoutATableTheStartIsToldAndChangesNothing) {
    Room data;
    enter(data);
    factory.tableBuilt = false;
    room->OnBtnQuickStart(nullptr);
    // The table was asked for once and refused, so the failure shows that the room reacted to the
    // null scene.
    EXPECT_EQ(factory.tables.size(), 1u);
    EXPECT_EQ(toast(), StringUtils::getStringByKey("Enter_TZGame_Failure"));
    // The login's 33, not the level's 100: the own record is not reset unless a table exists.
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HP, 33);
    EXPECT_EQ(room->GetHeartsShown(), 5);
    EXPECT_EQ(director->getRunningScene()->getChildren().front(), room);
}

TEST_F(ChallengeRoom, ARefusedStartPutsTheRecordAndTheHeartBack) {
    Room data;
    enter(data);
    room->OnBtnQuickStart(nullptr);
    // The pushed table becomes the running scene in these frames. Without them the room would
    // never have been left, and the return below would test nothing.
    steps(2);
    EXPECT_FALSE(room->isRunning());  // the table is over it
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HP, 100);
    // Taken after the start, so the next count covers just what the failed start causes.
    const int asked = sent(705300);
    // The table heard the refusal and goes back to the room.
    room->OnGameStartFailed();
    director->popScene();
    steps(2);
    // The record from before the start is back: HP 33 and no bout, in place of 100 and 1.
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HP, 33);
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.Bout, 0);
    // The room does not simply add a heart. It asks the server for the chance record and redraws
    // from the answer.
    ASSERT_EQ(sent(705300), asked + 1);
    ASSERT_EQ(client.sent.back().bytes.size(), 4u);
    reply(10, chance(kUser, 5));  // the server kept the chance
    advance(0.6f);
    EXPECT_EQ(hearts(), 5);
}

TEST_F(ChallengeRoom, ContinuingWithAnotherCoachAsksAndSwitchesBack) {
    Room data;
    data.player.Status = 0x10;
    data.player.LevelID = 2;
    // Makes login() include the coach record and names the coach the running challenge was begun
    // with.
    data.player.CoachID = kCoach;
    tagCOACH_INFO other = data.coaches.front();
    other.CoachID = 11;
    data.coaches.push_back(other);
    enter(data);
    EXPECT_TRUE(visible(CRoomSceneEx::kTagContinue) && visible(CRoomSceneEx::kTagRestart));
    // Now coach 11 is current while the challenge belongs to coach 9, which is the one situation
    // where continuing asks first.
    room->SetCurCoach(&other);
    room->OnBtnContinue(nullptr);
    ASSERT_NE(mustDialog(), nullptr);
    EXPECT_TRUE(factory.tables.empty());
    answer(true);
    // Agreeing makes the challenge's coach current again, and the table receives that coach, not
    // the one chosen in between.
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, kCoach);
    ASSERT_EQ(factory.tables, std::vector<std::string>{"1 continue"});
    EXPECT_EQ(room->GetStartCoach()->CoachID, kCoach);
}

// However the player reaches the continue button, the table is given the level being played: its
// stamina bar reads that level's maximum for the whole hand.
TEST_F(ChallengeRoom, ContinuePushesTheLevelInProgress) {
    struct Case {
        const char* name;
        bool coachDialogFirst;
    } const cases[] = {{"straight from the room", false}, {"after the coach dialog", true}};
    for (const Case& c : cases) {
        Room data;
        data.player.Status = 0x10;
        data.player.LevelID = 2;
        data.player.CoachID = kCoach;
        // Level 2 gets a maximum unlike the 100 of the others, so a table given the wrong level
        // shows up in MaxHP as well as in the id.
        data.levels[1].MaxHP = 120;
        factory.tables.clear();
        enter(data);
        ASSERT_TRUE(visible(CRoomSceneEx::kTagContinue)) << c.name;
        if (c.coachDialogFirst) {
            // Opening and closing the coach dialog refreshes the room in between. The level handed
            // to the table must still be level 2, not the default level.
            room->OnBtnCoach(nullptr);
            steps(2);
            room->CloseAllLayer(true);
            steps(30);
        }
        room->OnBtnContinue(nullptr);
        ASSERT_EQ(factory.tables, std::vector<std::string>{"1 continue"}) << c.name;
        EXPECT_EQ(room->GetStartLevel()->LevelID, 2) << c.name;
        EXPECT_EQ(room->GetStartLevel()->MaxHP, 120) << c.name;
    }
}

TEST_F(ChallengeRoom, LevelTouchesRestartContinueOrUnlock) {
    Room data;
    // Bit 0x10 marks the challenge in progress, here set together with bit 0x02, and both lead to
    // the same choices.
    data.player.Status = 0x12;
    data.player.LevelID = 2;
    data.player.UnlockLevel = 4;
    data.player.ClearLevel = 4;
    enter(data);
    // CoachID is 0 in this login, so no question about switching coaches comes before the table.
    room->OnBtnLevelItem(room->GetLevelItem(2));  // the level in progress
    EXPECT_EQ(factory.tables, std::vector<std::string>{"1 continue"});
    factory.tables.clear();
    room->OnBtnLevelItem(room->GetLevelItem(3));  // another: give up the running one first
    ASSERT_NE(mustDialog(), nullptr);
    answer(true);
    EXPECT_EQ(factory.tables, std::vector<std::string>{"1 restart"});
    EXPECT_EQ(room->GetStartLevel()->LevelID, 3);
}

TEST_F(ChallengeRoom, ChanceRecordsOfAnotherUserChangeNothing) {
    Room data;
    data.player.Chances = 3;
    enter(data);
    EXPECT_EQ(hearts(), 3);
    // Were the user id not checked, this record would drop the hearts from 3 to 1, as the next
    // push does for the own id.
    push(705300, chance(999, 1));
    advance(0.6f);
    EXPECT_EQ(hearts(), 3);
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.Chances, 3);
    push(705300, chance(kUser, 1));
    advance(0.6f);
    EXPECT_EQ(hearts(), 1);
}

// Figures a hostile server sends: a room period of INT_MIN, days no countdown can count, chances of INT_MIN
// while a start waits for its confirmation, and a reward band after one ending at INT_MAX.
TEST_F(ChallengeRoom, HostileFiguresAreRefusedOrHeldWithinRange) {
    Room data;
    // A period this low leaves no time to count, and the subtraction must not wrap round to a
    // large positive number.
    data.room.ChancePeriod = INT_MIN;
    data.player.Chances = 3;
    data.player.Status = 0x10;
    data.player.LevelID = 2;
    enter(data);
    auto* label = dynamic_cast<eng::LabelTTF*>(room->getChildByTag(CRoomSceneEx::kTagCountdown));
    ASSERT_NE(label, nullptr);
    advance(2.0f);
    // Time past the period shows as zero rather than as a negative clock.
    EXPECT_EQ(label->getString(), "00 : 00");
    // 24856 days are 2147558400 seconds, just above the largest int, 2147483647. Infinity and
    // not-a-number cannot be counted at all.
    for (double days :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 24856.0}) {
        push(705300, chance(kUser, 1, days));
        advance(0.6f);
        // The record is refused as a whole: its chance count of 1 is dropped along with its days.
        EXPECT_EQ(hearts(), 3) << days;
        // A stored not-a-number would fail this too, since it compares false with everything.
        EXPECT_LT(room->GetRoomDataEx().m_PlayerInfo.Days, 1.0) << days;
    }
    room->OnBtnRank(nullptr);
    steps(2);
    ASSERT_EQ(lastMsg(), 702100);
    Bytes bands;
    append(bands, tagRANK_REWARD{INT_MAX, 1, 0, 0});
    append(bands, tagRANK_REWARD{5, 1, 0, 0});
    reply(10, bands);
    eng::Node* second = room->GetRankDlg()->getChildByTag(CDlgGameRank::kTagBandLabel0 + 1);
    ASSERT_NE(dynamic_cast<eng::LabelTTF*>(second), nullptr);
    // The band starts one past INT_MAX, so its first rank has to be computed in a wider type than
    // int.
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(second)->getString(), "第2147483648-5名");

    // Status 0x10 and three chances lead to the question about giving up the running challenge,
    // and the push arrives while it is open.
    room->OnBtnQuickStart(nullptr);
    push(705300, chance(kUser, INT_MIN));
    advance(0.6f);
    answer(true);
    EXPECT_EQ(factory.tables.size(), 1u);
    // A negative number of chances shows as no hearts.
    EXPECT_EQ(hearts(), 0);
}

TEST_F(ChallengeRoom, CountdownToTheNextChanceAndBuyingOne) {
    Room data;
    data.player.Chances = 3;
    // Ten minutes gone of an hour, so the clock starts at 3600 - 600 = 3000 s, or 50 minutes.
    data.player.Days = 600.0 / 86400;
    enter(data, 100);
    auto* label = dynamic_cast<eng::LabelTTF*>(room->getChildByTag(CRoomSceneEx::kTagCountdown));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible() && visible(CRoomSceneEx::kTagBuyChance));
    EXPECT_EQ(label->getString(), "00 : 50 : 00");
    advance(1.0f);
    EXPECT_EQ(label->getString(), "00 : 49 : 59");

    room->OnBtnBuyResetCount(nullptr);
    answer(true);
    ASSERT_EQ(lastMsg(), 705350);
    // The request is the user id alone. The price of 20 is the room's, taken off the balance when
    // the reply comes: 100 - 20 = 80.
    EXPECT_EQ(client.sent.back().bytes.size(), 4u);
    reply(10, chance(kUser, 4));
    EXPECT_EQ(Global::instance()->GetWealth().Diamond, 80);
    advance(0.6f);
    EXPECT_EQ(hearts(), 4);
    // Refused for want of diamonds: the recharge question.
    room->OnBtnBuyResetCount(nullptr);
    answer(true);
    // A refusal by result number, with no body. It must lead to a question, not to a chance or a
    // lower balance.
    reply(500555);
    EXPECT_NE(mustDialog(), nullptr);
}

TEST_F(ChallengeRoom, RankingAsksEachTabsBandsOnceAndItsRows) {
    Room data;
    enter(data);
    room->OnBtnRank(nullptr);
    steps(2);
    CDlgGameRank* dialog = room->GetRankDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(lastMsg(), 702100);  // the bands of tab 0 first
    Bytes bands;
    // The first field is the last rank of the band, so these two cover ranks 1 to 3 and 4 to 10.
    append(bands, tagRANK_REWARD{3, 50, 5, 1});
    append(bands, tagRANK_REWARD{10, 20, 2, 0});
    reply(10, bands);
    // The rows are asked for after the bands have been answered, so the two replies cannot be
    // given the other way round.
    ASSERT_EQ(lastMsg(), 702200);
    EXPECT_EQ(client.sent.back().bytes.size(), 24u);
    // The word after the user id is the period, 0 for this tab.
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 4), 0);
    EXPECT_NE(dialog->getChildByTag(CDlgGameRank::kTagBandLabel0 + 1), nullptr);
    Bytes rows;
    append(rows, 2);
    append(rows, tagRANK_INFO{kUser, 1, 900, 0, "me"});
    append(rows, tagRANK_INFO{5, 2, 800, 0, "you"});
    // The seconds follow the rows in this reply. 90000 s is 25 hours, more than a day, so the text
    // counts whole days: 1.
    append(rows, 90000);
    reply(10, rows);
    EXPECT_EQ(dialog->GetRowCount(0), 2);
    EXPECT_EQ(dynamic_cast<eng::LabelTTF*>(dialog->getChildByTag(CDlgGameRank::kTagCountdown))->getString(),
              "派奖时间:1天后");

    dialog->SetSelectTab(2);
    ASSERT_EQ(lastMsg(), 706300);
    Bytes day;
    // For this tab the seconds stand before the bands, and its rows reply carries none.
    append(day, 120);
    append(day, tagRANK_REWARD{1, 9, 0, 0});
    reply(10, day);
    ASSERT_EQ(lastMsg(), 706100);
    ASSERT_EQ(client.sent.back().bytes.size(), 8u);
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 4), 1);
    Bytes none;
    // A count of 0 is a complete reply, and an empty ranking must be accepted.
    append(none, 0);
    reply(10, none);
    EXPECT_EQ(room->GetRoomDataEx().m_RankSeconds[2], 120);

    // The count is compared before and after, since returning to tab 0 still sends a request, but
    // for its rows.
    const int bandsAsked = sent(702100);
    dialog->SetSelectTab(0);  // kept: no second request for the bands
    EXPECT_EQ(sent(702100), bandsAsked);
    EXPECT_EQ(lastMsg(), 702200);
    EXPECT_NE(dialog->getChildByTag(CDlgGameRank::kTagBandLabel0), nullptr);
    reply(10, rows);

    // Paid: the kept bands and countdowns are forgotten and the notice shows.
    push(700200, Bytes());
    // -1 means that no countdown is known. 0 would not do, as it is a possible value.
    EXPECT_EQ(room->GetRoomDataEx().m_RankSeconds[0], -1);
    EXPECT_TRUE(room->GetRoomDataEx().m_RankRewards[0].empty());
    bool tip = false;
    for (eng::Node* child : room->getChildren()) tip = tip || dynamic_cast<CRankTip*>(child) != nullptr;
    EXPECT_TRUE(tip);
}

TEST_F(ChallengeRoom, TheSkillButtonOpensTheUpgradeDialogWhichSendsTheUpgrade) {
    Room data;
    enter(data);
    // Level and gold both have to cover the first skill, which needs level 3 and 300 gold, or its
    // button would be disabled.
    Global::instance()->UserInfo->LevelID = 10;
    Global::instance()->UserInfo->Gold = 5000;
    tagSKILL_INFO skills[2] = {};
    skills[0].SkillID = 2;
    skills[0].NeedLevel = 3;
    skills[0].Price = 300;
    skills[1].SkillID = 4;
    skills[1].NeedLevel = 0;  // fully upgraded
    // enter() answered the skill list with no skills, so the room asks again and this reply fills
    // it.
    room->GR_GetSkillList();
    Bytes list;
    append(list, 2);
    append(list, skills[0]);
    append(list, skills[1]);
    reply(10, list);

    room->OnBtnSkill(nullptr);
    steps(2);
    // Found by its tag in the stack, and the cast fails if some other dialog carries it.
    CDlgUnlockSkill* dialog = nullptr;
    for (CTopLayer* layer : room->getStack())
        if (layer->getTag() == CRoomSceneEx::kTagSkillDlg) dialog = dynamic_cast<CDlgUnlockSkill*>(layer);
    ASSERT_NE(dialog, nullptr) << "the skill button opened no upgrade dialog";
    ASSERT_NE(dialog->GetTab(0), nullptr);
    EXPECT_EQ(dialog->GetTab(0)->GetSkillID(), 2);
    ASSERT_NE(dialog->GetTab(1), nullptr);
    EXPECT_EQ(dialog->GetTab(1)->GetSkillID(), 4);
    eng::MenuItem* up = dialog->MenuItem(CDlgUnlockSkill::kTagLevelUp0);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->isEnabled());
    // The second button belongs to skill 4, whose NeedLevel of 0 leaves nothing to buy.
    EXPECT_FALSE(dialog->MenuItem(CDlgUnlockSkill::kTagLevelUp0 + 1)->isEnabled());

    dialog->OnBtnLevelUp(up);
    ASSERT_EQ(lastMsg(), 500135);
    ASSERT_EQ(client.sent.back().bytes.size(), 24u);
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 0), kUser);
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 4), 2);
    // The tab stays pending from the press until the new list arrives, not just until the upgrade
    // itself is answered.
    EXPECT_EQ(dialog->GetPending(), dialog->GetTab(0));
    reply(10);
    // 5000 - 300, taken off by the room because the reply carries no balance.
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 4700);
    ASSERT_EQ(lastMsg(), 500130);  // the list again, told to the open dialog
    skills[0].NeedLevel = 0;
    Bytes after;
    append(after, 2);
    append(after, skills[0]);
    append(after, skills[1]);
    reply(10, after);
    EXPECT_EQ(dialog->GetPending(), nullptr);
    // The new list has NeedLevel 0 for skill 2, so the open dialog must redraw its button from it.
    EXPECT_FALSE(dialog->MenuItem(CDlgUnlockSkill::kTagLevelUp0)->isEnabled());
}

TEST_F(ChallengeRoom, TheTimeOutLeadsToTheHall) {
    Room data;
    enter(data);
    push(700300, Bytes());
    ASSERT_NE(mustDialog(), nullptr);
    // The push alone does not leave the room. The hall is asked for after the player confirms.
    EXPECT_EQ(factory.count("main"), 0);
    answer(true);
    EXPECT_EQ(factory.count("main"), 1);
}

TEST_F(ChallengeRoom, AFirstVisitShowsTheTutorialInsteadOfQuickStart) {
    // Undoes the bit set by SetUp. It must happen before enter(), since the room decides on the
    // tutorial while loading.
    Global::instance()->UserInfo->TriggerStatus = 0;
    Room data;
    data.player.UnlockLevel = 1;
    data.player.ClearLevel = 0;
    enter(data);
    // The bit is set when the tutorial is shown, before any touch, so closing it in whatever way
    // does not bring it back.
    EXPECT_TRUE(Global::instance()->UserInfo->TriggerStatus & 0x20);
    EXPECT_FALSE(visible(CRoomSceneEx::kTagQuickStart));
    GuideLayer* guide = nullptr;
    for (CTopLayer* layer : room->getStack())
        if (auto* g = dynamic_cast<GuideLayer*>(layer)) guide = g;
    ASSERT_NE(guide, nullptr);
    // The tutorial's button does two things: it closes the layer, which gives the quick start
    // back, and starts level 1.
    guide->onCircleClick(nullptr);
    steps(30);
    EXPECT_TRUE(visible(CRoomSceneEx::kTagQuickStart));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"1 restart"});
}

// A player who taps the tutorial's words instead of its button closes it without starting: the room
// must still offer its start.
TEST_F(ChallengeRoom, ATutorialClosedByATouchOffItsButtonGivesQuickStartBack) {
    Global::instance()->UserInfo->TriggerStatus = 0;
    Room data;
    data.player.UnlockLevel = 1;
    data.player.ClearLevel = 0;
    enter(data);
    GuideLayer* guide = nullptr;
    for (CTopLayer* layer : room->getStack())
        if (auto* g = dynamic_cast<GuideLayer*>(layer)) guide = g;
    ASSERT_NE(guide, nullptr);
    ASSERT_FALSE(visible(CRoomSceneEx::kTagQuickStart));
    // The tutorial's text, taken by its type because the test needs a point on the layer that is
    // not the button.
    eng::Node* words = nullptr;
    for (eng::Node* child : guide->getChildren())
        if (dynamic_cast<CRichColorLabel*>(child)) words = child;
    ASSERT_NE(words, nullptr);
    // The tests have no web service: the trigger's update is answered by the network dialog, closed first.
    while (room->getStack().back() != guide) {
        room->getStack().back()->CloseLayer();
        steps(30);
    }
    const eng::Size size = words->getContentSize();
    // A real touch through the director, not a call of the handler: the middle of the text in its
    // own coordinates, converted to the screen's.
    tap(words->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2)));
    steps(30);
    for (CTopLayer* layer : room->getStack()) EXPECT_EQ(dynamic_cast<GuideLayer*>(layer), nullptr);
    EXPECT_TRUE(visible(CRoomSceneEx::kTagQuickStart));
    // Closing this way must not start a level, unlike the button.
    EXPECT_TRUE(factory.tables.empty());
}

TEST_F(ChallengeRoom, GoldenRoomWithAChallengeInProgress) {
    Room data;
    data.player.Chances = 3;
    // Twenty minutes gone and one second run below, so the clock in the picture stands just under
    // 40 minutes.
    data.player.Days = 1200.0 / 86400;
    data.player.UnlockLevel = 2;
    data.player.ClearLevel = 2;
    data.player.Status = 0x10;
    data.player.LevelID = 2;
    enter(data);
    advance(1.0f);
    ddztest::expectGoldenFrame("modes_tz", "challenge_room");
}

}  // namespace

namespace {

TEST_F(ChallengeRoom, ARefusedLoginReplyIsToldAndLeadsBackToTheHall) {
    eng::Scene* s = CRoomSceneEx::scene();
    ASSERT_NE(s, nullptr);
    // enter() cannot be used, as it expects the whole chain of replies to succeed. The pointer is
    // set by hand because mustDialog() and answer() need it.
    room = dynamic_cast<CRoomSceneEx*>(s->getChildren().front());
    director->runWithScene(s);
    steps(2);
    Room data;
    Bytes cut = data.login();
    cut.pop_back();  // one byte short of its last count
    reply(10, cut);
    // The coach list would be the request after wealth, so the chain stopped at the login.
    EXPECT_EQ(sent(500105), 0);
    // The levels come before the damaged end of the body and could be read, yet none may be kept
    // from a refused login.
    EXPECT_TRUE(room->GetRoomDataEx().m_Levels.empty());
    ASSERT_NE(mustDialog(), nullptr);
    auto* text = dynamic_cast<eng::LabelTTF*>(mustDialog()->getContent());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), StringUtils::getStringByKey("Enter_TZGame_Failure"));
    answer(true);
    EXPECT_EQ(factory.count("main"), 1);
}

}  // namespace

namespace {

TEST_F(ChallengeRoom, GoldenRanking) {
    Room data;
    enter(data);
    room->OnBtnRank(nullptr);
    steps(2);
    Bytes bands;
    // The last ranks 1, 3, 10 and 50 give the labels for rank 1, ranks 2 to 3, 4 to 10 and 11 to
    // 50.
    const tagRANK_REWARD kept[] = {{1, 100, 10, 5}, {3, 50, 5, 2}, {10, 20, 2, 0}, {50, 5, 0, 0}};
    for (const tagRANK_REWARD& band : kept) append(bands, band);
    reply(10, bands);
    Bytes rows;
    append(rows, 5);
    // The player's own row comes first, out of rank order, and again at its place below, so the
    // count of 5 stands for four different players.
    append(rows, tagRANK_INFO{kUser, 2, 1880, 0, "tester"});
    append(rows, tagRANK_INFO{11, 1, 2400, 0, "ace"});
    append(rows, tagRANK_INFO{kUser, 2, 1880, 0, "tester"});
    append(rows, tagRANK_INFO{12, 3, 1500, 0, "third"});
    append(rows, tagRANK_INFO{13, 4, 990, 0, "fourth"});
    // Below one day, so the countdown takes its clock form instead of counting days.
    append(rows, 5 * 3600);
    reply(10, rows);
    advance(1.0f);
    ddztest::expectGoldenFrame("modes_tz", "challenge_rank");
}

}  // namespace

namespace {

// The skill upgrade dialog as the player sees it: five skills, the first two upgradable, one fully upgraded.
TEST_F(ChallengeRoom, GoldenSkillUpgrade) {
    Room data;
    enter(data);
    Global::instance()->UserInfo->LevelID = 10;
    Global::instance()->UserInfo->Gold = 5000;
    // As in the upgrade test, the list has to be asked for again, or the dialog would show the
    // empty one from enter().
    room->GR_GetSkillList();
    Bytes list;
    append(list, 5);
    for (int id = 1; id <= 5; ++id) {
        tagSKILL_INFO skill{};
        skill.SkillID = id;
        skill.Sort = id;
        // The fifth skill gets 0, the mark of a skill with no further upgrade. The others need
        // levels 2, 4, 6 and 8.
        skill.NeedLevel = id == 5 ? 0 : 2 * id;
        skill.Price = 300 * id;
        skill.UseCount = id;
        std::snprintf(skill.Name, sizeof skill.Name, "skill %d", id);
        append(list, skill);
    }
    reply(10, list);
    room->OnBtnSkill(nullptr);
    // Lets the dialog finish opening, so that the picture is taken at rest.
    advance(1.0f);
    ddztest::expectGoldenFrame("modes_tz", "skill_upgrade");
}

}  // namespace

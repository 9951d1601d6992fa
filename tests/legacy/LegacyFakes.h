// Recording fakes of the legacy core's tests: a TCP client that hands out sessions, and scenes and layers
// implementing the legacy scene interfaces that write down every call.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "game/legacy/core/CTriggerTalent.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/network/MCClient.h"

namespace legacytest {

using Log = std::vector<std::string>;

// Takes up to three ints, so the format string may hold only int conversions such as %d; arguments
// beyond those it names are ignored. For example, "hand over %d %d %d" with 0, 3 and 5 gives "hand
// over 0 3 5". Text past 127 characters is cut off by snprintf.
inline std::string format(const char* fmt, int a = 0, int b = 0, int c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    return text;
}

// A client that records what it is asked to send and answers the next session number (1, 2, 3 ...), or
// the sessions queued in `answers` first (-1: not connected).
class FakeClient : public mc::MCClient {
public:
    // One entry per sendRequest call, in sending order. The body is a copy, so it stays readable
    // after the sender's buffer is gone. The session is the value that was returned: 0 when no
    // reply was awaited.
    struct Sent {
        int id;
        std::vector<char> body;
        bool awaited;
        int session;
    };

    // Only a request that awaits a reply takes a session. A queued answer is used up first and
    // leaves the counter alone: with -1 queued, the first awaited request returns -1 and the next
    // returns 1. The request is recorded in either case, so a test also sees what was tried while
    // not connected.
    int sendRequest(int requestId, const void* data, int len, bool needResponse) override {
        int session = 0;
        if (needResponse) {
            if (!answers.empty()) {
                session = answers.front();
                answers.pop_front();
            } else {
                session = ++lastSession;
            }
        }
        const char* bytes = static_cast<const char*>(data);
        // Null data or a length of zero or less is recorded as an empty body; the check keeps the
        // range constructor from reading through a null pointer or backwards.
        sent.push_back({requestId,
                        bytes && len > 0 ? std::vector<char>(bytes, bytes + len) : std::vector<char>(),
                        needResponse, session});
        return session;
    }
    // Notes the number of tries asked for and reports 0 at once; no connection event follows from
    // here, so a test has to raise one itself.
    int reconnection(int maxTries) override {
        reconnections.push_back(maxTries);
        return 0;
    }
    int disconnect() override {
        ++disconnects;
        return 0;
    }
    // Frees nothing, so the object and its records can still be read after the code under test has
    // destroyed its client.
    int destroy() override { return 0; }
    int resume() override { return 0; }
    int pause() override { return 0; }

    // The request ids in sending order, so a test can compare a whole exchange with one list.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Sent& s : sent) out.push_back(s.id);
        return out;
    }

    std::vector<Sent> sent;
    // Taken from the front, one for each request that awaits a reply; requests without a reply
    // leave it untouched.
    std::deque<int> answers;
    std::vector<int> reconnections;
    int disconnects = 0;
    // The last number counted out, not the last one returned: queued answers do not change it.
    int lastSession = 0;
};

// The current-scene part every legacy scene has.
class FakeBase : public legacy::ICbScene {
public:
    // Formats by itself because the shared helper takes only ints. %g drops trailing zeros, so 0.5
    // and 10 are written as "waiting 0.5 10".
    void ShowWaiting(float delay, float timeout) override {
        char text[64];
        std::snprintf(text, sizeof text, "waiting %g %g", delay, timeout);
        log.push_back(text);
    }
    // Counted apart from the log, so hiding the waiting sign does not add lines between the calls
    // whose order a test compares.
    void HideWaiting() override { ++hides; }
    void onReconnFailure(int mode) override { log.push_back(format("reconnect failed %d", mode)); }
    void onRoomClose() override { log.push_back("room closed"); }
    void ShowInformation(const std::string& text) override { log.push_back("information " + text); }
    void NTF_AddHelpGold(const ZP_HELP_INFO& rule) override {
        log.push_back(format("relief rule %d %d %d", rule.Threshold, rule.Amount, rule.Most));
    }
    void onDialogToMain() override { log.push_back("to the hall"); }

    // Shared by the base's calls and the derived scene's, so the lines keep the order in which the
    // calls came through either interface.
    Log log;
    int hides = 0;
};

class FakeRoom : public FakeBase, public legacy::ICbRoomScene {
public:
    void NTF_GetRoomInfo(const std::vector<ZP_ROOM_INFO>& rooms) override {
        // An empty list is logged as "rooms 0 first 0", without touching rooms[0].
        log.push_back(
            format("rooms %d first %d", static_cast<int>(rooms.size()), rooms.empty() ? 0 : rooms[0].RoomID));
    }
    void NTF_GetRoomInfo_NO() override { log.push_back("rooms refused"); }
    void NTF_LoginGame_OK(const GameCB::LoginReply& r) override {
        // The coach part is read only when the reply says it has one; a log-in without a coach
        // ends in "coach 0".
        log.push_back(format("login %d coach %d", r.player.UserID, r.hasCoach ? r.coach.CoachID : 0));
    }
    void NTF_LoginGame_NO() override { log.push_back("login refused"); }
    void NTF_Get_CoachList_OK() override { log.push_back("coaches"); }
    void NTF_EnterRoom_OK(const GameCB::tagS_ENTER_ROOM& r) override {
        log.push_back(format("entered room %d", r.RoomID));
    }
    void NTF_EnterRoom_NO() override { log.push_back("enter room refused"); }
    void NTF_Logout_Game_OK() override { log.push_back("logged out"); }
    void NTF_Logout_Game_NO() override { log.push_back("logout refused"); }
    void NTF_GetTalent_OK(int count) override { log.push_back(format("talents %d", count)); }
    void NTF_GetTalent_NO() override { log.push_back("talents refused"); }
    void NTF_UpdateWealth() override { log.push_back("wealth"); }
    void NTF_ReWardTable() override { log.push_back("reward table"); }
};

class FakeTable : public FakeBase, public legacy::ICbTableScene {
public:
    void NTF_EnterGame_OK() override { log.push_back("waiting for the start"); }
    void NTF_EnterGame_NO(int result) override { log.push_back(format("enter game refused %d", result)); }
    void NTF_EnterGame_DXXW(const GameCB::RestoreReply& r, int tableNo) override {
        log.push_back(format("restore table %d turn %d", tableNo, r.table.TurnChair));
    }
    void NTF_EnterGame(const GameCB::StartPush& s, int tableNo) override {
        log.push_back(format("start table %d turn %d", tableNo, s.start.TurnChair));
    }
    void NTF_GameWin(const legacy::CbHandResult& r) override {
        log.push_back(format("hand over %d %d %d", r.cardCounts[0], r.cardCounts[1], r.cardCounts[2]));
    }
    void NTF_Player_OffLine(int chair, bool offline) override {
        // The flag prints as 1 or 0, so chair 2 going offline reads "offline 2 1".
        log.push_back(format("offline %d %d", chair, offline));
    }
    void NTF_AuctionBanker(const tagS_AUCTION_BANKER& b) override {
        log.push_back(format("bid next %d", b.NextChair));
    }
    void NTF_AuctionFinish(const tagS_AUCTION_FINISHED& f) override {
        log.push_back(format("bid end banker %d", f.Banker));
    }
    void NTF_RobBanker(const tagS_ROB_BANKER& r) override {
        log.push_back(format("rob next %d", r.NextChair));
    }
    void NTF_RobBankerFinish(const tagS_ROB_FINISHED& f) override {
        log.push_back(format("rob end banker %d", f.Banker));
    }
    void NTF_ThrowCards(const tagTHROW_CARDS& p, bool local) override {
        // Only the number of cards goes into the log; a test that needs the cards themselves reads
        // lastPlay.
        log.push_back(format("play %d cards local %d", p.Unite.count, local));
        // Kept as a copy, since the reference need not outlive the call; each play overwrites the
        // one before.
        lastPlay = p;
    }
    void NTF_PassCards(const tagPASS_CARDS& p) override {
        log.push_back(format("pass next %d", p.NextChair));
    }
    void NTF_TriggerTalent(const CTriggerTalent& t) override {
        log.push_back(
            format("talent %d chair %d effects %d", t.TalentID, t.Chair, static_cast<int>(t.Effects.size())));
    }
    // Gets the same record type as the award below but logs its Param, where the award logs Exp.
    void NTF_NotEnoughPlayer(const ZP_CALC_REWARD& n) override {
        log.push_back(format("too few %d", n.Param));
    }
    void NTF_CALC_REWARD(const ZP_CALC_REWARD& a) override { log.push_back(format("award exp %d", a.Exp)); }
    void NTF_Leave_Room() override { log.push_back("leave room"); }
    void NTF_Player_AutoPlay(int chair, bool on) override { log.push_back(format("auto %d %d", chair, on)); }
    void NTF_GetNextRankAwardSecond(int seconds) override { log.push_back(format("award in %d", seconds)); }
    void NTF_GetUserRank() override { log.push_back("rank score"); }
    void NTF_UpHPRP() override { log.push_back("stamina"); }
    void NTF_LoginGame_OK(const GameCB::LoginReply& r) override {
        log.push_back(format("login %d", r.player.UserID));
    }
    void NTF_Leave_Room_OK() override { log.push_back("left room"); }
    void NTF_Leave_Room_NO(int result) override { log.push_back(format("leave refused %d", result)); }
    void NTF_Logout_Game_OK() override { log.push_back("logged out"); }
    void NTF_ReWardTable() override { log.push_back("reward table"); }

    // The braces value-initialise it, so reading it before the first play does not meet
    // indeterminate values.
    tagTHROW_CARDS lastPlay{};
};

// Writes the same words as the table fake for the calls both take, so an expected line such as
// "award in 5" fits either scene.
class FakeRest : public FakeBase, public legacy::ICbRestScene {
public:
    void NTF_NotEnoughPlayer(const ZP_CALC_REWARD& n) override {
        log.push_back(format("too few %d", n.Param));
    }
    void NTF_CALC_REWARD(const ZP_CALC_REWARD& a) override { log.push_back(format("award exp %d", a.Exp)); }
    void NTF_Leave_Room() override { log.push_back("leave room"); }
    void NTF_Leave_Room_OK() override { log.push_back("left room"); }
    void NTF_GetNextRankAwardSecond(int seconds) override { log.push_back(format("award in %d", seconds)); }
    void NTF_UpdateHp() override { log.push_back("stamina"); }
};

// Not built on the common scene part, so it keeps a log of its own; its lines cannot be ordered
// against a scene's.
class FakeTop : public legacy::ICbTopLayer {
public:
    void NTF_Get_RankList(const std::vector<ZP_RANK_INFO>& rows) override {
        // Logs the number of rows only, so an empty ranking still leaves a line, "ranking 0".
        log.push_back(format("ranking %d", static_cast<int>(rows.size())));
    }
    Log log;
};

// Its "stamina" and "wealth" lines match those of the scenes; the separate log is what tells which
// receiver was called.
class FakeSupply : public legacy::ICbSupplyLayer {
public:
    void NTF_UpdateHp() override { log.push_back("stamina"); }
    void NTF_UpdateWealth() override { log.push_back("wealth"); }
    void NTF_BurDrugNO() override { log.push_back("potion refused"); }
    Log log;
};

class FakeResult : public legacy::ICbResultLayer {
public:
    void NTF_OnRoomClose() override { log.push_back("room closed"); }
    Log log;
};

class FakeHost : public legacy::ICbSceneHost {
public:
    // Only counts the request and changes no scene, so a test that needs a room scene afterwards
    // has to provide it.
    void ReplaceWithRoomScene() override { ++replaced; }
    int replaced = 0;
};

}  // namespace legacytest

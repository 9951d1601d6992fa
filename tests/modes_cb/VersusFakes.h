// Fake Versus room and table for the handler's tests: every call recorded as a line of text.
#pragma once

#include <string>

#include "game/modes/cb/core/CBScenes.h"
#include "tests/table/ProtocolKit.h"

namespace cbtest {

// Base: the table protocol's recording room or table; Versus: the mode's interface it answers too.
template <typename Base, typename Versus>
class VersusRecording : public Base, public Versus {
public:
    void RES_AddHelpGold(tagADD_HELP_GOLD* gold) override {
        // The log is a member of the template parameter Base, so it has to be reached through
        // this->; the two fakes below have a concrete base and name it plainly. The figures turn
        // into text at once, so the record need not outlive the call.
        this->log.push_back("relief " + std::to_string(gold->Times) + " " + std::to_string(gold->Gold));
    }
    void RES_GetRewardTable(int level, const std::vector<GameCB::tagREWARD_ITEM>& rows) override {
        this->log.push_back("rewards " + std::to_string(level) + " " + std::to_string(rows.size()));
    }
};

class FakeVersusRoom : public VersusRecording<tabletest::FakeRoom, GameCB::IVersusRoomScene> {
public:
    void RES_GetCoachList(const GameCB::CoachListReply& list) override {
        log.push_back("coaches " + std::to_string(list.coaches.size()));
    }
    void RES_GetRoomList(const std::vector<GameCB::tagROOM_INFO>& rooms, bool refresh) override {
        // Five rooms log "rooms 5", or "rooms again 5" when refresh is set.
        log.push_back(std::string(refresh ? "rooms again " : "rooms ") + std::to_string(rooms.size()));
    }
    void RES_EnterRoom(GameCB::tagS_ENTER_ROOM* r) override {
        log.push_back("entered room " + std::to_string(r->RoomID));
    }
    void OnRoomClose() override { log.push_back("room closed"); }
};

class FakeVersusTable : public VersusRecording<tabletest::FakeTable, GameCB::IVersusTableScene> {
public:
    void RES_EnterGame() override { log.push_back("entered game"); }
    void NTF_GameDXXW(GameCB::tagGAME_TABLE_INFO* t, GameCB::tagPLAYER_INFO* players,
                      tagCOACH_INFO* coaches) override {
        // Reads the third player and the first coach, so players must hold three entries and
        // coaches at least one. Turn chair 2, Chair 2 and CoachID 30 give "restore 2 2 30".
        log.push_back("restore " + std::to_string(t->TurnChair) + " " + std::to_string(players[2].Chair) +
                      " " + std::to_string(coaches[0].CoachID));
    }
    void OnShowHPLow() override { log.push_back("stamina low"); }
    void RES_BuyDrug(int hp) override { log.push_back("potion " + std::to_string(hp)); }
    void RES_LeaveGame() override { log.push_back("left room"); }
    void RES_GetGameRankList(GameCB::tagRANK_INFO* rows, int n) override {
        // Row 0 is read only when n is above zero, so an empty list logs just "ranks 0"; two rows
        // with Rank -1 in the first log "ranks 2 own -1".
        log.push_back("ranks " + std::to_string(n) + (n > 0 ? " own " + std::to_string(rows[0].Rank) : ""));
    }
    void RES_UpdateRoomInfo() override { log.push_back("room info"); }
    void NTF_GameStart(GameCB::tagGAME_START_INFO* s, GameCB::tagPLAYER_INFO* players,
                       tagCOACH_INFO* coaches) override {
        // Here the second player and the third coach are read, so coaches must hold three entries.
        log.push_back("start " + std::to_string(s->TurnChair) + " " + std::to_string(players[1].UserID) +
                      " " + std::to_string(coaches[2].CoachID));
    }
    void NTF_GameWin(GameCB::tagGAME_WIN_RESULT* r) override {
        log.push_back("win " + std::to_string(r->BankerChair));
    }
    void NTF_CalcReward(GameCB::tagCALC_REWARD* a) override {
        log.push_back("award " + std::to_string(a->Flags));
    }
    void NTF_NotEnoughPlayer(GameCB::tagCALC_REWARD* a) override {
        // Takes the same record type as the award but logs Param: with Flags 16 and Param 2 the
        // two calls give "award 16" and "too few 2".
        log.push_back("too few " + std::to_string(a->Param));
    }
    void OnRoomClose(int reason) override { log.push_back("room closed " + std::to_string(reason)); }
};

}  // namespace cbtest

// Fake Challenge room and table for the handler's tests: every call recorded as a line of text.
#pragma once

#include <string>

#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/core/ChallengeScenes.h"
#include "tests/table/ProtocolKit.h"

namespace tztest {

// Base: the table protocol's recording room or table; Challenge: the mode's interface it answers too.
template <typename Base, typename Challenge>
class ChallengeRecording : public Base, public Challenge {
public:
    // Only whether time is left is logged, not how much, so the line does not depend on the clock:
    // tab 1 with 5 records gives "rank 1 5 s", or "rank 1 5" when seconds is 0 or less.
    void RES_GetGameRank(int tab, int seconds, const GameTZ::tagRANK_INFO*, int n) override {
        // Base is a template parameter, so its log is found only through this->; the two classes
        // below derive from a concrete type and can name it directly.
        this->log.push_back("rank " + std::to_string(tab) + " " + std::to_string(n) +
                            (seconds > 0 ? " s" : ""));
    }
    void RES_GetGameRankNew(int tab, const GameTZ::tagRANK_INFO*, int n) override {
        this->log.push_back("rank new " + std::to_string(tab) + " " + std::to_string(n));
    }
    void RES_GetRankReward(int tab, int seconds, const GameTZ::tagRANK_REWARD*, int n) override {
        // Here the seconds are written out in full, between the tab and the number of bands.
        this->log.push_back("bands " + std::to_string(tab) + " " + std::to_string(seconds) + " " +
                            std::to_string(n));
    }
    void NTF_RankReward() override { this->log.push_back("paid"); }
    void NTF_TimeOut() override { this->log.push_back("time out"); }
    void NTF_HPHeal(GameTZ::tagHP_HEAL* heal) override {
        // Reads the record, so the handler must pass a real one; the same holds for the other
        // overrides that log a field.
        this->log.push_back("heal " + std::to_string(heal->HP));
    }
};

// The room side. Most calls just leave a line in the log, in the order they arrive, while
// GetRoomDataEx gives the handler real room data to work on.
class FakeChallengeRoom : public ChallengeRecording<tabletest::FakeRoom, GameTZ::IChallengeRoomScene> {
public:
    // A known price for a chance, so that a test can tell where the number in a "need diamonds 20"
    // line came from.
    FakeChallengeRoom() { data.m_RoomInfo.ChancePrice = 20; }
    GameTZ::CRoomDataEx& GetRoomDataEx() override { return data; }
    void RES_GetCoachList(const GameTZ::CoachListReply& list) override {
        log.push_back("coaches " + std::to_string(list.coaches.size()));
    }
    void RES_RefreshResetCount(GameTZ::tagREFRESH_RESETCOUNT* r, bool bought) override {
        // The suffix tells a purchase from a plain refresh: 3 chances give "chances 3 bought" or
        // "chances 3".
        log.push_back("chances " + std::to_string(r->Chances) + (bought ? " bought" : ""));
    }
    void ShowNeedDiamond(int price) override { log.push_back("need diamonds " + std::to_string(price)); }
    void GR_RefreshResetCount() override { log.push_back("refresh chances"); }
    void RES_GetSkillList(GameTZ::tagSKILL_INFO*, int n) override {
        log.push_back("skills " + std::to_string(n));
    }
    void RES_UnlockSkill() override { log.push_back("skill upgraded"); }
    void RES_UnlockLevel() override { log.push_back("level unlocked"); }

    // Handed out by reference, so what the handler writes here can be read by the test directly.
    GameTZ::CRoomDataEx data;
};

// The table side, which keeps no mode data of its own: what a test can check is the log line and
// the few values picked from each record.
class FakeChallengeTable : public ChallengeRecording<tabletest::FakeTable, GameTZ::IChallengeTableScene> {
public:
    void NTF_GameStart(GameTZ::tagGAME_START_INFO* start, GameTZ::tagPLAYER_INFO*) override {
        log.push_back("start " + std::to_string(start->FirstChair));
    }
    void NTF_GameDXXW(GameTZ::tagGAME_TABLE_INFO*, GameTZ::tagPLAYER_INFO* players) override {
        // Only the first player is read, so the array must hold at least one.
        log.push_back("restore " + std::to_string(players[0].Chair));
    }
    void NTF_GameStartFailed(int result) override { log.push_back("start failed " + std::to_string(result)); }
    bool GR_GetDrug() override {
        log.push_back("potions");
        // The request is reported as sent, so the handler carries on as after a success.
        return true;
    }
    void RES_GetDrug(GameTZ::tagDRUG_INFO_TZ*, int n) override {
        log.push_back("offers " + std::to_string(n));
    }
    void RES_BuyDrug(GameTZ::tagBUY_DRUG* b) override { log.push_back("bought " + std::to_string(b->HP)); }
    void RES_GetClearReward(tagWEALTH*) override { log.push_back("clear reward"); }
    void RES_StartAuction(int chair) override { log.push_back("first bidder " + std::to_string(chair)); }
    void RES_UseSkill(const GameTZ::SkillReply& r) override {
        log.push_back("skill " + std::to_string(r.head.SkillID));
    }
    void RES_GetBoxReward(bool ok) override { log.push_back(ok ? "box opened" : "box refused"); }
    void NTF_GameWin(GameTZ::tagGAME_WIN_RESULT* result, GameTZ::tagPLAYER_INFO*, GameTZ::tagREWARD_BOX* box,
                     GameTZ::tagCLEAR_REWARD* clear) override {
        // The box and the clear reward are read only when their flags are set, so either pointer
        // may be null without its flag. A box of 50 gold and a first clear reward of 300 give "win
        // box 50 clear 300".
        log.push_back(std::string("win") + (result->BoxFlag ? " box " + std::to_string(box->Gold) : "") +
                      (result->ClearFlag ? " clear " + std::to_string(clear->First.Gold) : ""));
    }
};

}  // namespace tztest

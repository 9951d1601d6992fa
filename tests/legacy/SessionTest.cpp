// Tests of the legacy session record on a fixed local clock: the room's window and countdown, the current
// room's figures, the reward groups and the coaches.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/Clock.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"
#include "tests/modes_cb/VersusBodies.h"

namespace {

using namespace legacy;

class LegacySession : public ::testing::Test {
protected:
    void SetUp() override { session->Reset(); }
    void TearDown() override {
        eng::WallClock::clearFixedLocal();
        session->Reset();
    }
    static void at(int hour, int minute, int second = 0) {
        eng::LocalTime t;
        t.year = 2026;
        t.hour = hour;
        t.minute = minute;
        t.second = second;
        eng::WallClock::setFixedLocal(t);
    }
    static ZP_ROOM_INFO room(int id, int level, int start = -1, int end = -1) {
        ZP_ROOM_INFO r{};
        r.RoomID = id;
        r.Level = level;
        r.Deposit = 1000 * level;
        r.HPBonus = 50;
        r.InitRP = 30 + level;
        r.WindowStart = start;
        r.WindowEnd = end;
        return r;
    }

    CbGameManage* session = CbGameManage::instance();
};

TEST_F(LegacySession, TheWindowTestOnTheLocalClock) {
    struct Case {
        int hour, minute, start, end;
        bool active;
    };
    const Case cases[] = {
        {3, 0, -1, -1, true},        {23, 30, 2200, 2500, true},  // before midnight
        {0, 40, 2200, 2500, true},                                // after it, up to 01:00
        {1, 10, 2200, 2500, false},                               // past the part after midnight
        {21, 59, 2200, 2500, false},                              // not yet
        {9, 0, 900, 2130, true},                                  // both ends count
        {21, 30, 900, 2130, true},   {21, 31, 900, 2130, false}, {8, 59, 900, 2130, false},
        {0, 0, 2200, 2400, false},  // a window ending at midnight does not run past it
    };
    for (const Case& c : cases) {
        at(c.hour, c.minute);
        EXPECT_EQ(CbGameManage::isActive(c.start, c.end), c.active)
            << c.hour << ":" << c.minute << " in " << c.start << ".." << c.end;
    }
}

TEST_F(LegacySession, SecondsToTheWindowsEndAreNotWrapped) {
    at(21, 0, 30);
    EXPECT_EQ(CbGameManage::getDiffEndTime(900, 2130), 1770);
    EXPECT_EQ(CbGameManage::getDiffEndTime(-1, -1), -1);
    // The end has passed today: negative.
    EXPECT_EQ(CbGameManage::getDiffEndTime(900, 2000), -3630);
    // An end past midnight: more than the rest of the day.
    EXPECT_EQ(CbGameManage::getDiffEndTime(2200, 2500), 4 * 3600 - 30);
    at(0, 40);
    EXPECT_EQ(CbGameManage::getDiffEndTime(2200, 2500), 25 * 3600 - 40 * 60);
}

TEST_F(LegacySession, TheCurrentRoomsFiguresAndTexts) {
    // No room: a zeroed record and empty texts.
    EXPECT_EQ(session->getRoomInfo().RoomID, 0);
    EXPECT_EQ(session->getRoomName(), "");
    session->m_RoomList = {room(10, 1), room(11, 3, 2230, 2515), room(12, 7)};
    // An id no room has: the first room.
    session->setRoomID(99);
    EXPECT_EQ(session->getRoomInfo().RoomID, 10);
    EXPECT_EQ(session->getRoomTime(), "");
    EXPECT_EQ(session->getRoomName(), "初级场");
    session->setRoomID(11);
    EXPECT_EQ(session->getInitHp(), 3050);
    EXPECT_EQ(session->getInitRp(), 33);
    EXPECT_EQ(session->getRoomName(), "高级场");
    EXPECT_EQ(session->getRoomTime(), "22:30--01:15");
    session->setRoomID(12);
    EXPECT_EQ(session->getRoomName(), "");
    // The second form formats whatever it is given.
    EXPECT_EQ(CbGameManage::getRoomTime2(room(1, 1, 900, 2130)), "09:00--21:30");
    EXPECT_EQ(CbGameManage::getFormatSeconds(1770), "29:30");
    EXPECT_EQ(CbGameManage::getFormatSeconds(5), "00:05");
}

TEST_F(LegacySession, TheRewardGroupsByKind) {
    EXPECT_EQ(session->getMinBoutAward(), CbGameManage::kDefaultMinBout);
    MY_ReWardTable bout;
    bout.kind = kRewardBout;
    ZP_REWARD_ITEM noExp{};
    noExp.Param = 3;
    ZP_REWARD_ITEM withExp{};
    withExp.Param = 8;
    withExp.Exp = 20;
    bout.rows = {noExp};
    session->m_RewardTables = {bout};
    // Rows without experience give no threshold.
    EXPECT_EQ(session->getMinBoutAward(), 5);
    bout.rows = {noExp, withExp};
    MY_ReWardTable rank;
    rank.kind = kRewardRank;
    rank.rows = {withExp, withExp};
    session->m_RewardTables = {rank, bout};
    EXPECT_EQ(session->getMinBoutAward(), 8);
    EXPECT_EQ(session->getRank().rows.size(), 2u);
    EXPECT_EQ(session->getReachBout().kind, kRewardBout);
    EXPECT_EQ(session->getComBowin().kind, 0);
    EXPECT_TRUE(session->getBuyDrug().rows.empty());
}

TEST_F(LegacySession, TheCoaches) {
    tagCOACH_INFO a{}, b{};
    a.CoachID = 5;
    b.CoachID = 6;
    session->m_CoachList = {a, b};
    ASSERT_NE(session->getCoachInfoByCoachID(6), nullptr);
    EXPECT_EQ(session->getCoachInfoByCoachID(6), &session->m_CoachList[1]);
    EXPECT_EQ(session->getCoachInfoByCoachID(7), nullptr);
    tagCOACH_INFO out[3];
    std::memset(out, 0x5a, sizeof out);
    EXPECT_EQ(session->GetAllCoachInfos(out, 3), 2);
    EXPECT_EQ(out[1].CoachID, 6);
    EXPECT_EQ(out[2].CoachID, 0);
    EXPECT_EQ(session->GetAllCoachInfos(out, 1), 1);
    // The scene status and the current coach start again together.
    session->setSceneStatus(CbGameManage::kSceneTable);
    session->m_pCurCoach = &session->m_CoachList[0];
    session->m_CurCoach.CoachID = 5;
    session->InitSceneStatus();
    EXPECT_EQ(session->getSceneStatus(), 0);
    EXPECT_EQ(session->m_pCurCoach, nullptr);
    EXPECT_EQ(session->m_CurCoach.CoachID, 0);
}

TEST_F(LegacySession, ACoachRecordBecomesTheLobbysCoachWithItsTalentsFromTheCatalogue) {
    CTalentInfo* known = CTalentInfo::create();
    known->ID = 31;
    std::strcpy(known->TalentName, "Lucky");
    eng::Array* catalogue = Coach::instance()->getTalentCatalogue();
    catalogue->addObject(known);
    tagCOACH_INFO record{};
    record.CoachID = 9;
    std::strcpy(record.CoachName, "Coach");
    record.Quality = 3;
    record.Talents[0] = {31, 2, 4};
    record.Talents[1] = {77, 1, 1};  // not in the catalogue: left out
    record.Talents[2] = {0, 0, 0};   // the list ends here
    record.Talents[3] = {31, 1, 1};
    CCoachInfo* coach = CbGameManage::ConvertCoachInfo(&record);
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(coach->CoachID, 9);
    EXPECT_STREQ(coach->CoachName, "Coach");
    EXPECT_EQ(coach->Quality, 3);
    ASSERT_EQ(coach->TalentList->count(), 1u);
    CTalentInfo* talent = coach->GetTalentInfoByIndex(0);
    EXPECT_STREQ(talent->TalentName, "Lucky");
    EXPECT_EQ(talent->TalentSort, 2);
    EXPECT_EQ(talent->Star, 4);
    catalogue->removeAllObjects();
    eng::AutoreleasePool::current().drain();
}

}  // namespace

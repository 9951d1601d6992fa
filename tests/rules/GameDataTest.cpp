// Per-table game state: creation through the autorelease pool, reset rules and throw checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/rules/CGameData.h"
#include "tests/rules/CardNotation.h"

using rules_test::Cards;
using rules_test::Classified;

namespace {

// Builds a CGameData for a known player and coach and checks its lifetime, its reset rules and its
// answers about throwing or passing. Per-seat arrays hold the local player at index 1, and m_Turn
// uses the same numbering, so 1 is the local turn. The fixture takes its own reference to the
// pooled object before draining the pool and gives it back after each test. The throw checks then
// set the turn, the hand or the current play directly and read the answers.
tagCOACH_INFO Coach(int id, const char* name) {
    tagCOACH_INFO coach;
    // Zeroing comes first because two separately built records are later compared byte by byte,
    // including padding and the bytes after the name.
    std::memset(&coach, 0, sizeof(coach));
    coach.UserID = 1001;
    coach.CoachID = id;
    // The bound leaves the last byte at the zero written above, so the name stays terminated at
    // any length.
    std::strncpy(coach.CoachName, name, sizeof(coach.CoachName) - 1);
    coach.Talents[0] = {12, 3, 2};
    coach.QualityRpDouble = 7;
    return coach;
}

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        tagCOACH_INFO coach = Coach(42, "coach");
        char name[] = "player";
        data = CGameData::create(1001, 7, name, &coach);
        ASSERT_NE(data, nullptr);
        // Must come before the drain: the pool holds the only reference, and draining it first
        // would free the object. Afterwards the fixture is the sole owner.
        data->retain();
        eng::AutoreleasePool::current().drain();
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp fails, and data is then still null.
        if (data != nullptr) data->release();
    }
    CGameData* data = nullptr;
};

TEST(GameDataCreate, AutoreleasedAndFreedByTheDrain) {
    const std::size_t before = eng::AutoreleasePool::current().size();
    tagCOACH_INFO coach = Coach(5, "c");
    char name[] = "me";
    CGameData* created = CGameData::create(1, 2, name, &coach);
    ASSERT_NE(created, nullptr);
    // The single reference belongs to the pool, so a caller that wants to keep the object past the
    // next drain has to retain it.
    EXPECT_EQ(created->getReferenceCount(), 1u);
    EXPECT_TRUE(eng::AutoreleasePool::current().contains(created));
    EXPECT_EQ(eng::AutoreleasePool::current().size(), before + 1);
    eng::AutoreleasePool::current().drain();  // the leak checker sees it freed
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 0u);
}

TEST_F(GameDataTest, InitStoresTheLocalSeatAndConstructionResetsAll) {
    EXPECT_EQ(data->m_UserID[1], 1001);
    EXPECT_EQ(data->m_AvatarID[1], 7);
    EXPECT_STREQ(data->m_Name[1], "player");
    const tagCOACH_INFO coach = Coach(42, "coach");
    EXPECT_EQ(std::memcmp(&data->m_Coach[1], &coach, sizeof(coach)), 0) << "the whole record is copied";
    // The other seats stay empty. In the fields below, -1 stands for no seat or no card, because 0
    // is a valid seat and a valid card id; score and multiplier start at 1.
    EXPECT_EQ(data->m_UserID[0], 0);
    EXPECT_EQ(data->m_MyChair, -1);
    EXPECT_EQ(data->m_BaseScore, 1);
    EXPECT_EQ(data->m_Multiplier, 1);
    EXPECT_EQ(data->m_Turn, -1);
    EXPECT_EQ(data->m_Banker, -1);
    EXPECT_EQ(data->m_LastPlayer, -1);
    EXPECT_EQ(data->m_BottomCards[2], -1);
    EXPECT_EQ(data->m_Hands[1][19], -1);
    EXPECT_EQ(data->m_LuckCards[0], -1);
    EXPECT_EQ(data->m_CurrentPlay.type, 0);
}

TEST_F(GameDataTest, InitCutsLongNamesAndAcceptsMissingOnes) {
    std::string longName(50, 'n');
    ASSERT_TRUE(data->init(1, 2, &longName[0], nullptr));
    // 31 characters of the 50 are kept.
    EXPECT_EQ(std::string(data->m_Name[1]), std::string(31, 'n'));
    EXPECT_EQ(data->m_Coach[1].CoachID, 0) << "no coach: an all-zero record";
    // A null name must clear the one stored by the call before, not leave it in place.
    ASSERT_TRUE(data->init(1, 2, nullptr, nullptr));
    EXPECT_STREQ(data->m_Name[1], "");
}

TEST_F(GameDataTest, ResetKeepsTheLocalSeatUnlessAll) {
    // Fills both the part that survives Reset(false) and the part that must not, so each check
    // below starts from a value other than the reset one.
    data->initPlayerInfo(80, 100, 30, 100, 1500, 3);
    data->m_UserID[0] = 9;
    data->m_Voice[1] = 1;
    data->m_Computer[1] = 1;
    data->m_MyChair = 2;
    data->m_Hands[1][0] = 5;
    data->m_Hands[2][3] = 6;
    data->m_Bid = 3;
    data->m_Multiplier = 4;
    data->m_CurrentPlay = Classified("5 5");

    // Name, coach, voice and computer flags of seat 1 survive, as do the player's own figures. The
    // hand of that same seat does not, nor does the chair number, which has to be set again for
    // the next game.
    data->Reset(false);
    EXPECT_STREQ(data->m_Name[1], "player");
    EXPECT_EQ(data->m_Coach[1].CoachID, 42);
    EXPECT_EQ(data->m_Voice[1], 1);
    EXPECT_EQ(data->m_Computer[1], 1);
    EXPECT_EQ(data->m_HP, 80);
    EXPECT_EQ(data->m_ComboWins, 3);
    EXPECT_EQ(data->m_UserID[0], 0);
    EXPECT_EQ(data->m_MyChair, -1);
    EXPECT_EQ(data->m_Hands[1][0], -1);
    EXPECT_EQ(data->m_Hands[2][3], -1);
    EXPECT_EQ(data->m_Bid, 0);
    EXPECT_EQ(data->m_Multiplier, 1);
    EXPECT_EQ(data->m_CurrentPlay.type, 0);

    data->Reset(true);
    EXPECT_STREQ(data->m_Name[1], "");
    EXPECT_EQ(data->m_Coach[1].CoachID, 0);
    EXPECT_EQ(data->m_UserID[1], 0);
    EXPECT_EQ(data->m_HP, 0);
    EXPECT_EQ(data->m_RankScore, 0);
}

TEST_F(GameDataTest, ValidateThrowOnlyOnTheLocalTurn) {
    std::vector<int> pair = Cards("8 8");
    for (int turn : {0, 2, -1}) {
        data->m_Turn = turn;
        tagUNITE_TYPE out;
        // A marker that no play type uses, so a write to out would be noticed.
        out.type = 77;
        EXPECT_EQ(data->ValidateThrow(pair.data(), 2, &out), 0) << turn;
        EXPECT_EQ(out.type, 77) << "out is left untouched off turn";
    }
}

TEST_F(GameDataTest, ValidateThrowAgainstTheCurrentPlay) {
    data->m_Turn = 1;
    struct {
        const char* current;
        const char* cards;
        int may;
        int type;
    } cases[] = {{"7 7", "8 8", 1, Couple},    {"7 7", "9", 0, Single},          {"7 7", "3 3 3 3", 1, Bomb},
                 {"7 7", "6 6", 0, Couple},    {"", "3 4 5 6 7", 1, ABT_Single}, {"", "3 4", 0, 0},
                 {"SJ BJ", "2 2 2 2", 0, Bomb}};
    for (const auto& c : cases) {
        data->m_CurrentPlay = *c.current ? Classified(c.current) : tagUNITE_TYPE{};
        std::vector<int> ids = Cards(c.cards);
        tagUNITE_TYPE out;
        EXPECT_EQ(data->ValidateThrow(ids.data(), static_cast<int>(ids.size()), &out), c.may) << c.cards;
        // On the local turn the type is written even when the throw is refused: a single nine
        // against a pair gives 0 but is still reported as Single. Cards that form no play give
        // type 0.
        EXPECT_EQ(out.type, c.type) << c.cards;
        // The caller may pass null for out when only the answer matters.
        EXPECT_EQ(data->ValidateThrow(ids.data(), static_cast<int>(ids.size()), nullptr), c.may) << c.cards;
    }
}

// m_Turn is still -1 here, so unlike ValidateThrow these two answers do not depend on whose turn
// it is.
TEST_F(GameDataTest, MustThrowAndMustPass) {
    data->m_Hands[1][0] = 5;
    EXPECT_EQ(data->ValidateMustThrow(), 1) << "one card and a lead";
    data->m_CurrentPlay = Classified("9");
    EXPECT_EQ(data->ValidateMustThrow(), 0);
    // Id 5 is a seven and could not beat the nine, yet passing is not forced: with one card
    // against a single, strength is not considered.
    EXPECT_EQ(data->ValidateMustPass(), 0) << "one card against a single";
    data->m_CurrentPlay = Classified("9 9");
    EXPECT_EQ(data->ValidateMustPass(), 1) << "one card against a pair";
    data->m_CurrentPlay = Classified("SJ BJ");
    // Fills all twenty slots with ids 0 to 19, which hold pairs from the twos to the eights. The
    // pair of twos beats 9 9, so the last checks force neither a pass nor a throw.
    for (int i = 0; i < 20; ++i) data->m_Hands[1][i] = i;
    EXPECT_EQ(data->ValidateMustPass(), 1) << "nothing beats the rocket";
    data->m_CurrentPlay = Classified("9 9");
    EXPECT_EQ(data->ValidateMustPass(), 0);
    EXPECT_EQ(data->ValidateMustThrow(), 0);
}

}  // namespace

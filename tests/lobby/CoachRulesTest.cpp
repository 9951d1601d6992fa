// The merge and strengthening rules of the coach screen: slot order, the buttons, the checks on
// pressing, the luck preview and a result on the coach list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/lobby/coach/CoachRules.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"

namespace {

// A coach record held by the test alone.
struct Held {
    // Takes over the caller's reference without retaining, and the destructor gives it back. A
    // copied Held would release the same coach twice, so keep one Held for each coach.
    explicit Held(CCoachInfo* coach) : coach(coach) {}
    ~Held() { coach->release(); }
    CCoachInfo* operator->() const { return coach; }
    CCoachInfo& operator*() const { return *coach; }
    CCoachInfo* coach;
};

// The caller owns the single reference of the new coach and must pass it to a Held or release it.
// With the defaults a coach is neither rare (Rare 1) nor starred, so by itself it raises no
// question as a material.
CCoachInfo* makeCoach(int id, int quality, int rare = 1, int stars = 0) {
    auto* coach = new CCoachInfo();
    coach->CoachID = id;
    coach->Quality = quality;
    coach->Rare = rare;
    coach->TotalLearnStar = stars;
    return coach;
}

// A coach record's talent list is autoreleased: drained after each test, as a frame would.
class Drained : public ::testing::Test {
protected:
    // Runs after the test body, when the Held locals of the body have already released their
    // coaches.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};
using CoachSlots = Drained;
using CoachMerge = Drained;
using CoachStreng = Drained;

// The expected slot is the lowest one not taken, whatever the number of coaches already chosen,
// and -1 once all are taken. The count matters too: with the main and first material slots taken,
// merging goes on to the second material, while strengthening is full.
TEST_F(CoachSlots, FillInOrderAndAnEmptiedSlotComesFirst) {
    using namespace coach;
    struct Row {
        std::vector<int> taken;
        int count, next;
    } const rows[] = {
        {{}, kMergeSlots, kSlotMain},
        {{kSlotMain}, kMergeSlots, kSlotMaterial1},
        {{kSlotMain, kSlotMaterial1}, kMergeSlots, kSlotMaterial2},
        {{kSlotMain, kSlotMaterial1, kSlotMaterial2}, kMergeSlots, -1},
        // The main coach touched out of its slot: the next coach chosen is the main one again.
        {{kSlotMaterial1, kSlotMaterial2}, kMergeSlots, kSlotMain},
        {{kSlotMaterial1}, kMergeSlots, kSlotMain},
        {{kSlotMain, kSlotMaterial2}, kMergeSlots, kSlotMaterial1},
        {{}, kStrengSlots, kSlotMain},
        {{kSlotMain}, kStrengSlots, kSlotMaterial1},
        {{kSlotMain, kSlotMaterial1}, kStrengSlots, -1},
        {{kSlotMaterial1}, kStrengSlots, kSlotMain},
    };
    for (const Row& row : rows) {
        // Rows with equally many slots taken print the same trace, so tell them apart by the
        // expected slot in the failure.
        SCOPED_TRACE(::testing::Message() << row.taken.size() << " taken of " << row.count);
        EXPECT_EQ(firstFreeSlot(row.taken, row.count), row.next);
    }
}

// Every place must be filled and all three qualities must match. The odd coach stands once in each
// place, so comparing only the two materials, or only one of them with the main coach, would fail
// a row.
TEST_F(CoachMerge, ButtonAndCostOnlyWithThreeCoachesOfOneQuality) {
    Held main(makeCoach(1, 2)), same(makeCoach(2, 2)), same2(makeCoach(3, 2)), other(makeCoach(4, 3));
    main->JoinMedal = 40;
    struct Row {
        const CCoachInfo *main, *first, *second;
        bool enabled;
    } const rows[] = {
        {main.coach, same.coach, same2.coach, true},   {main.coach, same.coach, nullptr, false},
        {main.coach, nullptr, nullptr, false},         {nullptr, same.coach, same2.coach, false},
        {main.coach, same.coach, other.coach, false},  {main.coach, other.coach, same.coach, false},
        {other.coach, same.coach, same2.coach, false},
    };
    for (const Row& row : rows) {
        // The loop variable is a reference into the array, so the pointer difference is the row's
        // index. Looping by value would make it meaningless.
        SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
        EXPECT_EQ(coach::mergeEnabled(row.main, row.first, row.second), row.enabled);
        // The cost follows the same condition as the button: the main coach's JoinMedal of 40 when
        // merging is possible, otherwise an empty text.
        EXPECT_EQ(coach::mergeCost(row.main, row.first, row.second), row.enabled ? "花费：40" : "");
    }
}

// The first check that applies decides the step: medals, then rarity, then stars. The first row
// meets all three conditions (39 medals of 40, a rare material, 9 stars over 3) and still reports
// only the medals. Exactly 40 medals are enough, and either material alone can cause a question.
TEST_F(CoachMerge, ChecksOnPressingInOrder) {
    using coach::MergeStep;
    struct Row {
        int medal, firstRare, secondRare, firstStars, secondStars;
        MergeStep step;
    } const rows[] = {
        // Main: JoinMedal 40, TotalLearnStar 3.
        {39, 2, 1, 9, 0, MergeStep::kShortOfMedals},  // medals come before everything
        {40, 2, 1, 9, 0, MergeStep::kConfirmRare},    // rarity asked even with more stars
        {40, 1, 2, 0, 0, MergeStep::kConfirmRare},
        {40, 1, 1, 3, 3, MergeStep::kMergeNow},  // equal stars merge at once
        {40, 1, 1, 0, 2, MergeStep::kMergeNow},
        {40, 1, 1, 4, 0, MergeStep::kConfirmStars},
        {99, 1, 1, 0, 4, MergeStep::kConfirmStars},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
        // The arguments after the id are quality, rarity and stars. All three coaches have quality
        // 2 here, so the rows differ only in what checkMerge looks at.
        Held main(makeCoach(1, 2, 1, 3)), first(makeCoach(2, 2, row.firstRare, row.firstStars)),
            second(makeCoach(3, 2, row.secondRare, row.secondStars));
        main->JoinMedal = 40;
        EXPECT_EQ(coach::checkMerge(*main, *first, *second, row.medal), row.step);
    }
    EXPECT_STREQ(coach::questionOf(MergeStep::kConfirmRare), "材料教练含有稀有教练，确定合成？");
    EXPECT_STREQ(coach::questionOf(MergeStep::kConfirmStars), "材料教练星级高于主教练，确定合成？");
}

// Merging coach 1 with materials 2 and 3 turns the ids 7, 1, 2, 3, 8 into 7, 8, 1: the coaches
// that stay keep their order and the result goes to the end, not into the main coach's old place.
TEST_F(CoachMerge, ResultReplacesTheMainCoachAndTheMaterialsLeaveByCoachId) {
    std::vector<CCoachInfo*> list = {makeCoach(7, 3), makeCoach(1, 2), makeCoach(2, 2), makeCoach(3, 2),
                                     makeCoach(8, 2)};
    auto* bystander = list[0];
    // A second reference makes the count below meaningful: 2 means that the list and the test each
    // still hold the coach.
    bystander->retain();
    // The answer is a new record of the main coach, not the list's own.
    Held result(makeCoach(1, 3));
    ASSERT_TRUE(coach::applyResult(list, 1, result.coach, {2, 3}));
    std::vector<int> ids;
    for (CCoachInfo* coach : list) ids.push_back(coach->CoachID);
    EXPECT_EQ(ids, (std::vector<int>{7, 8, 1}));
    EXPECT_EQ(list.back(), result.coach);
    // One reference belongs to the Held and one to the list. Without the list's own reference, the
    // release loop below and the Held would together release the result once too often.
    EXPECT_EQ(result->getReferenceCount(), 2u) << "the list holds the result";
    EXPECT_EQ(bystander->getReferenceCount(), 2u) << "a coach that stays keeps its reference";
    bystander->release();
    // Gives back only the list's references. The result outlives this loop, because its Held
    // releases it at the end of the test.
    for (CCoachInfo* coach : list) coach->release();
}

// Zero, a negative id and a null record are all refused with false. The same list goes through all
// three attempts, so its size of 3 at the end shows that none of them removed the main coach or a
// material.
TEST_F(CoachMerge, AnAnswerWithoutACoachIdChangesNothing) {
    std::vector<CCoachInfo*> list = {makeCoach(1, 2), makeCoach(2, 2), makeCoach(3, 2)};
    for (int id : {0, -4}) {
        Held empty(makeCoach(id, 3));
        EXPECT_FALSE(coach::applyResult(list, 1, empty.coach, {2, 3}));
        // Still only the Held's reference: a refused record must not be retained.
        EXPECT_EQ(empty->getReferenceCount(), 1u);
    }
    EXPECT_FALSE(coach::applyResult(list, 1, nullptr, {2, 3}));
    EXPECT_EQ(list.size(), 3u);
    for (CCoachInfo* coach : list) coach->release();
}

// The status starts at 8 and must end at 10, so the bit 2 is added and the bit already set
// survives. A plain assignment of 2 would fail here.
TEST_F(CoachMerge, AFailureMarksTheMergeProposedLocally) {
    Global::instance()->UserInfo->TriggerStatus = 8;
    coach::markMergeProposed();
    EXPECT_EQ(Global::instance()->UserInfo->TriggerStatus, 8 | 2);
}

// The order is use, medals, earlier strengthening, rarity, stars. Both nonzero GameFlag values
// count as in use, even when nothing else stands in the way. Limits are inclusive: 100 medals pay
// a cost of 100, and 5 stars against the main coach's 5 raise no question while 6 do.
TEST_F(CoachStreng, ChecksOnPressingInOrder) {
    using coach::StrengStep;
    struct Row {
        int gameFlag, medal, powerCount, rare, stars;
        StrengStep step;
    } const rows[] = {
        // Main: PowerMedal 100, TotalLearnStar 5.
        {1, 0, 1, 2, 9, StrengStep::kMaterialInUse},  // in use is refused before the medals
        {2, 100, 0, 1, 0, StrengStep::kMaterialInUse},       {0, 99, 1, 2, 9, StrengStep::kShortOfMedals},
        {0, 100, 1, 2, 9, StrengStep::kConfirmStrengthened},  // strengthened asks before rare
        {0, 100, 0, 2, 9, StrengStep::kConfirmRare},         {0, 100, 0, 1, 6, StrengStep::kConfirmStars},
        {0, 100, 0, 1, 5, StrengStep::kStrengthenNow},       {0, 500, 0, 1, 0, StrengStep::kStrengthenNow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
        Held main(makeCoach(1, 5, 1, 5)), material(makeCoach(2, 5, row.rare, row.stars));
        main->PowerMedal = 100;
        // Use and earlier strengthening are set on the material alone, since those checks concern
        // the coach that is given up.
        material->GameFlag = row.gameFlag;
        material->PowerCount = row.powerCount;
        EXPECT_EQ(coach::checkStreng(*main, *material, row.medal), row.step);
    }
    EXPECT_STREQ(coach::questionOf(StrengStep::kConfirmStrengthened), "材料教练含有强化教练，确定强化？");
    EXPECT_STREQ(coach::questionOf(StrengStep::kConfirmRare), "材料教练含有稀有教练，确定强化？");
    EXPECT_STREQ(coach::questionOf(StrengStep::kConfirmStars), "材料教练星级高于主教练，确定强化？");
}

// The limit is 5, passed as the last argument. A PowerCount of 4 still allows strengthening, while
// 5 and 6 both count as full. The arrows depend on the limit alone; the button also needs a
// material.
TEST_F(CoachStreng, PreviewBelowAndAtTheLimit) {
    Held main(makeCoach(1, 5));
    main->BaseRpRecover = 20;
    main->QualityRpRecover = 4;
    main->BaseRpDouble = 10;
    main->QualityRpDouble = 5;
    main->PowerMedal = 100;
    struct Row {
        int powerCount, powerRecover, powerDouble;
        bool material;
        std::string recoveryBonus, doublingBonus;
        bool arrows, enabled;
    } const rows[] = {
        {0, 2, 3, true, "+2", "+3%", true, true},
        {0, 2, 3, false, "+2", "+3%", true, false},  // no material chosen yet
        {1, 0, 0, true, "", "", true, true},         // no bonus yet: no bonus text
        {4, 2, 3, true, "+2", "+3%", true, true},
        {5, 2, 3, true, "+2(满)", "+3%(满)", false, false},  // at the limit even with a material
        {6, 0, 0, true, "+0(满)", "+0%(满)", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
        main->PowerCount = row.powerCount;
        main->PowerRpRecover = row.powerRecover;
        main->PowerRpDouble = row.powerDouble;
        const coach::StrengPreview view = coach::strengPreview(main.coach, row.material, 5);
        // Base plus quality: 20 + 4 gives 24 and 10 + 5 gives 15%. The strengthening share is left
        // out of these values and appears only in the bonus texts.
        EXPECT_EQ(view.recovery, "24");
        EXPECT_EQ(view.doubling, "15%");
        EXPECT_EQ(view.recoveryBonus, row.recoveryBonus);
        // A zero bonus is left empty below the limit but written as +0 with the full mark at it,
        // so the text cannot be chosen by the bonus value alone.
        EXPECT_EQ(view.doublingBonus, row.doublingBonus);
        EXPECT_EQ(view.cost, "花费：100");
        EXPECT_EQ(view.arrows, row.arrows);
        EXPECT_EQ(view.enabled, row.enabled);
    }
    // Without a main coach the view is blank even though a material is reported. The joined text
    // is empty only if each of the five parts is.
    const coach::StrengPreview none = coach::strengPreview(nullptr, true, 5);
    EXPECT_EQ(none.recovery + none.recoveryBonus + none.doubling + none.doublingBonus + none.cost, "");
    EXPECT_FALSE(none.enabled);
    EXPECT_FALSE(none.arrows);
}

}  // namespace

// The club guide against the test web service: the first club chosen on arrival with its region, marker and
// line; clubs of no region; names without the word for "club"; the list's arrows; the join, its tip and the
// way on to the League; and its photograph.
#include "engine/director/Transition.h"
#include "engine/text/LabelBMFont.h"
#include "game/platform/StringUtils.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/lobby/ClubFixture.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

// Club 3's name as the guide prints it: 北京俱乐部 without its last three characters, the word for
// "club".
const char kBeijing[] = "北京";

class ClubGuide : public ClubTest {
protected:
    static std::string bitmapText(eng::Node* node) {
        auto* label = dynamic_cast<eng::LabelBMFont*>(node);
        return label ? label->getString() : "<none>";
    }
    static std::string ttfText(eng::Node* node) {
        auto* label = dynamic_cast<eng::LabelTTF*>(node);
        return label ? label->getString() : "<none>";
    }
    // Every region picture but the given one is untinted.
    static void expectTintedOnly(ClubGuideScene* guide, int region) {
        // Region ids start at 1, so a region of 0 matches no picture and every one of them must be
        // white.
        for (int id = 1; id <= ClubGuideScene::kRegions; ++id) {
            auto* picture =
                dynamic_cast<eng::Sprite*>(guide->getChildByTag(ClubGuideScene::kTagRegionBase + id));
            // A failed ASSERT leaves only this helper; the test that called it runs on.
            ASSERT_NE(picture, nullptr) << id;
            const eng::Color3B want =
                id == region ? ClubGuideScene::kRegionTint : eng::Color3B(255, 255, 255);
            EXPECT_EQ(picture->getColor(), want) << id;
        }
    }
    // The rows come without the enclosing brackets, separated by commas. Call it before
    // runGuide(), which waits for the list's answer.
    void scriptClubs(const std::string& rows) {
        web->script("/Club/GetClubList", "\"data\": [" + rows + "]");
    }
    // One row of the list, with no comma of its own. The province travels as quoted text, so a
    // test can send "" or "x1" as well as a number; club(3, "1") names its club 第3俱乐部.
    static std::string club(int id, const char* province) {
        return "{\"ClubID\": " + std::to_string(id) + ", \"Name\": \"第" + std::to_string(id) +
               "俱乐部\", \"ProvinceID\": \"" + province + "\", \"MemberCount\": 5}";
    }
};

TEST_F(ClubGuide, TheFirstClubIsChosenOnArrivalWithItsRegionMarkerAndLine) {
    logIn(0, 0);
    ClubGuideScene* guide = runGuide();
    ASSERT_NE(guide, nullptr);
    // No list is scripted in this test, so these eight clubs are the test web service's own.
    ASSERT_EQ(guide->getClubCount(), 8);
    ASSERT_NE(guide->getSelectedClub(), nullptr) << "no touch is needed to choose the first club";
    EXPECT_EQ(guide->getSelectedClub()->ClubID, 3);
    expectTintedOnly(guide, 1);
    eng::Node* marker = guide->getChildByTag(ClubGuideScene::kTagMarker);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    // The map's shift moves the marker sideways only; its height stays 370 above the bottom edge.
    EXPECT_EQ(marker->getPosition(),
              VisibleRect::leftBottom() + eng::Point(790, 370) + eng::Point(guide->getMapShift(), 0));
    EXPECT_EQ(ttfText(guide->getChildByTag(ClubGuideScene::kTagText)), ClubGuideScene::getTitle("1"));
    // Without this, an empty title would match a blank label in the check above.
    EXPECT_FALSE(ClubGuideScene::getTitle("1").empty());
    // The name without the word for "club", in the details and in the list's row.
    EXPECT_EQ(bitmapText(guide->getChildByTag(ClubGuideScene::kTagName)), kBeijing);
    // The pointer is kept past the next press, so that the same button can be seen turning white
    // again.
    eng::ControlButton* row = button(guide->getTable(), ClubGuideScene::kTagRowButton, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(bitmapText(row->getParent()->getChildByTag(ClubGuideScene::kTagRowName)), kBeijing);
    EXPECT_EQ(row->getColor(), ClubGuideScene::kRowChosen);

    // Another row: its region instead, the first row white again.
    press(button(guide->getTable(), ClubGuideScene::kTagRowButton, 15));
    EXPECT_EQ(guide->getSelectedClub()->ClubID, 15);
    // Club ids and regions are separate numbers: club 3 lay in region 1, while club 15 happens to
    // lie in region 15.
    expectTintedOnly(guide, 15);
    EXPECT_EQ(row->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(bitmapText(guide->getChildByTag(ClubGuideScene::kTagName)), "四川");
    EXPECT_EQ(marker->getPosition(),
              VisibleRect::leftBottom() + eng::Point(640, 240) + eng::Point(guide->getMapShift(), 0));
}

TEST_F(ClubGuide, AClubOfNoRegionShowsNoRegionNoMarkerAndNoLine) {
    // Numbers that name no region, an empty text, and one that starts with a letter: regionOf must
    // answer 0 to each.
    const char* provinces[] = {"0", "36", "", "x1", "-1", "123"};
    std::string rows = club(3, "1");
    // Clubs 20 to 25 take the provinces in order, so club 22 has the empty one. With club 3 in
    // front the list holds seven.
    for (int i = 0; i < 6; ++i) rows += "," + club(20 + i, provinces[i]);
    scriptClubs(rows);
    logIn(0, 0);
    ClubGuideScene* guide = runGuide();
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->getClubCount(), 7);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(provinces[i]);
        EXPECT_EQ(ClubGuideScene::regionOf(provinces[i]), 0);
        guide->onShow(3);  // a club with a region first: its highlight and marker must go
        guide->onShow(20 + i);
        ASSERT_NE(guide->getSelectedClub(), nullptr);
        EXPECT_EQ(guide->getHighlightedRegion(), nullptr);
        expectTintedOnly(guide, 0);
        EXPECT_FALSE(guide->getChildByTag(ClubGuideScene::kTagMarker)->isVisible());
        EXPECT_EQ(ttfText(guide->getChildByTag(ClubGuideScene::kTagText)), "");
        EXPECT_EQ(ClubGuideScene::getPointPosition(provinces[i]), eng::Point(0, 0));
    }
}

TEST_F(ClubGuide, TheArrowsMoveTheListByARowOnlyWhenItHoldsMoreThanSixClubs) {
    struct Row {
        int clubs;
        // Whether onUp shifts the list. Six and seven clubs stand on either side of the limit.
        bool moves;
    } const rows[] = {{1, false}, {6, false}, {7, true}, {8, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.clubs);
        std::string list;
        for (int i = 0; i < r.clubs; ++i) list += (i ? "," : "") + club(1 + i, "2");
        scriptClubs(list);
        logIn(0, 0);
        ClubGuideScene* guide = runGuide();
        ASSERT_NE(guide, nullptr);
        ASSERT_EQ(guide->getClubCount(), r.clubs);
        MyTableView* table = guide->getTable();
        // Read once the list has arrived; the later offsets are measured from here, whatever value
        // the table starts with.
        const float start = table->getContentOffset().y;
        const float row = guide->getRowHeight();
        // At the first rows the up arrow (onDown) has nothing above.
        guide->onDown(nullptr);
        advance(0.5f);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, start);
        guide->onUp(nullptr);
        advance(0.5f);
        // With seven clubs the offset grows by exactly one row height; with six it stays at the
        // start.
        EXPECT_FLOAT_EQ(table->getContentOffset().y, r.moves ? start + row : start);
        if (r.moves) {
            guide->onDown(nullptr);
            advance(0.5f);
            EXPECT_FLOAT_EQ(table->getContentOffset().y, start);
        }
    }
}

TEST_F(ClubGuide, AJoinShowsTheTipWhoseStartSendsThePlayerThroughTheHallToTheLeague) {
    logIn(0, 0);
    ClubGuideScene* guide = runGuide();
    ASSERT_NE(guide, nullptr);
    // Club 6 is not the one chosen on arrival, so the ClubID checked below shows that the join
    // follows the chosen row.
    press(button(guide->getTable(), ClubGuideScene::kTagRowButton, 6));
    guide->MenuItem(ClubGuideScene::kTagJoin)->activate();
    // Must be read before settle(), which runs frames until the answer is in and the button is
    // enabled again.
    EXPECT_FALSE(guide->MenuItem(ClubGuideScene::kTagJoin)->isEnabled()) << "one join at a time";
    settle();
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 6);
    EXPECT_TRUE(guide->MenuItem(ClubGuideScene::kTagJoin)->isEnabled());
    // back() on an empty stack is undefined, so an empty one becomes null, which the cast passes
    // on to the ASSERT.
    auto* tip = dynamic_cast<GuideLayer*>(guide->getStack().empty() ? nullptr : guide->getStack().back());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getTag(), ClubGuideScene::kTagGuide);
    ASSERT_NE(tip->getLeftButton(), nullptr);
    EXPECT_FALSE(Global::instance()->ClubGuideToLeague);
    advance(0.5f);

    tip->getLeftButton()->activate();
    EXPECT_TRUE(Global::instance()->ClubGuideToLeague);
    // A step of no time brings the transition in as the running scene without playing it; the half
    // second after it brings the hall.
    director->step(0);
    ASSERT_NE(dynamic_cast<eng::TransitionScene*>(running()), nullptr);
    advance(0.5f);
    MainScene* hall = HallTest::hallOf(running());
    ASSERT_NE(hall, nullptr);
    settle();
    // Counted after settle(), when the hall's requests have been answered. A reply that cannot be
    // read counts as -1 and fails here too.
    EXPECT_GE(hits("/User/UpdateTriggerStatus"), 1);
    // The hall takes the player on into the League at once, through the League's own entry.
    advance(0.6f);
    EXPECT_FALSE(Global::instance()->ClubGuideToLeague);
    // No League server is named here, so the entry fails; the network client says so in its own time.
    const std::string failure = StringUtils::getStringByKey("Enter_LSGame_Failure");
    EXPECT_TRUE(frameUntil([&] { return toastOf(hall) == failure; })) << toastOf(hall);
}

TEST_F(ClubGuide, AFailedJoinSaysWhyAndOffersTheJoinAgain) {
    // Scripted before the join is pressed, so that the first and only request meets the refusal.
    web->script("/Club/AddClub", R"("mode": "fail", "message": "俱乐部已满")");
    logIn(0, 0);
    ClubGuideScene* guide = runGuide();
    ASSERT_NE(guide, nullptr);
    guide->MenuItem(ClubGuideScene::kTagJoin)->activate();
    settle();
    EXPECT_EQ(dialogText(guide), "俱乐部已满");
    EXPECT_TRUE(guide->MenuItem(ClubGuideScene::kTagJoin)->isEnabled());
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 0);
    // Something other than the tip may lie on the stack; only a GuideLayer on top would mean the
    // join was taken as done.
    EXPECT_TRUE(guide->getStack().empty() || !dynamic_cast<GuideLayer*>(guide->getStack().back()));
}

TEST_F(ClubGuide, TheBackKeyLeadsToTheHallWithoutAClub) {
    logIn(0, 0);
    ASSERT_NE(runGuide(), nullptr);
    back();
    director->step(0);
    auto* slide = dynamic_cast<eng::TransitionScene*>(running());
    ASSERT_NE(slide, nullptr);
    EXPECT_NE(dynamic_cast<eng::TransitionSlideInL*>(slide), nullptr) << "the hall comes in from the left";
    advance(0.5f);
    ASSERT_NE(HallTest::hallOf(running()), nullptr);
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 0);
    EXPECT_FALSE(Global::instance()->ClubGuideToLeague);
    // Exactly 0 also shows that the service replied, since hits() gives -1 for a reply without a
    // count.
    EXPECT_EQ(hits("/Club/AddClub"), 0);
}

TEST_F(ClubGuide, Photograph) {
    logIn(0, 0);
    ClubGuideScene* guide = runGuide();
    ASSERT_NE(guide, nullptr);
    advance(0.5f);
    ddztest::expectGoldenFrame("lobby", "club_guide");
    // The tip after a join.
    guide->MenuItem(ClubGuideScene::kTagJoin)->activate();
    // The tip comes only with the join's answer, so the second picture has to wait for it.
    settle();
    advance(0.5f);
    ASSERT_FALSE(guide->getStack().empty());
    ddztest::expectGoldenFrame("lobby", "club_guide_joined");
}

}  // namespace
}  // namespace halltest

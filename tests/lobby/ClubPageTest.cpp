// The club page against the test web service: each tab's list asked for once, answers of other pages left
// alone, the notice, the own club's change button and row, the scrollbar's rest, the way to the League over
// the hall and over the club list; and its photograph.
#include "engine/services/NotificationCenter.h"
#include "game/platform/StringUtils.h"
#include "game/session/HttpCallBackInfo.h"
#include "tests/lobby/ClubFixture.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

class ClubPage : public ClubTest {
protected:
    // The page of the club, stacked over the hall by the hall's club button (the user's own club) or by hand.
    ClubLayer* openPage(MainScene* hall, int club) {
        if (club == Global::instance()->UserInfo->ClubID) {
            hall->openClub();
        } else if (ClubLayer* page = ClubLayer::create(club)) {
            hall->AddTopLayer(page, CTopLayer::kEntranceSlide,
                              callfunc_selector(MainScene::closeCallbackNextAction), true);
        }
        settle();
        advance(0.5f);
        return topLayer<ClubLayer>(hall);
    }
    static eng::LabelTTF* label(eng::Node* parent, int tag) {
        return parent ? dynamic_cast<eng::LabelTTF*>(parent->getChildByTag(tag)) : nullptr;
    }
    // The name label of the member's row.
    static eng::LabelTTF* memberName(ClubLayer* page, int user) {
        for (MyTableViewCell* cell : page->getTable()->usedCells()) {
            for (int i = 0;; ++i) {
                ClubMemberInfo* member = page->getTopInfo(i);
                if (!member) break;
                if (member->UserID == user && cell->getIdx() == static_cast<unsigned int>(i))
                    return label(cell, ClubLayer::kTagRowName);
            }
        }
        return nullptr;
    }
    static void chooseTab(ClubLayer* page, int tag) { page->onTabSelected(page->getTab(tag)); }
};

TEST_F(ClubPage, EachTabAsksOnceAndTheSecondSwitchUsesWhatCame) {
    MainScene* hall = hallWithClub(3);
    ClubLayer* page = openPage(hall, 3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getEntranceKind(), CTopLayer::kEntranceSlide);
    EXPECT_EQ(page->getSelectedTab(), ClubLayer::kTagTabGj);
    EXPECT_EQ(asked("sortType=1"), 1);
    EXPECT_EQ(asked("sortType=2"), 0);
    ASSERT_GT(page->numberOfCellsInTableView(page->getTable()), 8u);
    const int firstByPoints = page->getTopInfo(0)->UserID;

    chooseTab(page, ClubLayer::kTagTabPrice);
    settle();
    EXPECT_EQ(page->getSelectedTab(), ClubLayer::kTagTabPrice);
    EXPECT_EQ(asked("sortType=2"), 1);
    const int firstByWorth = page->getTopInfo(0)->UserID;
    EXPECT_NE(firstByWorth, firstByPoints);

    for (int round = 0; round < 2; ++round) {
        chooseTab(page, ClubLayer::kTagTabGj);
        settle();
        EXPECT_EQ(page->getTopInfo(0)->UserID, firstByPoints);
        chooseTab(page, ClubLayer::kTagTabPrice);
        settle();
        EXPECT_EQ(page->getTopInfo(0)->UserID, firstByWorth);
    }
    EXPECT_EQ(asked("sortType=1"), 1);
    EXPECT_EQ(asked("sortType=2"), 1);
    advance(0.2f);
    EXPECT_FLOAT_EQ(page->getTab(ClubLayer::kTagTabPrice)->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(page->getTab(ClubLayer::kTagTabGj)->getScale(), 1.0f);
}

TEST_F(ClubPage, AnswersForAnotherPageAreLeftAlone) {
    MainScene* hall = hallWithClub(3);
    ClubLayer* page = openPage(hall, 3);
    ASSERT_NE(page, nullptr);
    const unsigned int rows = page->numberOfCellsInTableView(page->getTable());
    ASSERT_GT(rows, 1u);
    for (int other : {page->getPageNumber() + 1, page->getPageNumber() - 1}) {
        eng::Array* one = eng::Array::create();
        one->addObject(ClubMemberInfo::create());
        eng::NotificationCenter::getInstance().postNotification(
            "ClubLayer::getClubMemberListCallback", HttpCallBackInfo::create(true, "", one, other));
        EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), rows) << other;
    }
    // A failure leaves the rows as they were too.
    eng::NotificationCenter::getInstance().postNotification("ClubLayer::getClubMemberListCallback",
                                                            HttpCallBackInfo::create(false, "", nullptr, 0));
    EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), rows);
    // A page opened later takes the next number.
    EXPECT_EQ(Club::instance()->TagCounter, page->getPageNumber() + 1);
}

TEST_F(ClubPage, TheNoticeOrItsAbsence) {
    struct Row {
        int club;
        const char* notice;
    } const rows[] = {{3, "简介"}, {15, "暂无公告"}};
    for (const Row& r : rows) {
        MainScene* hall = hallWithClub(3);
        ClubLayer* page = openPage(hall, r.club);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->getInfo(), nullptr);
        eng::LabelTTF* notice = label(page, ClubLayer::kTagNotice);
        ASSERT_NE(notice, nullptr) << r.club;
        EXPECT_EQ(notice->getString(), r.notice);
        EXPECT_EQ(notice->getColor(), eng::Color3B(185, 185, 185));
        EXPECT_EQ(label(page, ClubLayer::kTagClubName)->getString(), page->getInfo()->Name);
    }
}

TEST_F(ClubPage, TheOwnClubOffersAChangeAndShowsTheOwnRowInYellow) {
    MainScene* hall = hallWithClub(3);
    ClubLayer* page = openPage(hall, 3);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(memberName(page, 1001), nullptr);
    EXPECT_EQ(memberName(page, 1001)->getColor(), ClubLayer::kOwnRow);
    ASSERT_NE(memberName(page, 1006), nullptr);
    EXPECT_EQ(memberName(page, 1006)->getColor(), eng::Color3B(255, 255, 255));
    // The own club's button is the change: the club list over the page, with no question.
    page->MenuItem(ClubLayer::kTagJoinOrChange)->activate();
    settle();
    advance(0.5f);
    EXPECT_EQ(mustDialog(page), nullptr);
    auto* list = page->getStack().empty() ? nullptr : dynamic_cast<ClubSelectLayer*>(page->getStack().back());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isFromHall());
    EXPECT_EQ(list->getEntranceKind(), CTopLayer::kEntrancePop);

    // Another club's button is the join, which asks a member first.
    hall = hallWithClub(3);
    page = openPage(hall, 10);
    ASSERT_NE(page, nullptr);
    page->MenuItem(ClubLayer::kTagJoinOrChange)->activate();
    EXPECT_EQ(dialogText(page), StringUtils::getStringByKey("Club_Change_Tip"));
    mustDialog(page)->MenuItem(InfoDialog::kTagOk)->activate();
    settle();
    advance(0.5f);
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 10);
    EXPECT_EQ(topLayer<ClubLayer>(hall) == page, false) << "a join closes the page";
}

TEST_F(ClubPage, TheScrollbarShowsWhileTheListMovesAndRestsHalfASecondAfter) {
    MainScene* hall = hallWithClub(3);
    ClubLayer* page = openPage(hall, 3);
    ASSERT_NE(page, nullptr);
    MyTableView* table = page->getTable();
    ASSERT_GT(table->getContentSize().height, table->getViewSize().height);
    EXPECT_FALSE(page->getScrollBar()->isVisible());
    const float top = page->getScrollBar()->getPositionY();
    // A drag up the list, held still, then let go.
    const eng::Rect box = table->getViewRect();
    const eng::Point from(box.getMidX(), box.getMinY() + 40);
    touchBegin(from);
    for (int step = 1; step <= 6; ++step) {
        touchMove(from + eng::Point(0, 25.0f * step));
        steps(1);
    }
    EXPECT_TRUE(page->getScrollBar()->isVisible());
    EXPECT_LT(page->getScrollBar()->getPositionY(), top);
    EXPECT_GE(page->getScrollBar()->getPositionY(),
              top - table->getViewSize().height + page->getScrollBar()->getContentSize().height);
    touchEnd(from + eng::Point(0, 150));
    // It comes to rest, then the bar stays a little.
    ASSERT_TRUE(frameUntil([&] { return !table->isDragging(); }, 2000));
    advance(0.3f);
    EXPECT_TRUE(page->getScrollBar()->isVisible());
    advance(0.6f);
    EXPECT_FALSE(page->getScrollBar()->isVisible());
}

TEST_F(ClubPage, TheLeagueButtonEntersTheLeagueOverTheHallAndOverTheList) {
    for (bool overList : {false, true}) {
        SCOPED_TRACE(overList ? "over the list" : "over the hall");
        MainScene* hall = hallWithClub(overList ? 0 : 3);
        ClubLayer* page = nullptr;
        if (overList) {
            hall->openClub();
            settle();
            advance(0.5f);
            auto* list = topLayer<ClubSelectLayer>(hall);
            ASSERT_NE(list, nullptr);
            press(button(list->GetTableView(), ClubSelectLayer::kTagView, 6));
            settle();
            advance(0.5f);
            page = list->getStack().empty() ? nullptr : dynamic_cast<ClubLayer*>(list->getStack().back());
        } else {
            page = openPage(hall, 3);
        }
        ASSERT_NE(page, nullptr);
        Toast::dismiss(hall);
        page->MenuItem(ClubLayer::kTagLeague)->activate();
        EXPECT_EQ(hall->getAfterCloseAction(), MainScene::kAfterCloseLeague);
        // The League's entry runs when the last of them has closed: a player without a club is sent to the
        // club guide, which replaces the hall.
        if (overList) {
            ASSERT_TRUE(
                frameUntil([&] { return dynamic_cast<eng::TransitionScene*>(running()) != nullptr; }, 2000));
            EXPECT_TRUE(hall->getStack().empty()) << "the page and the list both close";
            advance(0.5f);
            EXPECT_NE(rootOf<ClubGuideScene>(running()), nullptr);
        } else {
            advance(0.8f);
            settle();
            EXPECT_TRUE(hall->getStack().empty());
            // No League server is named here: the entry fails when the network client says so.
            const std::string failure = StringUtils::getStringByKey("Enter_LSGame_Failure");
            EXPECT_TRUE(frameUntil([&] { return toastOf(hall) == failure; })) << toastOf(hall);
        }
    }
}

TEST_F(ClubPage, TheBackButtonOnlyCloses) {
    MainScene* hall = hallWithClub(3);
    ClubLayer* page = openPage(hall, 3);
    ASSERT_NE(page, nullptr);
    page->onClose(page);
    advance(0.6f);
    settle();
    EXPECT_TRUE(hall->getStack().empty());
    EXPECT_EQ(toastOf(hall), "<none>");
    EXPECT_EQ(hall->getAfterCloseAction(), MainScene::kAfterCloseNone);
    EXPECT_EQ(running(), hall->getParent());
}

TEST_F(ClubPage, Photograph) {
    MainScene* hall = hallWithClub(3);
    ASSERT_NE(openPage(hall, 3), nullptr);
    advance(0.5f);
    ddztest::expectGoldenFrame("lobby", "club_page");
}

}  // namespace
}  // namespace halltest

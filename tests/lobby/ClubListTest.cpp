// The club list dialog against the test web service: a player without a club joins at once, a member is
// asked first and a cancel changes nothing, the own club's row offers neither view nor join; and its
// photograph.
#include "game/platform/StringUtils.h"
#include "tests/lobby/ClubFixture.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

class ClubList : public ClubTest {
protected:
    // The list stacked over the hall as the hall's club button stacks it for a player without a club, or
    // stacked by hand for a member (whose club button opens the club page).
    ClubSelectLayer* openList(MainScene* hall) {
        if (Global::instance()->UserInfo->ClubID == 0) {
            hall->openClub();
        } else if (ClubSelectLayer* list = ClubSelectLayer::create(true)) {
            hall->AddTopLayer(list, CTopLayer::kEntrancePop,
                              callfunc_selector(MainScene::closeCallbackNextAction), true);
        }
        settle();
        advance(0.5f);
        return topLayer<ClubSelectLayer>(hall);
    }
    eng::ControlButton* join(ClubSelectLayer* list, int club) {
        return button(list->GetTableView(), ClubSelectLayer::kTagJoin, club);
    }
    eng::ControlButton* view(ClubSelectLayer* list, int club) {
        return button(list->GetTableView(), ClubSelectLayer::kTagView, club);
    }
};

TEST_F(ClubList, APlayerWithoutAClubJoinsAtOnceAndTheHallOpensTheNewClubsPage) {
    MainScene* hall = hallWithClub(0);
    ClubSelectLayer* list = openList(hall);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getEntranceKind(), CTopLayer::kEntrancePop);
    ASSERT_EQ(list->numberOfCellsInTableView(list->GetTableView()), 8u);
    press(join(list, 6));
    EXPECT_EQ(mustDialog(list), nullptr) << "no question for a player without a club";
    settle();
    EXPECT_EQ(hits("/Club/AddClub"), 1);
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 6);
    advance(0.6f);
    // The hall hears of the join too: its toast, and the page of the new club in the list's place.
    EXPECT_NE(toastOf(hall->getParent()), "<none>");
    auto* page = topLayer<ClubLayer>(hall);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getClubId(), 6);
    EXPECT_EQ(topLayer<ClubSelectLayer>(hall), nullptr);
}

TEST_F(ClubList, AMemberIsAskedFirstAndACancelChangesNothing) {
    MainScene* hall = hallWithClub(3);
    ClubSelectLayer* list = openList(hall);
    ASSERT_NE(list, nullptr);
    press(join(list, 6));
    InfoDialog* question = mustDialog(list);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(dialogText(list), StringUtils::getStringByKey("Club_Change_Tip"));
    EXPECT_TRUE(question->isCancellable());
    question->MenuItem(InfoDialog::kTagCancel)->activate();
    advance(0.5f);
    settle();
    EXPECT_EQ(mustDialog(list), nullptr);
    EXPECT_EQ(hits("/Club/AddClub"), 0);
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 3);
    EXPECT_EQ(topLayer<ClubSelectLayer>(hall), list);

    // Asked again and confirmed: the change is made and the dialog closes.
    press(join(list, 6));
    ASSERT_NE(mustDialog(list), nullptr);
    mustDialog(list)->MenuItem(InfoDialog::kTagOk)->activate();
    settle();
    advance(0.6f);
    EXPECT_EQ(hits("/Club/AddClub"), 1);
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 6);
    EXPECT_EQ(topLayer<ClubSelectLayer>(hall), nullptr);
}

TEST_F(ClubList, TheOwnClubsRowHasNoViewButtonAndADisabledJoin) {
    MainScene* hall = hallWithClub(3);
    ClubSelectLayer* list = openList(hall);
    ASSERT_NE(list, nullptr);
    for (int club : {3, 1, 10, 15}) {
        SCOPED_TRACE(club);
        ASSERT_NE(view(list, club), nullptr);
        ASSERT_NE(join(list, club), nullptr);
        EXPECT_EQ(view(list, club)->isVisible(), club != 3);
        EXPECT_EQ(join(list, club)->getState() == eng::kControlStateDisabled, club == 3);
    }
    // A view button stacks that club's page over the list.
    press(view(list, 10));
    settle();
    advance(0.5f);
    auto* page = list->getStack().empty() ? nullptr : dynamic_cast<ClubLayer*>(list->getStack().back());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getClubId(), 10);
    EXPECT_EQ(page->getEntranceKind(), CTopLayer::kEntranceSlide);
}

// A three-figure count ("100人") still ends short of the view button beside it.
TEST_F(ClubList, TheMemberCountKeepsClearOfTheViewButton) {
    MainScene* hall = hallWithClub(3);
    ClubSelectLayer* list = openList(hall);
    ASSERT_NE(list, nullptr);
    for (int club : {1, 10, 15}) {
        SCOPED_TRACE(club);
        eng::ControlButton* show = view(list, club);
        ASSERT_NE(show, nullptr);
        auto* members =
            dynamic_cast<eng::LabelTTF*>(show->getParent()->getChildByTag(ClubSelectLayer::kTagMembers));
        ASSERT_NE(members, nullptr);
        members->setString("100人");
        EXPECT_LE(members->boundingBox().getMaxX() + 8, show->boundingBox().getMinX());
    }
}

TEST_F(ClubList, AFailedListSaysWhyAndShowsNoRows) {
    web->script("/Club/GetClubList", R"("mode": "fail", "message": "列表忙")");
    MainScene* hall = hallWithClub(0);
    ClubSelectLayer* list = openList(hall);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dialogText(list), std::string(StringUtils::getStringByKey("Club_GetList_Failure")) + "列表忙");
    EXPECT_EQ(list->numberOfCellsInTableView(list->GetTableView()), 0u);
}

// The service's texts are UTF-8 in a plain answer and GBK in a packed one: the rows read the same either way.
TEST_F(ClubList, ServerTextsShowTheSameInEitherFormOfTheAnswer) {
    for (const char* mode : {"ok", "compress"}) {
        SCOPED_TRACE(mode);
        web->script("/Club/GetClubList", std::string("\"mode\": \"") + mode + "\"");
        MainScene* hall = hallWithClub(0);
        ClubSelectLayer* list = openList(hall);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(join(list, 18), nullptr);
        auto* name = dynamic_cast<eng::LabelTTF*>(
            join(list, 18)->getParent()->getChildByTag(ClubSelectLayer::kTagName));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), "湖北俱乐部");
        auto* members = dynamic_cast<eng::LabelTTF*>(
            join(list, 18)->getParent()->getChildByTag(ClubSelectLayer::kTagMembers));
        ASSERT_NE(members, nullptr);
        EXPECT_EQ(members->getString(), "26人");
    }
}

TEST_F(ClubList, Photograph) {
    MainScene* hall = hallWithClub(3);
    ASSERT_NE(openList(hall), nullptr);
    advance(0.5f);
    ddztest::expectGoldenFrame("lobby", "club_list");
}

}  // namespace
}  // namespace halltest

// The portrait carousel with stepped frames and injected touches: the roles in front, flicks, drags and taps,
// the arrows, the change and create modes, the random name's every answer and the nickname check.
#include "engine/director/Director.h"
#include "game/lobby/MainScene.h"
#include "game/platform/StringUtils.h"
#include "tests/lobby/ProfileFixture.h"

namespace halltest {
namespace {

// The turn of the ring lives in rolering::ring(), outside the scene. As the tests read it,
// moveItem is the angle per frame, moveCount the angle still to go, without a sign, and movePart
// the angle turned so far. One place on the ring is 72 degrees.
class Carousel : public ProfileTest {
protected:
    // A logged-in user with the role (0: none), the carousel running.
    RoleSelectScene* start(int avatar) {
        // The order matters: the user and the answer for the random name must be ready before the
        // carousel runs, because without a role it asks for a name at once. The two steps then let
        // that answer arrive.
        logIn();
        user(avatar);
        if (avatar == 0) ok("/User/RandomNickName", "{\"NickName\":\"随机名\"}");
        RoleSelectScene* s = runCarousel();
        steps(2);
        return s;
    }
    static eng::Point centreOfZone(const ItemCCPInfo& z) {
        return eng::Point((z.left + z.right) / 2, (z.bottom + z.top) / 2);
    }
};

TEST_F(Carousel, FrontRolesWithoutAndWithARole) {
    RoleSelectScene* s = start(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCurrRomeID(), 3);
    // An empty scene takes over first, so that the old carousel has left before the next one
    // starts.
    director->replaceScene(eng::Scene::create());
    steps(2);

    s = start(7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCurrRomeID(), 7);
    // Tag 2002 is the front item at rest. Its right neighbour, 2001, carries the role one lower
    // and its left neighbour, 2003, the role one higher: 6 and 8 around 7.
    RoleItem* right = s->getItem(2001);
    RoleItem* left = s->getItem(2003);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_GT(right->getPositionX(), s->getCentreX());
    EXPECT_LT(left->getPositionX(), s->getCentreX());
    EXPECT_EQ(right->GetRoleID(), 6);
    EXPECT_EQ(left->GetRoleID(), 8);
    // The front item is at full size and its overlay is fully transparent.
    EXPECT_FLOAT_EQ(s->getItem(2002)->getScale(), 1);
    EXPECT_EQ(s->getItem(2002)->getOverlay()->getOpacity(), 0);
}

TEST_F(Carousel, ATurnOfMinus72PutsTag2003InFront) {
    RoleSelectScene* s = start(4);
    ASSERT_NE(s, nullptr);
    rolering::ring().movePart = -72;
    // Placing the items from an angle needs no frames: the ring is set and bind moves them at
    // once. One place to the negative side brings the left neighbour forward, here role 5 after
    // role 4.
    s->bind(-72);
    RoleItem* front = s->getItem(2003);
    EXPECT_NEAR(front->getPositionX(), s->getCentreX(), 0.01);
    EXPECT_NEAR(front->getPositionY(), s->getCentreY() + 40, 0.01);
    EXPECT_EQ(s->getCurrRomeID(), front->GetRoleID());
}

TEST_F(Carousel, AFlickOf600PointsIn3FramesTurnsSixItemsAt12AFrame) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    const float y = s->getCentreY();
    press(eng::Point(s->getCentreX() + 300, y));
    frames(3);
    // The finger moves left, which turns the ring in the positive direction and brings items
    // forward from the right.
    lift(eng::Point(s->getCentreX() - 300, y));
    frames(1);
    EXPECT_EQ(rolering::ring().moveItem, 12);
    // Six items are 6 * 72 = 432 degrees, and one frame has already taken 12 of them.
    EXPECT_EQ(rolering::ring().moveCount, 432 - 12);
    EXPECT_FALSE(s->getStar()->isVisible());
    // 420 degrees are left at 12 a frame, which makes 35 frames.
    EXPECT_EQ(turnToRest(), 35);
    EXPECT_EQ(rolering::ring().movePart, 432);
    // The star returns one frame after the ring has come to rest.
    frames(1);
    EXPECT_TRUE(s->getStar()->isVisible());
    // Six places to the right of 2002 on a ring of eight items: 2001, 2000, 2007, 2006, 2005,
    // 2004.
    EXPECT_EQ(s->getCurrRomeID(), s->getItem(2004)->GetRoleID());
}

TEST_F(Carousel, ASlowDragOf70FramesDoesNothing) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    const float y = s->getCentreY();
    press(eng::Point(s->getCentreX() + 50, y));
    // The finger rests for 70 frames before it moves, so 100 points of travel are too slow for a
    // flick, and lifting away from the starting point must not count as a tap either.
    frames(70);
    director->injectTouchMoved(0, eng::Point(s->getCentreX(), y));
    frames(1);
    lift(eng::Point(s->getCentreX() - 50, y));
    frames(5);
    EXPECT_EQ(rolering::ring().movePart, 0);
    EXPECT_EQ(rolering::ring().moveCount, 0);
    EXPECT_EQ(s->getCurrRomeID(), 2);
}

TEST_F(Carousel, TapsTurnTheTappedItemToTheFront) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    const ItemCCPInfo* z = s->getZones();
    const struct {
        const char* what;
        // Zone 2 is the front. Neighbouring zones may overlap it, so the side taps aim between the
        // outer edges of two zones, where only the neighbour can be hit.
        eng::Point at;
        int turn;
        int frontTag;
    } cases[] = {
        {"the front", centreOfZone(z[2]), 0, 2002},
        {"right of the front", eng::Point((z[2].right + z[3].right) / 2, s->getCentreY()), 72, 2001},
        {"left of the front", eng::Point((z[1].left + z[2].left) / 2, s->getCentreY()), -72, 2003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Angles add up from turn to turn. Without clearing the ring and placing the items again,
        // the second case would start from 72 instead of 0.
        rolering::resetRing();
        s->bind(0);
        press(c.at);
        lift(c.at);
        frames(1);
        // A tap turns by 6 degrees a frame, half the speed of the flick above. What is left after
        // one frame is 66 for both directions, since the count has no sign.
        EXPECT_EQ(rolering::ring().moveCount, c.turn == 0 ? 0 : 72 - 6);
        turnToRest();
        EXPECT_EQ(rolering::ring().movePart, c.turn);
        EXPECT_EQ(s->getCurrRomeID(), s->getItem(c.frontTag)->GetRoleID());
    }
}

TEST_F(Carousel, ArrowsTurnOneStepAndATouchWhileTurningIsIgnored) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    s->onArrowRightClicked(s->MenuItem(RoleSelectScene::kTagArrowRight));
    frames(1);
    // Turning: the buttons are disabled and a tap does not add to the turn.
    EXPECT_FALSE(s->MenuItem(RoleSelectScene::kTagConfirm)->isEnabled());
    const eng::Point right((s->getZones()[2].right + s->getZones()[3].right) / 2, s->getCentreY());
    press(right);
    lift(right);
    turnToRest();
    // Had the tap been added to the turn, this would read 144.
    EXPECT_EQ(rolering::ring().movePart, 72);
    EXPECT_TRUE(s->MenuItem(RoleSelectScene::kTagConfirm)->isEnabled());
    EXPECT_EQ(s->getCurrRomeID(), 1);  // role 2's right neighbour
    // Arrow presses do add up, unlike taps. Two steps left from 72 give 72 - 144 = -72, which is
    // one place left of the start: role 3 next to role 2.
    s->onArrowLeftClicked(nullptr);
    s->onArrowLeftClicked(nullptr);
    turnToRest();
    EXPECT_EQ(rolering::ring().movePart, -72);
    EXPECT_EQ(s->getCurrRomeID(), 3);
}

TEST_F(Carousel, ConfirmingTheSamePortraitSendsNothing) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    s->onOKClicked(s->MenuItem(RoleSelectScene::kTagConfirm));
    EXPECT_EQ(dialogText(s), RoleSelectScene::kSameRole);
    EXPECT_EQ(asked("/User/UpdateAvatarID"), 0);
    // Removed so that the dialog does not stay over the scene for the second half of the test.
    s->removeChildByTag(ui::kTagMustDialog, true);

    // Another portrait is sent; success changes the role and returns to the hall 1.2 s later.
    s->onArrowRightClicked(nullptr);
    turnToRest();
    // The answer is queued before the button is pressed, because the request goes out during the
    // click.
    ok("/User/UpdateAvatarID", "{}");
    s->onOKClicked(nullptr);
    // The buttons are locked from the click until the answer comes, so the change can be neither
    // repeated nor left half done.
    EXPECT_FALSE(s->MenuItem(RoleSelectScene::kTagCancel)->isEnabled());
    EXPECT_EQ(asked("avatarID=1"), 1);
    frames(1);
    EXPECT_EQ(Global::instance()->UserInfo->AvatarID, 1);
    EXPECT_EQ(toastOf(s), StringUtils::getStringByKey("Role_Edit_Success"));
    // After 1.0 s the wait is not over and the carousel must still run. The next 0.6 s pass the
    // 1.2 s mark and leave room for the scene change.
    advance(1.0f);
    EXPECT_NE(rootOf<RoleSelectScene>(running()), nullptr);
    advance(0.6f);
    EXPECT_NE(hallOf(running()), nullptr);
}

TEST_F(Carousel, AFailedChangeEnablesTheButtonsAgain) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    s->onArrowLeftClicked(nullptr);
    turnToRest();
    fail("/User/UpdateAvatarID", "busy");
    s->onOKClicked(nullptr);
    frames(1);
    // The user keeps the old portrait; only a successful answer may write it. The toast joins the
    // fixed text and the server's own message.
    EXPECT_EQ(Global::instance()->UserInfo->AvatarID, 2);
    EXPECT_TRUE(s->MenuItem(RoleSelectScene::kTagConfirm)->isEnabled());
    EXPECT_EQ(toastOf(s), StringUtils::getStringByKey("Role_Edit_Failure") + std::string("busy"));
}

TEST_F(Carousel, AChangeWithoutAResponseFreesTheButtons) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    s->onArrowLeftClicked(nullptr);
    turnToRest();
    // No response at all is a different path from an error answer. It too must unlock the buttons,
    // or the player would be stuck on this scene.
    http->queueNullResponse("/User/UpdateAvatarID");
    s->onOKClicked(nullptr);
    EXPECT_FALSE(s->MenuItem(RoleSelectScene::kTagConfirm)->isEnabled());
    advance(1);
    EXPECT_TRUE(s->MenuItem(RoleSelectScene::kTagConfirm)->isEnabled());
    EXPECT_TRUE(s->MenuItem(RoleSelectScene::kTagCancel)->isEnabled());
    EXPECT_EQ(Global::instance()->UserInfo->AvatarID, 2);
    EXPECT_NE(rootOf<RoleSelectScene>(running()), nullptr);
}

TEST_F(Carousel, EveryRandomNameAnswerReleasesTheChangeButton) {
    RoleSelectScene* s = start(0);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->isCreateMode());
    EXPECT_EQ(s->getNameBox()->getText(), "随机名");
    // The answers are functions so that each is queued just before its own press; the earlier ones
    // are used up by then.
    const struct {
        const char* what;
        std::function<void()> reply;
        const char* name;
    } cases[] = {
        {"failure", [this] { fail("/User/RandomNickName", "busy"); }, "随机名"},
        {"unreadable", [this] { http->queueAnswer(200, "<html>", "/User/RandomNickName"); }, "随机名"},
        {"none", [this] { http->queueNullResponse("/User/RandomNickName"); }, "随机名"},
        {"a name", [this] { ok("/User/RandomNickName", "{\"NickName\":\"新名\"}"); }, "新名"},
    };
    // Opening the scene has already asked for a name, so the counts below are taken relative to
    // this one.
    int sent = asked("/User/RandomNickName");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.reply();
        s->onChangeClicked(s->MenuItem(RoleSelectScene::kTagChange));
        EXPECT_EQ(asked("/User/RandomNickName"), ++sent);
        EXPECT_TRUE(s->isNameAsked());
        // A second press while the answer is awaited sends nothing.
        s->onChangeClicked(nullptr);
        EXPECT_EQ(asked("/User/RandomNickName"), sent);
        frames(1);
        EXPECT_FALSE(s->isNameAsked());
        // The first three answers bring no name and leave the old one in the box; the last one
        // replaces it. In all four cases the button is released.
        EXPECT_EQ(s->getNameBox()->getText(), c.name);
        s->removeChildByTag(ui::kTagMustDialog, true);
    }
}

// The lengths fit a width of 4 to 16 in which a Chinese character counts as 2: two characters (4)
// and eight (16) pass, while abc (3) and nine characters (18) do not. A space, a percent sign, an
// asterisk, a backtick and both quotes are refused whatever the length.
TEST_F(Carousel, TheNicknameCheckDecidesWhatIsSent) {
    RoleSelectScene* s = start(0);
    ASSERT_NE(s, nullptr);
    const struct {
        const char* name;
        const char* refusal;  // null: accepted and sent
    } cases[] = {
        {"", "NickName_Empty"},
        {"abc", "UserName_Len_Limit"},
        {"九个字的名字太长了", "UserName_Len_Limit"},
        {"ab cd", "NickName_Check"},
        {"ab%cd", "NickName_Check"},
        {"ab*cd", "NickName_Check"},
        {"ab`cd", "NickName_Check"},
        {"ab'cd", "NickName_Check"},
        {"ab\"cd", "NickName_Check"},
        {"中文", nullptr},
        {"abcd", nullptr},
        {"八个字的名字正好", nullptr},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->getNameBox()->setText(c.name);
        s->onStartClicked(s->MenuItem(RoleSelectScene::kTagStart));
        if (c.refusal) {
            EXPECT_NE(dialogText(s), "<none>");
            // For a wrong length the test asks only that a dialog appears and leaves its wording
            // open.
            if (std::string(c.refusal) != "UserName_Len_Limit") {
                EXPECT_EQ(dialogText(s), StringUtils::getStringByKey(c.refusal));
            }
        } else {
            EXPECT_EQ(dialogText(s), "<none>");
            ++sent;
        }
        EXPECT_EQ(asked("/User/CreateUserByMobile"), sent);
        // Cleaned up twice: once for the refusal, and again after the frame, because a name that
        // was sent has no answer queued here and its request may bring up a dialog of its own. The
        // next case relies on finding none.
        s->removeChildByTag(ui::kTagMustDialog, true);
        s->hideWaitingProcess(false);
        frames(1);
        s->removeChildByTag(ui::kTagMustDialog, true);
    }
}

TEST_F(Carousel, CreateModeThroughTheFactoryMakesTheRoleAndEntersTheHall) {
    RoleSelectScene* s = start(0);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isCreateMode());
    EXPECT_NE(s->getNameBox(), nullptr);
    EXPECT_NE(s->MenuItem(RoleSelectScene::kTagStart), nullptr);
    EXPECT_NE(s->MenuItem(RoleSelectScene::kTagChange), nullptr);
    EXPECT_EQ(s->MenuItem(RoleSelectScene::kTagConfirm), nullptr);
    // Without a role the items carry roles 1 to 8 in tag order, which puts role 3 in front at tag
    // 2002 and explains the first name request below.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s->getItem(2000 + i)->GetRoleID(), i + 1);
    EXPECT_EQ(asked("/User/RandomNickName?roleID=3"), 1);
    // Turning to another role asks a name for it once the ring rests.
    s->onArrowRightClicked(nullptr);
    // Queued after the click and still in time, since the name is asked for only when the turn has
    // ended.
    ok("/User/RandomNickName", "{\"NickName\":\"小李子\"}");
    turnToRest();
    frames(2);
    EXPECT_EQ(asked("/User/RandomNickName?roleID=2"), 1);
    EXPECT_EQ(s->getNameBox()->getText(), "小李子");

    ok("/User/CreateUserByMobile",
       "{\"Sign\":\"t2\",\"UserID\":1001,\"AvatarID\":2,\"NickName\":\"小李子\"}");
    s->onStartClicked(nullptr);
    frames(1);
    // The role and the name are taken from the server's reply into the user's record before the
    // hall opens.
    EXPECT_EQ(Global::instance()->UserInfo->AvatarID, 2);
    EXPECT_EQ(Global::instance()->UserInfo->NickName, "小李子");
    advance(0.5f);
    EXPECT_NE(hallOf(running()), nullptr);
}

TEST_F(Carousel, BackKeyWithoutARoleAsksToEndAndWithOneReturnsToTheHall) {
    RoleSelectScene* s = start(0);
    ASSERT_NE(s, nullptr);
    // Without a role there is no hall to go back to, so the key asks the platform to end the game,
    // once.
    EXPECT_FALSE(s->baseKeyBackClicked());
    ASSERT_EQ(java.exits.size(), 1u);
    EXPECT_EQ(java.exits[0], 1);
    director->replaceScene(eng::Scene::create());
    steps(2);

    s = start(5);
    ASSERT_NE(s, nullptr);
    s->onCancelClicked(s->MenuItem(RoleSelectScene::kTagCancel));
    advance(0.5f);
    EXPECT_NE(hallOf(running()), nullptr);
    // Still the one request from the first half: leaving with a role, here by the cancel button,
    // does not ask to end.
    EXPECT_EQ(java.exits.size(), 1u);
}

TEST_F(Carousel, ANewCarouselStartsAtRestWhateverTheLastWasDoing) {
    RoleSelectScene* s = start(2);
    ASSERT_NE(s, nullptr);
    s->onArrowRightClicked(nullptr);
    s->onArrowRightClicked(nullptr);
    frames(3);
    // Makes sure that the ring is really turning when the scene is replaced; otherwise the checks
    // below would prove nothing.
    ASSERT_NE(rolering::ring().moveCount, 0);
    // The ring outlives the scene, so the new carousel has to clear the angles left over from the
    // old one. If it did not, it would open already turning and with the wrong role in front.
    s = start(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rolering::ring().moveCount, 0);
    EXPECT_EQ(rolering::ring().movePart, 0);
    EXPECT_EQ(s->getCurrRomeID(), 2);
}

}  // namespace
}  // namespace halltest

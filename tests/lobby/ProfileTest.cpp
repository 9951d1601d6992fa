// The profile over the hall: the cups' row and its arrows and tips, the nickname change, what a room's
// profile leaves out, the worth title's tip, an unknown level, the club button and the head picture.
#include "engine/services/NotificationCenter.h"
#include "game/lobby/ClubLayer.h"
#include "game/lobby/ClubSelectLayer.h"
#include "game/session/Club.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/lobby/ProfileFixture.h"

namespace halltest {
namespace {

// Each test opens the profile over a hall and then calls the layer's handlers directly or injects
// touches. The scripted answers are used up once each, so a test that opens the profile again has
// to queue a fresh cup list and role information first.
class Profile : public ProfileTest {
protected:
    // Both answers are queued before the profile opens, because it asks for them on entry. The
    // hall has to come first, since hall() also writes the user record that the profile shows.
    RoleLayer* openWith(int cupCount, int leftAvatars = 1, int leftNames = 2) {
        MainScene* h = hall();
        cups(cupCount);
        roleInfo(leftAvatars, leftNames);
        return openProfile(h);
    }
    // A missing item counts as not shown, so a false here does not tell a hidden arrow from one
    // that was never built.
    static bool shown(RoleLayer* layer, int tag) {
        eng::MenuItem* item = layer->MenuItem(tag);
        return item && item->isVisible();
    }
    // Depth first, with the node itself tested before its children. A null node gives null, so the
    // result of a failed getChildByTag can be passed straight in.
    template <typename T>
    static T* findIn(eng::Node* node) {
        if (!node) return nullptr;
        if (T* hit = dynamic_cast<T*>(node)) return hit;
        for (eng::Node* child : node->getChildren())
            if (T* hit = findIn<T>(child)) return hit;
        return nullptr;
    }
    // The index counts from 0. Without a cup menu the answer is null, which is then what onShowCup
    // receives.
    static eng::Ref* cupItem(RoleLayer* layer, int index) {
        return layer->getCupMenu() ? layer->getCupMenu()->getChildByTag(RoleLayer::kTagCupFirst + index)
                                   : nullptr;
    }
};

TEST_F(Profile, SixCupsShowTheArrowsByTheOffset) {
    RoleLayer* layer = openWith(6);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getCupCount(), 6);
    // Expected arrows after 0, 1 and 2 presses. Six cups of 125 make a row of 750 and the
    // scrolling ends at -250, so 500 is in view, which is four cups at a time.
    const struct { bool left, right; } after[] = {{false, true}, {true, true}, {true, false}};
    for (int presses = 0; presses < 3; ++presses) {
        SCOPED_TRACE(presses);
        if (presses > 0) {
            layer->onRight(layer->MenuItem(RoleLayer::kTagArrowRight));
            // Time for the scroll to finish before the offset is read.
            advance(0.5f);
        }
        EXPECT_FLOAT_EQ(layer->getCupView()->getContentOffset().x, -125.0f * presses);
        EXPECT_EQ(shown(layer, RoleLayer::kTagArrowLeft), after[presses].left);
        EXPECT_EQ(shown(layer, RoleLayer::kTagArrowRight), after[presses].right);
    }
    // At the end the right arrow does nothing; the left one comes back by one cup.
    layer->onRight(nullptr);
    advance(0.5f);
    EXPECT_FLOAT_EQ(layer->getCupView()->getContentOffset().x, -250);
    layer->onLeft(nullptr);
    advance(0.5f);
    EXPECT_FLOAT_EQ(layer->getCupView()->getContentOffset().x, -125);
    EXPECT_TRUE(shown(layer, RoleLayer::kTagArrowLeft));
    EXPECT_TRUE(shown(layer, RoleLayer::kTagArrowRight));
}

// A refused cup list has to end like an empty one: a count of 0, both arrows hidden, and arrow
// handlers that can still be called without a row to move.
TEST_F(Profile, NoCupsOrAFailedListLeaveTheRowEmptyAndTheArrowsHidden) {
    MainScene* h = hall();
    fail("/User/GetUserCupList", "busy");
    roleInfo(1, 1);
    RoleLayer* layer = openProfile(h);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getCupCount(), 0);
    layer->onRight(nullptr);
    layer->onLeft(nullptr);
    EXPECT_FALSE(shown(layer, RoleLayer::kTagArrowLeft));
    EXPECT_FALSE(shown(layer, RoleLayer::kTagArrowRight));
}

TEST_F(Profile, OnlyACupWhollyInViewShowsItsTip) {
    RoleLayer* layer = openWith(6);
    ASSERT_NE(layer, nullptr);
    // Cup k covers 125k + offset to 125(k + 1) + offset, and both ends must lie within 0 to 500.
    // At -62.5 cup 0 starts at -62.5 and cup 4 ends at 562.5, so neither gets a tip; at -125 cup 4
    // covers 375 to 500 and just fits.
    const struct {
        float offset;
        int cup;
        bool tip;
    } cases[] = {{0, 0, true},      {0, 3, true},       {0, 4, false},   {-62.5f, 0, false},
                 {-62.5f, 1, true}, {-62.5f, 4, false}, {-125, 4, true}, {-250, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " cup " + std::to_string(c.cup));
        // Set without animation, so the offset already holds when the cup is pressed on the next
        // line.
        layer->getCupView()->setContentOffset(eng::Point(c.offset, 0), false);
        layer->onShowCup(cupItem(layer, c.cup));
        auto* tip = dynamic_cast<CupTipSprite*>(layer->getChildByTag(RoleLayer::kTagCupTip));
        EXPECT_EQ(tip != nullptr, c.tip);
        if (tip) {
            // The tip stands 50 to the right of the cup's middle: for cup 3 at offset 0 that is
            // 375 + 62.5 + 50 = 487.5 from the view's left position.
            EXPECT_FLOAT_EQ(tip->getPositionX(),
                            layer->getCupView()->getPositionX() + 125 * c.cup + 62.5f + 50 + c.offset);
            // The tip follows a scroll.
            layer->getCupView()->setContentOffset(eng::Point(c.offset - 10, 0), false);
            // The scroll callback is called by hand, so the check does not depend on the view
            // reporting the new offset itself.
            layer->scrollViewDidScroll(layer->getCupView());
            EXPECT_FLOAT_EQ(tip->getPositionX(),
                            layer->getCupView()->getPositionX() + 125 * c.cup + 62.5f + 50 + c.offset - 10);
        }
        // Runs for the cases without a tip as well, so hiding must also work when nothing is
        // shown. It also leaves the layer without a tip for the next case.
        layer->onHideCup(nullptr);
        EXPECT_EQ(layer->getChildByTag(RoleLayer::kTagCupTip), nullptr);
    }
}

// Walks the whole change: the edit button swaps the label for the box, the check on return enables
// or refuses, and the confirmation asks the service. The cases share one layer, so each starts
// from what the last one left.
TEST_F(Profile, NicknameConfirmFollowsTheCheck) {
    RoleLayer* layer = openWith(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getEditName(), nullptr);
    layer->onEditNickName(layer->getEditName());
    EXPECT_TRUE(layer->getNickBox()->isVisible());
    EXPECT_FALSE(layer->getNickLabel()->isVisible());
    EXPECT_EQ(layer->getNickBox()->getText(), "老玩家");
    ASSERT_TRUE(layer->getNameSure()->isVisible());
    // An entry has three outcomes: accepted, refused with a dialog and the old name put back in
    // the box, or unchanged, which disables the button without a dialog.
    const struct {
        const char* entry;
        bool enabled;
        bool refused;
    } cases[] = {
        {"老玩家", false, false},  // unchanged: nothing to confirm
        {"新的名字", true, false}, {"abc", false, true}, {"ab cd", false, true},
        {"好*名字", false, true},  {"", false, true},    {"good名字", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        layer->getNickBox()->setText(c.entry);
        // Setting the text is not enough; the check belongs to the box's return, so the test sends
        // that itself.
        layer->editBoxReturn(layer->getNickBox());
        EXPECT_EQ(layer->getNameSure()->isEnabled(), c.enabled);
        EXPECT_EQ(dialogText(layer) != "<none>", c.refused);
        if (c.refused) {
            EXPECT_EQ(layer->getNickBox()->getText(), "老玩家");
        }
        // The dialog is taken away so that the next case cannot mistake it for its own refusal.
        layer->removeChildByTag(ui::kTagMustDialog, true);
    }
    // Confirmed: the service is asked, and on success the label shows the new name for good.
    layer->getNickBox()->setText("新的名字");
    layer->editBoxReturn(layer->getNickBox());
    // The answer carries no name, so the new name checked below in the record and the label has to
    // come from the box.
    ok("/User/UpdateNickName", "{}");
    int edits = 0;
    // Counts the notifications. It is a local object registered with a shared centre, so it must
    // be taken off again before the test's scope ends.
    struct Counter : eng::Ref {
        int* n;
        void fired(eng::Ref*) { ++*n; }
    } counter;
    counter.n = &edits;
    eng::NotificationCenter::getInstance().addObserver(&counter, &Counter::fired, "GLOBAL_OB_EditUserName");
    layer->onEditNameOk(nullptr, 0);
    advance(0.2f);
    eng::NotificationCenter::getInstance().removeAllObservers(&counter);
    EXPECT_EQ(asked("/User/UpdateNickName"), 1);
    EXPECT_EQ(Global::instance()->UserInfo->NickName, "新的名字");
    EXPECT_EQ(layer->getNickLabel()->getString(), "新的名字");
    EXPECT_TRUE(layer->getNickLabel()->isVisible());
    EXPECT_FALSE(layer->getNickBox()->isVisible());
    // The edit button goes after one success although the role information granted two name
    // changes; this opened profile offers no second one.
    EXPECT_EQ(layer->getEditName(), nullptr);
    EXPECT_EQ(layer->getNameSure(), nullptr);
    EXPECT_EQ(edits, 1);
}

TEST_F(Profile, FromARoomNoClubAndNoEditRoleButTheNicknameChanges) {
    MainScene* h = hall();
    const struct {
        enFROM_TYPE from;
        bool club, editRole;
    } cases[] = {{FROM_TYPE_LOBBY, true, true}, {FROM_TYPE_GAME_ROOM, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        cups(2);
        roleInfo(1, 1);
        // Built directly, because the hall's head picture opens the profile with the lobby as its
        // origin and could not give the room's case.
        RoleLayer* layer = RoleLayer::create(c.from);
        ASSERT_NE(layer, nullptr);
        h->AddTopLayer(layer, CTopLayer::kEntrancePop, nullptr, true);
        advance(0.5f);
        EXPECT_EQ(layer->MenuItem(RoleLayer::kTagClub) != nullptr, c.club);
        EXPECT_EQ(layer->getEditRole() != nullptr, c.editRole);
        EXPECT_NE(layer->getEditName(), nullptr);
        h->CloseAllLayer(true);
        advance(0.5f);
    }
    // No avatar change left: no edit-role button from the hall either.
    cups(0);
    // With no changes left both edit buttons are missing, even though the profile comes from the
    // hall.
    roleInfo(0, 0);
    RoleLayer* layer = openProfile(h);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getEditRole(), nullptr);
    EXPECT_EQ(layer->getEditName(), nullptr);
}

// The tip needs no profile layer. hall() is called for the user record it writes: worth 1234567
// and title 2, which makes title 3 the next one.
TEST_F(Profile, WorthTipByTheNextTitlesType) {
    hall();
    const struct {
        int type;
        const char* second;
        const char* third;
    } cases[] = {{1, "您身价需要提升", "到5000，即可"},
                 {2, "您身价名次达到", "第100名，即可"},
                 {3, "您身价名次达到", "第100名，即可"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Json::Value list(Json::arrayValue);
        Json::Value next;
        next["ID"] = 3;
        // Both the minimum worth and the rank are given in each case, so the type alone decides
        // which is quoted: 5000 for type 1, rank 100 for types 2 and 3.
        next["PriceMin"] = 5000;
        next["PriceRank"] = 100;
        next["PriceTitle"] = "大富豪";
        next["Type"] = c.type;
        list.append(next);
        UserManage::instance()->setPriceConfig(list);
        PriceTipSprite* tip = PriceTipSprite::create();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->lineText(0), "总身价：1234567");
        EXPECT_EQ(tip->lineText(1), c.second);
        EXPECT_EQ(tip->lineText(2), c.third);
        EXPECT_EQ(tip->lineText(3), "成为大富豪");
    }
    // The highest title has no next one: only the worth.
    Global::instance()->UserInfo->PriceID = 3;
    PriceTipSprite* top = PriceTipSprite::create();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->lineText(0), "总身价：1234567");
    EXPECT_EQ(top->lineText(1), "");
}

TEST_F(Profile, PressingTheWorthTitleShowsItsTipUntilReleased) {
    RoleLayer* layer = openWith(0);
    ASSERT_NE(layer, nullptr);
    auto* title = dynamic_cast<MyMenuItemSprite*>(layer->MenuItem(RoleLayer::kTagWorthTitle));
    ASSERT_NE(title, nullptr);
    // The tip hangs on the item's selected state, so selecting and deselecting stands in for a
    // finger going down and up.
    title->setSelected(true);
    EXPECT_NE(dynamic_cast<PriceTipSprite*>(layer->getChildByTag(RoleLayer::kTagPriceTip)), nullptr);
    title->setSelected(false);
    EXPECT_EQ(layer->getChildByTag(RoleLayer::kTagPriceTip), nullptr);
}

TEST_F(Profile, ExperienceOfKnownAndUnknownLevels) {
    // An end of 0 means the level's need is unknown and gives an empty bar and no text. The bar
    // stops at 1 while the text goes on, so 300 of 200 is a full bar with 150%. The percentage is
    // cut, not rounded: 199 of 200 is 99.5 and reads 99%.
    const struct {
        int exp, end;
        float fraction;
        const char* text;
    } cases[] = {{0, 0, 0, ""},         {50, 0, 0, ""},    {50, 200, 0.25f, "25%"},
                 {300, 200, 1, "150%"}, {0, 200, 0, "0%"}, {199, 200, 0.995f, "99%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.exp) + "/" + std::to_string(c.end));
        EXPECT_FLOAT_EQ(RoleLayer::expFraction(c.exp, c.end), c.fraction);
        EXPECT_EQ(RoleLayer::expText(c.exp, c.end), c.text);
    }
    MainScene* h = hall();
    Json::Value levels(Json::arrayValue);
    Json::Value three;
    three["ID"] = 3;
    three["Exp"] = 200;
    levels.append(three);
    UserManage::instance()->setLevelList(levels);
    // The level list holds level 3 alone, so levels 0 and 9 are unknown and must leave out both
    // the fill and the text instead of dividing by a missing need.
    const struct {
        int level, exp;
        bool fill;
        const char* text;
    } screens[] = {
        {0, 50, false, nullptr}, {9, 50, false, nullptr}, {3, 50, true, "25%"}, {3, 300, true, "150%"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.level);
        // Written before the profile opens; the scripted role information has no level or
        // experience, so these come from the user record.
        user(2, s.level, s.exp);
        cups(0);
        roleInfo(1, 1);
        RoleLayer* layer = openProfile(h);
        ASSERT_NE(layer, nullptr);
        eng::Node* fill = layer->getChildByTag(RoleLayer::kTagExpFill);
        EXPECT_EQ(fill != nullptr, s.fill);
        if (fill) {
            EXPECT_LE(fill->getScaleX(), 1.0f);
        }
        auto* text = dynamic_cast<eng::LabelTTF*>(layer->getChildByTag(RoleLayer::kTagExpText));
        EXPECT_EQ(text != nullptr, s.text != nullptr);
        if (text && s.text) {
            EXPECT_EQ(text->getString(), s.text);
        }
        h->CloseAllLayer(true);
        advance(0.5f);
    }
}

// The profile first shows the login record and then, once the role information arrives, that
// answer's club and worth. Both states are read from the same layer.
TEST_F(Profile, TheRoleInformationReplacesTheLoginRecordsClubAndWorth) {
    Json::Value names(Json::arrayValue);
    Json::Value club;
    club["ClubID"] = 3;
    club["Name"] = "北京俱乐部";
    names.append(club);
    Club::instance()->setClubNameList(names);
    MainScene* h = hall();
    // Values that differ from the answer's club 3 and worth 1234567, so the change on screen can
    // be seen.
    Global::instance()->UserInfo->ClubID = 0;
    Global::instance()->UserInfo->Price = 600;
    cups(0);
    roleInfo(1, 1);  // club 3, worth 1234567
    // openProfile is not used here because it steps half a second, by which time the answers are
    // in and the first state is gone.
    h->MainTopLayerListener_onHead();
    RoleLayer* layer = topLayer<RoleLayer>(h);
    ASSERT_NE(layer, nullptr);
    // The node is looked up again at each call, so the check holds whether the layer changes its
    // label or replaces it.
    auto clubText = [layer] {
        auto* label = dynamic_cast<eng::LabelTTF*>(layer->getChildByTag(RoleLayer::kTagClubName));
        return label ? label->getString() : std::string("<none>");
    };
    auto worthText = [layer] {
        NumberLabel* number = findIn<NumberLabel>(layer->getChildByTag(RoleLayer::kTagWorth));
        return number ? number->getString() : std::string("<none>");
    };
    EXPECT_EQ(clubText(), "尚未加入");
    EXPECT_EQ(worthText(), "600");
    advance(0.5f);
    // The club list has the name with its ending 俱乐部, which the profile leaves off.
    EXPECT_EQ(clubText(), "北京");
    EXPECT_EQ(worthText(), "1,234,567");
    EXPECT_NE(layer->MenuItem(RoleLayer::kTagClub), nullptr);
    EXPECT_NE(layer->MenuItem(RoleLayer::kTagWorthTitle), nullptr);
}

TEST_F(Profile, ClubButtonOpensTheClubPageAfterTheProfileCloses) {
    MainScene* h = hall();
    cups(0);
    roleInfo(1, 1);
    RoleLayer* layer = openProfile(h);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getEntranceKind(), CTopLayer::kEntrancePop);
    // The button does not open the page at once. It notes the action on the hall and closes the
    // profile, and the hall acts when the close has finished, hence the full second stepped below.
    layer->onIntoClub(layer->MenuItem(RoleLayer::kTagClub));
    EXPECT_EQ(h->getAfterCloseAction(), MainScene::kAfterCloseClubs);
    advance(1.0f);
    // The hall's close callback ran the action: the user's club page is on top, the profile gone.
    EXPECT_EQ(topLayer<RoleLayer>(h), nullptr);
    ASSERT_NE(topLayer<ClubLayer>(h), nullptr);
    // Club 3 is the one from the role information.
    EXPECT_EQ(topLayer<ClubLayer>(h)->getClubId(), 3);
}

TEST_F(Profile, HeadPictureAndEditButtonStackTheProfileWithTheCloseCallback) {
    MainScene* h = hall();
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        cups(0);
        roleInfo(1, 1);
        // A leftover action from an earlier close. Opening the profile has to clear it, or closing
        // the profile would carry it out.
        h->setAfterCloseAction(MainScene::kAfterCloseLeague);
        if (way == 0) {
            // A finger on the top bar's head picture.
            auto* bar = dynamic_cast<CMainTopLayer*>(h->getChildByTag(MainScene::kTagTopBar));
            ASSERT_NE(bar, nullptr);
            eng::MenuItem* head = bar->MenuItem(CMainTopLayer::kTagHead);
            ASSERT_NE(head, nullptr);
            touchBegin(centreOf(head));
            touchEnd(centreOf(head));
        } else {
            h->menuEditUser(nullptr);
        }
        advance(0.5f);
        RoleLayer* layer = topLayer<RoleLayer>(h);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getFrom(), FROM_TYPE_LOBBY);
        EXPECT_EQ(h->getAfterCloseAction(), MainScene::kAfterCloseNone);
        // The transport keeps its requests over both passes, so the count grows by one with each
        // opening.
        EXPECT_EQ(asked("/User/GetRoleInfo"), way + 1);
        // Closed by the close button, the hall's callback runs with no action: nothing opens after.
        layer->onClose(layer->MenuItem(RoleLayer::kTagClose));
        advance(1.0f);
        EXPECT_TRUE(h->getStack().empty());
    }
}

TEST_F(Profile, ATouchOutsideTheFrameAndItsPanelsCloses) {
    RoleLayer* layer = openWith(0);
    ASSERT_NE(layer, nullptr);
    // openWith does not hand back the hall, so it is taken from the running scene.
    MainScene* h = hallOf(running());
    touchBegin(VisibleRect::center());
    touchEnd(VisibleRect::center());
    EXPECT_EQ(topLayer<RoleLayer>(h), layer);
    // The left panel's outer edge, past the frame's side: still the profile.
    const eng::Rect frame = layer->getChildByTag(RoleLayer::kTagFrame)->boundingBox();
    const eng::Point edge(VisibleRect::center().x - 485, VisibleRect::center().y - 100);
    // Makes sure the point really lies outside the frame; otherwise the touch would prove nothing
    // about the panel beside it.
    ASSERT_LT(edge.x, frame.getMinX());
    touchBegin(edge);
    touchEnd(edge);
    // A close set off by the touch would be over by now, so the layer still on top means that none
    // began.
    advance(1.0f);
    EXPECT_EQ(topLayer<RoleLayer>(h), layer);
    touchBegin(eng::Point(2, 2));
    touchEnd(eng::Point(2, 2));
    advance(1.0f);
    EXPECT_TRUE(h->getStack().empty());
}

}  // namespace
}  // namespace halltest

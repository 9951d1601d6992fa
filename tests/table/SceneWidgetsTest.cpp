// The table scene's widgets at work: the info bar's signal, the stamina dialog opened once, the play-type
// animations and their cleaning, the task button's light, the combo badge, the end of auto-play at the
// end of a hand, and the task shortcut inside the mode being played.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/text/LabelTTF.h"
#include "game/platform/JniUtils.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/CProcess.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/table/dialogs/CMenuPlayer.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/VisibleRect.h"
#include "sdk/javaside/JavaCaller.h"
#include "tests/table/SceneKit.h"

namespace {

// Answers the signal and the battery as a phone would.
class PhoneSide : public jside::JavaCaller {
public:
    // The answer depends on the method's name alone. Any other method gets false with the result
    // left untouched, so the caller has to manage without a value.
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const std::vector<jside::JavaArg>&, jside::JavaResult* result) override {
        if (method == "getNetWorkSignal") {
            result->number = signal;
            return true;
        }
        if (method == "getPowerPercent") {
            result->number = 60;
            return true;
        }
        return false;
    }
    int signal = 4;
};

// Works on an info layer built on its own, without the table scene, so the signal bar can be read
// straight after creation.
class InfoBar : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game.plist");
    }
    void TearDown() override {
        // The caller is handed over as a plain pointer to a member of this fixture. It is taken
        // back here, while phone is still alive, so that nothing can call into a destroyed object
        // afterwards.
        JniUtils_setJavaCaller(nullptr);
        UiFixture::TearDown();
    }
    // Builds a fresh info layer while the phone reports the given signal and returns what the
    // signal bar shows. The bar is read without a single step in between, so the signal and the
    // caller must be set before create(). Any failed lookup gives -1, which none of the expected
    // bar counts can match.
    int bars(int signal) {
        phone.signal = signal;
        JniUtils_setJavaCaller(&phone);
        CLayerGameInfo* info = CLayerGameInfo::create();
        EXPECT_NE(info, nullptr);
        if (!info) return -1;
        eng::Node* item = info->MenuItem(CLayerGameInfo::kTagTime);
        // The cast gives null both for a missing child and for a child of another type, so either
        // case ends in the -1 below.
        CProcess* bar =
            item ? dynamic_cast<CProcess*>(item->getChildByTag(CMenuItemTime::kTagSignal)) : nullptr;
        EXPECT_NE(bar, nullptr);
        return bar ? bar->GetProcessValue() : -1;
    }
    PhoneSide phone;
};

// The signals 2 and 1 matter as much as the odd ones: a bar stuck at four would pass the first
// three checks.
TEST_F(InfoBar, SignalOutsideOneToFourShowsFourBars) {
    EXPECT_EQ(bars(0), 4);
    EXPECT_EQ(bars(5), 4);
    EXPECT_EQ(bars(-1), 4);
    EXPECT_EQ(bars(2), 2);
    EXPECT_EQ(bars(1), 1);
}

class SceneWidgets : public scenekit::SceneFixture {};

TEST_F(SceneWidgets, StaminaDialogOpensOnceBetweenHands) {
    // The first figure is the stamina, 20 here, and the dialog must show this same number below.
    table->GetData()->initPlayerInfo(20, 100, 0, 100, 0, 0);
    EXPECT_TRUE(table->GR_GetDrug());
    CDlgBuyHP* dlg = table->GetBuyHPDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->getTag(), CGameScene::kTagBuyHP);
    EXPECT_EQ(dlg->GetHP(), 20);
    // The second request also answers true, yet it must find the open dialog instead of stacking
    // another. The count below proves it, since each matching layer adds one.
    EXPECT_TRUE(table->GR_GetDrug());
    int dialogs = 0;
    for (CTopLayer* layer : table->getStack()) dialogs += layer->getTag() == CGameScene::kTagBuyHP;
    EXPECT_EQ(dialogs, 1);
    tagDRUG_INFO offers[2] = {{30, 100}, {60, 180}};
    // The offers arrive after the dialog has opened and must reach the one already on the stack,
    // which is why the earlier pointer is asked.
    table->RES_GetDrug(offers, 2);
    EXPECT_EQ(dlg->GetOfferCount(), 2);
}

// Each type is played at seat 2, whose nodes carry kTagTypeAni0 + 2. Plain singles and pairs leave
// no node, while the other four types leave exactly one.
TEST_F(SceneWidgets, PlayTypeAnimationsTakeTheSeatsTagAndGoWithItsPlay) {
    struct Row {
        unsigned int type;
        int nodes;  // nodes with the seat's tag right after the play
    };
    const Row rows[] = {{Three_1, 1}, {Four_2_Couple, 1}, {ABT_Three_1, 1},
                        {Bomb, 1},    {Single, 0},        {Couple, 0}};
    for (const Row& r : rows) {
        table->PlayThrowAni(2, r.type);
        int n = 0;
        for (eng::Node* child : table->getChildren()) n += child->getTag() == CGameScene::kTagTypeAni0 + 2;
        EXPECT_EQ(n, r.nodes) << std::hex << r.type;
        // Cleaning inside the loop does two jobs: it is checked itself, and it lets the next row
        // count from zero nodes.
        table->CleanThrowAni(2);
        EXPECT_EQ(table->getChildByTag(CGameScene::kTagTypeAni0 + 2), nullptr);
    }
    // The rocket leaves a cloud under the same tag once it flies; cleaning takes both.
    table->PlayThrowAni(0, BOMB_2King);
    // Half a second brings the rocket into flight. Counting right after the play would be too
    // early for the second node.
    advance(0.5f);
    int n = 0;
    for (eng::Node* child : table->getChildren()) n += child->getTag() == CGameScene::kTagTypeAni0;
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(table->played("fly_huojian"));
    // With -1 in place of a seat's number the cleaning must reach seat 0's nodes as well.
    table->CleanThrowAni(-1);
    EXPECT_EQ(table->getChildByTag(CGameScene::kTagTypeAni0), nullptr);
}

TEST_F(SceneWidgets, PlayPushSpeaksWithTheThrowersVoice) {
    start(firstCards(17));
    // The turn is kept as a view, not as a chair: 0 is the left seat, which is about to play.
    // NextChair below is a chair, and chair 2 is the right seat.
    table->GetData()->m_Turn = 0;
    CSKTable rules;
    tagTHROW_CARDS p{};
    p.UserID = scenekit::kLeft;
    p.NextChair = 2;
    int pair[2] = {8, 21};  // two tens
    // Fills in the type, value and cards of the play from the bare ids, so the notification
    // carries a complete combination.
    rules.IsValidCards(pair, 2, &p.Unite);
    table->NTF_ThrowCards(&p, false);
    EXPECT_TRUE(table->played("throw"));
    EXPECT_TRUE(table->played("1010"));
}

// A seat passed on the play that ends the hand: its "pass" bubble goes with the last play, and the end of
// the hand brings none back.
TEST_F(SceneWidgets, PlayingOutClearsThePassBubbleOfTheSeatBefore) {
    start(firstCards(17));
    // The own chair is 0 in this scene, so chair 1 becomes view 0 on the left and chair 2 becomes
    // view 2 on the right. The own seat is view 1.
    const int left = table->Index(1), right = table->Index(2);
    table->GetData()->m_Turn = left;
    CSKTable rules;
    tagTHROW_CARDS tens{};
    tens.UserID = scenekit::kLeft;
    tens.NextChair = 2;
    int low[2] = {8, 21};
    rules.IsValidCards(low, 2, &tens.Unite);
    table->NTF_ThrowCards(&tens, false);
    tagPASS_CARDS pass{};
    pass.UserID = scenekit::kRight;
    pass.NextChair = 0;
    table->NTF_PassCards(&pass);
    // The bubble has to be up at this point, otherwise the null checks further down would pass
    // without proving anything.
    ASSERT_STREQ(table->BubbleInfo(right), "g_play_pass_cards.png");

    tagTHROW_CARDS last{};
    last.UserID = scenekit::kOwn;
    // No chair follows, because this play empties the own hand and ends the round of turns.
    last.NextChair = -1;
    int high[2] = {11, 24};  // two kings, the own last cards
    rules.IsValidCards(high, 2, &last.Unite);
    table->NTF_ThrowCards(&last, false);
    for (int view : {left, 1, right}) EXPECT_EQ(table->BubbleInfo(view), nullptr) << "view " << view;
    // The views are checked a second time because the end of the hand draws the seats anew. The
    // null stands where other tests pass the cards left in the hands.
    table->NTF_GameWin(true, 0, 0, 100, 50, 0, 0, nullptr, false);
    for (int view : {left, 1, right}) EXPECT_EQ(table->BubbleInfo(view), nullptr) << "view " << view;
}

TEST_F(SceneWidgets, FinishedTaskLightsAndBouncesTheTaskButton) {
    eng::MenuItem* task = table->GetButton(CGameScene::kTagTask);
    ASSERT_NE(task, nullptr);
    // Copied before the light goes on, as the bounce moves the button itself and the test needs
    // the resting place to compare with.
    const eng::Point home = task->getPosition();
    Global::instance()->TaskInfo.Done = 1;
    table->OB_UpdateTask(nullptr);
    ASSERT_NE(table->getChildByTag(CGameScene::kTagTaskLight), nullptr);
    // This moment falls inside the bounce, so the height must differ from the resting one.
    advance(0.35f);
    EXPECT_NE(task->getPosition().y, home.y);
    Global::instance()->TaskInfo.Done = 0;
    table->OB_UpdateTask(nullptr);
    EXPECT_EQ(table->getChildByTag(CGameScene::kTagTaskLight), nullptr);
    // The bounce is cut short at an arbitrary height, so stopping the action alone would leave the
    // button off its place. It has to be put back exactly.
    EXPECT_EQ(task->getPosition().y, home.y);
}

// The arguments used here are the view, stamina, luck, rank score and combo wins. A combo of 2
// brings the badge in to 140 left of the right edge, 3 makes the number pulse, and 0 sends the
// badge to 100 beyond the edge.
TEST_F(SceneWidgets, ComboBadgeSlidesInPulsesAndLeaves) {
    eng::Node* badge = table->getChildByTag(CGameScene::kTagComboBadge);
    CSprNumber* number = static_cast<CSprNumber*>(table->getChildByTag(CGameScene::kTagComboNumber));
    ASSERT_TRUE(badge && number);
    const float right = VisibleRect::right().x;
    table->UpdatePlayerInfo(1, 100, 0, 7, 2, false, false);
    advance(0.4f);
    EXPECT_FLOAT_EQ(badge->getPositionX(), right - 140);
    EXPECT_EQ(number->GetNumber(nullptr), 2);
    table->UpdatePlayerInfo(1, 100, 0, 7, 3, false, false);
    advance(0.1f);
    EXPECT_GT(number->getScale(), 1.0f);
    // Gives the pulse time to finish before the combo drops to zero, so the slide out starts from
    // rest.
    advance(0.6f);
    table->UpdatePlayerInfo(1, 100, 0, 7, 0, false, false);
    advance(0.4f);
    EXPECT_FLOAT_EQ(badge->getPositionX(), right + 100);
    CSprNumber* rank = static_cast<CSprNumber*>(table->getChildByTag(CGameScene::kTagRankScore));
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->GetNumber(nullptr), 7);
    // The score can also change by itself, without a full player update, and must reach the same
    // number sprite.
    table->UpdateRankScore(12);
    EXPECT_EQ(rank->GetNumber(nullptr), 12);
}

// Auto-play must be over in both places: the flag of view 1 in the data and the layer on the
// stack. The result dialog then has to be the topmost layer, with nothing left above it.
TEST_F(SceneWidgets, EndOfTheHandEndsAutoPlayBeforeTheDialog) {
    start(firstCards(17));
    table->SetPlayerComputer(1, true);
    ASSERT_NE(table->getChildByTag(CGameScene::kTagComputer), nullptr);
    table->NTF_GameWin(true, 0, 0, 100, 50, 0, 0, nullptr, false);
    EXPECT_EQ(table->GetData()->m_Computer[1], 0);
    for (CTopLayer* layer : table->getStack()) EXPECT_NE(layer->getTag(), CGameScene::kTagComputer);
    ASSERT_FALSE(table->getStack().empty());
    EXPECT_EQ(table->getStack().back()->getTag(), CGameScene::kTagResult);
}

// The lowest point of a seat's open hand, in the scene's space.
float openHandBottom(CGameScene* table, int view) {
    CCardsBatch* row = table->GetCardManager()->GetHandRow(view);
    // Starts far above any screen, so a missing row or a row with no visible card returns this
    // huge value and never lowers the result.
    float bottom = 1e9f;
    if (!row) return bottom;
    for (eng::Node* card : row->getChildren()) {
        if (!card->isVisible()) continue;
        const eng::Rect box = card->boundingBox();
        // A card's box is given in the row's own space, so its lower left corner is moved into the
        // scene's space before heights are compared.
        bottom = std::min(bottom, row->convertToWorldSpace(box.origin).y);
    }
    return bottom;
}

// What a top seat's name must not touch at a hand's end: every shown card of both top seats, the heads,
// the switch button and the side board with its two buttons under the right seat; it stays whole on the
// screen.
void expectNameClear(CGameScene* table, int view) {
    const eng::Rect name = table->getChildByTag(CGameScene::kTagName0 + view)->boundingBox();
    const eng::Rect screen(VisibleRect::leftBottom(), VisibleRect::getVisibleRect().size);
    // With both opposite corners inside the screen the whole box is inside, so two points are
    // enough.
    EXPECT_TRUE(screen.containsPoint(name.origin) &&
                screen.containsPoint(name.origin + eng::Point(name.size.width, name.size.height)))
        << view;
    for (int seat : {0, 2}) {
        CCardsBatch* row = table->GetCardManager()->GetHandRow(seat);
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_NE(row, nullptr);
        for (eng::Node* card : row->getChildren()) {
            if (!card->isVisible()) continue;
            const eng::Rect box = card->boundingBox();
            const eng::Rect world(row->convertToWorldSpace(box.origin), box.size);
            EXPECT_FALSE(name.intersectsRect(world)) << view << " over a card of " << seat;
        }
    }
    std::vector<eng::Node*> others = {table->GetHead(0),
                                      table->GetHead(2),
                                      table->GetRankBtn(),
                                      table->GetButton(CGameScene::kTagTask),
                                      table->GetButton(CGameScene::kTagSwitch),
                                      table->getChildByTag(CGameScene::kTagTaskBoard)};
    for (eng::Node* other : others) {
        if (!other) continue;
        // These nodes need not be direct children of the table, so each box goes through its own
        // parent's space before it is compared with the name's.
        const eng::Rect box(other->getParent()->convertToWorldSpace(other->boundingBox().origin),
                            other->boundingBox().size);
        EXPECT_FALSE(name.intersectsRect(box)) << view << " over tag " << other->getTag();
    }
}

TEST_F(SceneWidgets, OpenHandsAtTheEndLeaveTheTopNamesReadable) {
    start(firstCards(17));
    // Rows go by chair, not by view, hence the table->Chair() calls when they are filled. The
    // slots start at -1 because 0 is a real card id.
    int cards[3][kMaxHandCards];
    for (auto& hand : cards)
        for (int& id : hand) id = -1;
    // The left seat still holds eleven cards; the right seat has played out.
    for (int i = 0; i < 11; ++i) cards[table->Chair(0)][i] = 20 + i;
    eng::Node* left = table->getChildByTag(CGameScene::kTagName0);
    eng::Node* right = table->getChildByTag(CGameScene::kTagName0 + 2);
    ASSERT_TRUE(left && right);
    const eng::Point before = left->getPosition();
    const eng::Point rightBefore = right->getPosition();
    table->NTF_GameWin(true, 0, 0, 100, 50, 0, 0, cards, false);
    EXPECT_GT(openHandBottom(table, 0), 0);
    expectNameClear(table, 0);
    // The right seat shows no cards, so nothing pushes its name and it must not have moved at all.
    EXPECT_EQ(right->getPosition(), rightBefore);
    // The next hand puts the name back under the head.
    start(firstCards(17));
    // Position and anchor are both compared: the same position with another anchor would draw the
    // text in a different place.
    EXPECT_EQ(left->getPosition(), before);
    EXPECT_EQ(left->getAnchorPoint(), eng::Point(0.5f, 0.5f));
}

// The right seat's open hand reaches down to the side board: its name stays clear of both, as the left's.
TEST_F(SceneWidgets, BothOpenHandsLeaveBothNamesClear) {
    start(firstCards(17));
    int cards[3][kMaxHandCards];
    for (auto& hand : cards)
        for (int& id : hand) id = -1;
    // The left seat gets the ids 0 to 16 and the right seat 17 to 33, so no card lies in both
    // hands.
    for (int seat : {0, 2})
        for (int i = 0; i < 17; ++i) cards[table->Chair(seat)][i] = (seat == 0 ? 0 : 17) + i;
    table->NTF_GameWin(true, 0, 0, 100, 50, 0, 0, cards, false);
    for (int view : {0, 2}) {
        eng::LabelTTF* name = static_cast<eng::LabelTTF*>(table->getChildByTag(CGameScene::kTagName0 + view));
        // The text is replaced after the hand's end has placed the label. The box therefore grows
        // about the anchor already chosen and must still be clear of everything.
        name->setString("六个汉字名字");  // twelve bytes, as long as the game's shortened names get
        expectNameClear(table, view);
    }
}

TEST_F(SceneWidgets, TaskShortcutInsideItsOwnModeSaysSo) {
    Global::instance()->TaskInfo.TaskSence = 2;  // the Versus room: this table's mode
    table->MenuTaskGo();
    EXPECT_FALSE(table->getStack().empty());
    table->CloseAllLayer(true);
    // Gives the closed layers some frames to go, so the empty stack expected below says something
    // about the second call alone.
    steps(30);
    Global::instance()->TaskInfo.TaskSence = 1;
    table->MenuTaskGo();
    EXPECT_TRUE(table->getStack().empty());
}

}  // namespace

namespace {

class SceneSwitch : public scenekit::SceneFixture {};

// A bar at the top edge's own height lies just above the screen, and one lowered by its height is
// in full view. After each switch one of the two must be in and the other out.
TEST_F(SceneSwitch, InfoBarAndTopMenuTakeTurnsAtTheTopEdge) {
    const float top = VisibleRect::top().y;
    CLayerGameInfo* info = table->GetGameInfo();
    eng::Node* menu = table->GetGameSet();
    ASSERT_TRUE(table->IsGameInfoShown());
    table->OnBtnSwitch(table->GetButton(CGameScene::kTagSwitch));
    // The flag turns over at once, while the two bars still need the following 0.45 seconds to
    // slide.
    EXPECT_FALSE(table->IsGameInfoShown());
    advance(0.45f);
    EXPECT_FLOAT_EQ(info->getPositionY(), top);
    EXPECT_FLOAT_EQ(menu->getPositionY(), top - menu->getContentSize().height);
    table->OnBtnSwitch(nullptr);
    advance(0.45f);
    EXPECT_FLOAT_EQ(info->getPositionY(), top - info->getContentSize().height);
    EXPECT_FLOAT_EQ(menu->getPositionY(), top);
}

}  // namespace

namespace {

class SceneHeads : public scenekit::SceneFixture {};

// The tip is found by its type among the table's direct children. Null means that none has been
// made yet.
CPlayerInfoTip* tipOf(eng::Node* table) {
    for (eng::Node* child : table->getChildren())
        if (CPlayerInfoTip* tip = dynamic_cast<CPlayerInfoTip*>(child)) return tip;
    return nullptr;
}

TEST_F(SceneHeads, HeadsShowTheirSeatsAndThePressedHeadItsTip) {
    start(firstCards(17));
    for (int v = 0; v < 3; ++v) {
        CMenuPlayer* head = dynamic_cast<CMenuPlayer*>(table->GetHead(v));
        ASSERT_NE(head, nullptr) << v;
        EXPECT_EQ(head->GetKind(), v);
        EXPECT_EQ(head->GetAvatar(), table->GetData()->m_AvatarID[v]);
    }
    EXPECT_EQ(tipOf(table), nullptr);
    table->OnBtnPlayerDown(table->GetHead(2));
    CPlayerInfoTip* tip = tipOf(table);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    // The right head stands near the screen's edge, so its tip has to open on the left of it.
    EXPECT_LT(tip->getPositionX(), table->GetHead(2)->getPositionX());
    table->OnMenuPlayerUp(nullptr);
    // The pointer is still used after the release, so letting go must hide the tip and not free
    // it.
    EXPECT_FALSE(tip->isVisible());
    // Auto-play and offline marks follow the seat's flags; a new hand takes them off.
    table->NTF_PlayerComputer(1, true);  // chair 1 is the left seat
    EXPECT_EQ(table->GetData()->m_Computer[0], 1);
    table->Reset();
    EXPECT_EQ(table->GetData()->m_Computer[0], 0);
    EXPECT_EQ(dynamic_cast<CMenuPlayer*>(table->GetHead(0))->GetAvatar(), 0);
}

}  // namespace

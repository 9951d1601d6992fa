// The Versus room's guides, dialogs and failures: the rules panel, the first-visit and out-of-gold guides,
// the gold shop, relief gold, refused room entries and the ways out of the room.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/cb/core/RoomRules.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/modes/cb/room/RoomGuides.h"
#include "game/session/Global.h"
#include "game/session/UserManage.h"
#include "game/table/GameRecords.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameCB {

namespace {

// Shows the room's rules, guides and relief dialog, and turns their buttons into a start, a shop
// visit or a logout. While the first-visit guide is open, m_bFirstGuideOpen keeps SetDefaultRoom
// from showing the quick start, and the guide's button clears it. m_bGoToTZ joins the out-of-gold
// guide to the logout: it is set before the request, makes RES_LogoutRoom head for the Challenge
// instead of the usual way out, and is dropped when the logout fails.
const char* const kRules[] = {
    "1.入场扣除入场费兑换为相等体力.",
    "2.出场会返还剩余体力相等额金币.",
};
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

}  // namespace

// The rules panel.

void CRoomSceneEx::OnBtnRuleDown(eng::Ref*) {
    eng::Node* panel = getChildByTag(kTagRulePanel);
    // The panel is built on the first press and found by its tag afterwards; releasing the button
    // only hides it.
    if (!panel) {
        std::vector<eng::LabelTTF*> lines;
        float width = 0, height = 0;
        for (const char* text : kRules) {
            eng::LabelTTF* line = eng::LabelTTF::create(text, "Arial", kRuleFont);
            if (!line) continue;
            line->setAnchorPoint(eng::Point(0, 1));
            width = std::max(width, line->getContentSize().width);
            height += line->getContentSize().height + kRuleLineGap;
            lines.push_back(line);
        }
        // The board is stretched round the lines, so that no line runs past it.
        eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_info_bg.png");
        back->setContentSize(eng::Size(width + 2 * kRulePadding, height + 2 * kRulePadding));
        float y = back->getContentSize().height - kRulePadding;
        for (eng::LabelTTF* line : lines) {
            line->setPosition(kRulePadding, y);
            y -= line->getContentSize().height + kRuleLineGap;
            back->addChild(line);
        }
        back->setAnchorPoint(eng::Point(1, 0.5f));
        // The rule button is anchored at its right edge, so its x less its width is its left edge.
        // The panel's right edge stands kRulePanelLeft further left, clear of the finger's button.
        if (const eng::Node* rule = MenuItem(kTagRule))
            back->setPosition(rule->getPositionX() - rule->getContentSize().width - kRulePanelLeft,
                              rule->getPositionY());
        addChild(back, 3, kTagRulePanel);
        panel = back;
    }
    panel->setVisible(true);
}

void CRoomSceneEx::OnBtnRuleUp(eng::Ref*) {
    if (eng::Node* panel = getChildByTag(kTagRulePanel)) panel->setVisible(false);
}

// The guides and the shop.

void CRoomSceneEx::ShowFirstVisitGuide() {
    // Marked as seen before anything is built, so the bit is set even when the guide below cannot
    // be shown.
    UserManage::instance()->updateTriggerStatus(kFirstVisitBit, true);
    eng::Node* quick = MenuItem(kTagQuickStart);
    CRichColorLabel* title = CRichColorLabel::create("Arial", kGuideFont);
    CRichColorLabel* text = CRichColorLabel::create("Arial", kGuideFont);
    if (!quick || !title || !text) return;
    // The room at index 0 is the one whose rewards RES_GetRoomList asked for, so its level is the
    // key to look under.
    const tagROOM_INFO first = m_RoomData.GetRoomInfoByIndex(0);
    const auto rows = m_RoomData.m_RewardItems.find(first.Level);
    // Without rows for this level the count is -1 and the title leaves it out. A count of 5 would
    // put a yellow 5 in the title.
    const int bouts = rows == m_RoomData.m_RewardItems.end() ? -1 : FirstGuideBout(rows->second);
    title->AddString("先从", kWhite, 0);
    title->AddString(first.GetRoomName(), kYellow, 0);
    if (bouts > 0) {
        title->AddString("开始吧，每隔", kWhite, 0);
        title->AddString(std::to_string(bouts).c_str(), kYellow, 0);
        title->AddString("局，你就能", kWhite, 0);
    } else {
        // Without a reach-bout row there is no count to name.
        title->AddString("开始吧，你就能", kWhite, 0);
    }
    guides::AddGrowthText(text);
    // The guide's button is a copy of the quick start where it stands.
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_btn_quick_start0.png");
    picture->setAnchorPoint(quick->getAnchorPoint());
    // The position is changed to one counted from the visible area's lower left corner. With that
    // corner at x 40, a button at 900 becomes 860.
    picture->setPosition(quick->getPosition() - VisibleRect::leftBottom());
    GuideLayer* guide = GuideLayer::create(BROKER_LEFT, title, text, picture,
                                           static_cast<SEL_DialogHandler>(&CRoomSceneEx::onGuideStartGame),
                                           "guide_know_0.png");
    if (!guide) return;
    guide->m_bKeepOpen = true;
    // Set only once the guide exists, because its button is what clears the flag. Set earlier, a
    // failed guide would leave the quick start hidden.
    m_bFirstGuideOpen = true;
    quick->setVisible(false);
    AddTopLayer(guide, kEntranceNone, nullptr, true);
}

void CRoomSceneEx::onGuideStartGame(eng::Ref*, unsigned int) {
    // Cleared first, so that a reload from here on may show the quick start again. The start then
    // runs with a null sender and plays no press sound of its own.
    m_bFirstGuideOpen = false;
    if (eng::Node* quick = MenuItem(kTagQuickStart)) quick->setVisible(true);
    OnBtnQuickStart(nullptr);
}

void CRoomSceneEx::ShowOutOfGoldGuide() {
    GuideLayer* guide =
        guides::MakeOutOfGoldGuide(kGuideFont, static_cast<SEL_DialogHandler>(&CRoomSceneEx::onShowGoldLayer),
                                   static_cast<SEL_DialogHandler>(&CRoomSceneEx::OnGuideGoToTZ));
    if (guide) AddTopLayer(guide, kEntranceNone, nullptr, true);
}

void CRoomSceneEx::onShowGoldLayer(eng::Ref*, unsigned int) {
    guides::OpenGoldShop(this);
}

void CRoomSceneEx::OnGuideGoToTZ(eng::Ref*, unsigned int) {
    // Has to be set before the logout is sent, since RES_LogoutRoom chooses the destination by it.
    m_bGoToTZ = true;
    GR_LogoutRoom();
}

// Relief gold.

void CRoomSceneEx::OB_UpdateWealth(eng::Ref*) {
    checkHelpInfo(m_RoomData.m_PlayerInfo.HelpCount, &m_RoomData.m_HelpInfo);
    // The default room depends on the gold, so a change of wealth rebuilds the cards to move the
    // mark and the scroll position.
    ReloadRoomItem();
}

void CRoomSceneEx::RES_AddHelpGold(tagADD_HELP_GOLD* gold) {
    if (!gold) return;
    m_RoomData.m_PlayerInfo.HelpCount = gold->Times;
    CRoomScene::RES_AddHelpGold(gold, &m_RoomData.m_HelpInfo);
    ShowReliefDialog(*gold);
}

void CRoomSceneEx::ShowReliefDialog(const tagADD_HELP_GOLD& gold) {
    // The threshold and the daily limit come from the stored rule, the grant's number and amount
    // from the reply.
    const tagHELP_INFO& rule = m_RoomData.m_HelpInfo;
    CRichColorLabel* text =
        guides::MakeReliefText(kReliefFont, rule.Threshold, gold.Times, gold.Gold, rule.Most);
    if (!text) return;
    showInfoDialog(text);
}

// Failures and the ways out.

int CRoomSceneEx::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    // The base class is asked first, and any result other than 0 means it has dealt with the
    // failure.
    if (int handled = CRoomScene::NTF_ResponseFailed(waitId, result, body, len)) return handled;
    if (m_RoomData.m_nSelRoomID > 0) {
        const std::string text =
            EnterFailureText(m_RoomData.GetRoomInfoByID(m_RoomData.m_nSelRoomID), result);
        // An empty text means this result has no wording as a failed entry, and the logout check
        // below still gets its turn.
        if (!text.empty()) {
            Toast::show(text.c_str(), kFailureToastSeconds, this);
            return 1;
        }
    }
    if (waitId == table::kWaitLogout) {
        // The server would not let the player out: the link is taken as lost.
        m_bGoToTZ = false;
        OnSocketClose(nullptr, 0);
        return 1;
    }
    return 0;
}

void CRoomSceneEx::RES_LogoutRoom() {
    if (!m_bGoToTZ) {
        CRoomScene::RES_LogoutRoom();
        return;
    }
    // Out to the Challenge: the hall enters it by itself on arrival.
    SetLeaving(true);
    // Written before the scene changes, because the hall reads it on arrival.
    Global::instance()->UserInfo->GameStatus = static_cast<int>(GAME_TYPE_TZ);
    BackToMainScene(true);
}

}  // namespace GameCB

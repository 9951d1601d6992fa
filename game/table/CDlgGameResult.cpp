// The base result dialog's layout and its three flows.
#include "game/table/CDlgGameResult.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "game/platform/HelperActions.h"
#include "game/table/CGameScene.h"
#include "game/table/effects/CSprWinLose.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds a panel with three disabled buttons, then waits for SetGameResult to drop in the banner
// and enable them. A press runs a virtual handler, which passes the decision to the table scene.
// That scene is looked up as the direct parent at the moment of the press, so the dialog must be a
// child of a CGameScene for a button to have any effect on the game.
CDlgGameResult* CDlgGameResult::create() {
    CDlgGameResult* dlg = new CDlgGameResult();
    if (!dlg->init()) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgGameResult::init() {
    if (!BaseLayer::init()) return false;
    const eng::Point p = VisibleRect::center();
    eng::Sprite* back = eng::Sprite::create("bg_common_tip.png");
    if (back) {
        back->setPosition(p);
        addChild(back);
        m_pBackground = back;
    }
    // Each entry names the member that receives its button, so the loop can fill all three and the
    // callbacks below can use them.
    struct Button {
        const char* normal;
        const char* disabled;
        float dx;
        MyMenuItemSprite** slot;
    } buttons[3] = {
        {"g_game_result_btn_leave0.png", "g_game_result_btn_leave1.png", -240, &m_pLeave},
        {"g_game_result_btn_heal0.png", "g_game_result_btn_heal1.png", 0, &m_pHeal},
        {"g_game_result_btn_continue0.png", "g_game_result_btn_continue1.png", 240, &m_pContinue}};
    for (Button& b : buttons) {
        MyMenuItemSprite* item = MyMenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameNameOrEmpty(b.normal), nullptr,
            eng::Sprite::createWithSpriteFrameNameOrEmpty(b.disabled), nullptr, nullptr);
        item->setPosition(p + eng::Point(b.dx, -145));
        // Disabled until SetGameResult, so no decision can be made before the result is known.
        item->setEnabled(false);
        AddMenuItem(item, 0, -1);
        *b.slot = item;
    }
    // Through the virtual table, so a mode's override is what its button calls.
    m_pLeave->setCallback([this](eng::Ref* s) { OnBtnGameLeave(s); });
    m_pHeal->setCallback([this](eng::Ref* s) { OnBtnHeal(s); });
    m_pContinue->setCallback([this](eng::Ref* s) { OnBtnContinue(s); });
    return true;
}

// Null without a parent or under a parent of another class, so callers check it.
CGameScene* CDlgGameResult::Table() const {
    return dynamic_cast<CGameScene*>(getParent());
}

void CDlgGameResult::SetGameResult(bool win) {
    // A second call replaces the banner instead of stacking another one on it.
    removeChildByTag(kTagBanner);
    eng::Sprite* banner = CSprWinLose::create(win);
    if (!banner)
        banner = eng::Sprite::createWithSpriteFrameNameOrEmpty(win ? "g_game_result_win.png"
                                                                   : "g_game_result_lose.png");
    banner->setPosition(VisibleRect::top());
    banner->setVisible(false);
    addChild(banner, 1, kTagBanner);
    // The banner waits unseen at the top for 0.3 seconds, then drops to 181 above the centre.
    banner->runAction(eng::Sequence::create({eng::DelayTime::create(0.3f), eng::Show::create(),
                                             CreateDropAction(VisibleRect::center() + eng::Point(0, 181))}));
    for (MyMenuItemSprite* b : {m_pLeave, m_pHeal, m_pContinue}) b->setEnabled(true);
}

void CDlgGameResult::OnBtnGameLeave(eng::Ref* sender) {
    if (!isVisible()) return;
    // The back key passes a null sender, which keeps it silent.
    if (sender) ui::audio().playPressEffect();
    if (CGameScene* table = Table()) table->OnGameLeave();
}

void CDlgGameResult::OnBtnHeal(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // Fetched before CloseLayer, because the lookup depends on the parent, which closing may take
    // away.
    CGameScene* table = Table();
    LockLayer(false);
    CloseLayer();
    if (table) table->GR_GetDrug();
}

void CDlgGameResult::OnBtnContinue(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // Unlike healing, this does not close the dialog itself.
    LockLayer(false);
    if (CGameScene* table = Table()) table->GR_Continue();
}

bool CDlgGameResult::baseKeyBackClicked() {
    OnBtnGameLeave(nullptr);
    return false;
}

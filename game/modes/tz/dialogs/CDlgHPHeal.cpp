// The Challenge's waiting dialog for stamina.
#include "game/modes/tz/dialogs/CDlgHPHeal.h"

#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/dialogs/ChallengeDialogHost.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/table/CGameScene.h"
#include "game/table/CProcess.h"
#include "game/table/effects/BarFlame.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameTZ {

namespace {

const eng::Color3B kWhite(255, 255, 255), kYellow(244, 245, 5);
constexpr float kBarWidening = 50;

// White text, a yellow figure, white text: one centred line.
CRichColorLabel* figureLine(const char* before, const std::string& figure, const char* after) {
    CRichColorLabel* line = CRichColorLabel::create("Arial", 32);
    if (!line) return nullptr;
    line->AddString(before, kWhite, 0);
    line->AddString(figure.c_str(), kYellow, 0);
    line->AddString(after, kWhite, 0);
    // Centred, so the line stays in the middle however many digits the figure has.
    line->setAnchorPoint(eng::Point(0.5f, 0.5f));
    return line;
}

// Has no picture for the disabled state. The result may be null, which init tests before placing
// the buttons.
MyMenuItemSprite* button(const char* normal, const char* pressed, eng::Ref* target,
                         eng::SEL_MenuHandler sel) {
    return MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty(normal),
                                    eng::Sprite::createWithSpriteFrameNameOrEmpty(pressed), nullptr, target,
                                    sel);
}

}  // namespace

CDlgHPHeal* CDlgHPHeal::create(const tagLEVEL_INFO* level, const tagROOM_INFO* room) {
    if (!level || !room) return nullptr;
    return eng::createAutoreleased<CDlgHPHeal>(level, room);
}

CDlgHPHeal* CDlgHPHeal::Show(CTopLayer* table, const tagLEVEL_INFO* level, const tagROOM_INFO* room,
                             int stamina) {
    if (!table) return nullptr;
    CDlgHPHeal* dlg = create(level, room);
    if (!dlg) return nullptr;
    // The tag is set before the dialog is stacked, because Find looks it up by that tag together
    // with its type.
    dlg->setTag(kTableTag);
    table->AddTopLayer(dlg, kEntrancePop, nullptr, true);
    // init gives the bar its maximum but no current value, so the stamina has to be set here
    // before the dialog is of use.
    dlg->UpdateCurHP(stamina);
    return dlg;
}

CDlgHPHeal* CDlgHPHeal::Find(CTopLayer* table) {
    return FindStacked<CDlgHPHeal>(table, kTableTag);
}

// Tests the records again because it can be called without create. The copies are made first, as
// the texts and the bar read them. Background, figure and text lines may be missing, but without
// the bar or either button the dialog fails.
bool CDlgHPHeal::init(const tagLEVEL_INFO* level, const tagROOM_INFO* room) {
    if (!level || !room || !BaseLayer::init()) return false;
    m_level = *level;
    m_room = *room;
    const eng::Point c = VisibleRect::center();

    eng::Scale9Sprite* back = eng::Scale9Sprite::create("bg_common_tip.png");
    // Stays 0 without a background; the broker picture is then placed from the screen centre.
    float halfWidth = 0;
    if (back) {
        back->setPosition(c);
        addChild(back);
        halfWidth = back->getContentSize().width / 2;
    }
    eng::Sprite* broker = eng::Sprite::create("broker.png");
    if (broker) {
        broker->setFlipX(true);
        broker->setAnchorPoint(eng::Point(0, 1));
        // The upper-left corner lies 60 beyond the background's right edge: with a half width of
        // 300 it is 360 right of the centre.
        broker->setPosition(c + eng::Point(halfWidth + 60, 350));
        addChild(broker);
    }
    if (eng::LabelTTF* title = eng::LabelTTF::create("亲, 体力没了!", "Arial", 36)) {
        title->setPosition(c + eng::Point(0, 150));
        addChild(title);
    }
    if (CRichColorLabel* needed =
            figureLine("您闯关下一局,需要体力", std::to_string(m_level.HandHP), "点,请耐心等待恢复体力")) {
        needed->setPosition(c + eng::Point(0, 75));
        addChild(needed, 0, kTagNeeded);
    }

    CProcess* bar =
        CProcess::createWithSpriteFrameName("g_tz_proc_hp_heal.png", "g_tz_proc_hp_heal_back.png", 0, 0);
    if (!bar) return false;
    bar->setAnchorPoint(eng::Point(0.5f, 0));
    bar->setPosition(c + eng::Point(0, 20));
    const float pictureWidth = bar->getContentSize().width;
    // Stretches the bar by a fixed 50 whatever its picture: a width of 400 gives 450 / 400 =
    // 1.125. The test avoids dividing by zero for an empty picture.
    if (pictureWidth > 0) bar->setScaleX((pictureWidth + kBarWidening) / pictureWidth);
    // The maximum comes from the level and must be in place before UpdateCurHP sets a value
    // against it.
    bar->SetMaxValue(m_level.MaxHP);
    addChild(bar, 1, kTagBar);
    eng::Sprite* hp = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_num_hp_diff0.png");
    hp->setScale(0.75f);
    hp->setAnchorPoint(eng::Point(1, 0.5f));
    // The icon's right edge ends 15 left of the stretched bar, level with its middle: for a
    // picture 400 wide that is -225 - 15 = -240 from the centre.
    hp->setPosition(
        c + eng::Point(-(pictureWidth + kBarWidening) / 2 - 15, 20 + bar->getContentSize().height / 2));
    addChild(hp, 1);

    if (CRichColorLabel* perMinute =
            figureLine("每分钟恢复", std::to_string(PointsPerMinute(m_room.HPSeconds)), "点体力")) {
        perMinute->setPosition(c + eng::Point(0, -35));
        addChild(perMinute, 0, kTagPerMinute);
    }

    MyMenuItemSprite* cancel =
        button("g_tz_game_btn_hp_heal_cancel0.png", "g_tz_game_btn_hp_heal_cancel1.png", this,
               menu_selector(CDlgHPHeal::OnBtnCancel));
    MyMenuItemSprite* ok = button("g_tz_game_btn_hp_heal_ok0.png", "g_tz_game_btn_hp_heal_ok1.png", this,
                                  menu_selector(CDlgHPHeal::OnBtnOK));
    if (!cancel || !ok) return false;
    cancel->setPosition(c + eng::Point(-170, -145));
    AddMenuItem(cancel, 0, kTagCancel);
    ok->setPosition(c + eng::Point(170, -145));
    AddMenuItem(ok, 0, kTagOK);
    return true;
}

CProcess* CDlgHPHeal::GetBar() const {
    return dynamic_cast<CProcess*>(getChildByTag(kTagBar));
}

// Null while the dialog is not stacked or when its parent is no game scene, so both buttons test
// the result.
CGameScene* CDlgHPHeal::Table() const {
    return dynamic_cast<CGameScene*>(getParent());
}

// Called by Show and again whenever stamina comes back. The flame's test is strict: if a hand
// needs 20, it burns at 19 and is out at 20.
void CDlgHPHeal::UpdateCurHP(int stamina) {
    CProcess* bar = GetBar();
    if (!bar) return;
    bar->SetProcessValue(stamina, false);
    ShowBarFlame(this, bar, kTagFlame, 2, stamina < m_level.HandHP);
}

// The table's answer decides: the dialog closes only after GR_GetDrug returned true, and stays
// open when there is no table.
void CDlgHPHeal::OnBtnOK(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    CGameScene* table = Table();
    // While a hand runs the table sells nothing and the dialog stays.
    if (!table || !table->GR_GetDrug()) return;
    CloseLayer();
}

void CDlgHPHeal::OnBtnCancel(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    // Leaving may take the table down with the dialog: keep it alive until it has closed.
    retain();
    // Has to come before CloseLayer, because the table is found through the dialog's parent.
    // Without a table the dialog just closes.
    if (CGameScene* table = Table()) table->OnBtnGameLeave(nullptr);
    CloseLayer();
    release();
}

bool CDlgHPHeal::baseKeyBackClicked() {
    // The null sender leaves out the press sound, as no button was touched.
    OnBtnCancel(nullptr);
    return false;
}

bool CDlgHPHeal::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

}  // namespace GameTZ

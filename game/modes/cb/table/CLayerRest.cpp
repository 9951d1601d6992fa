// The Versus rest layer: its layout, its values and its buttons, which the table answers.
#include "game/modes/cb/table/CLayerRest.h"

#include <cstdio>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/cb/table/RestBoard.h"
#include "game/platform/SharedHelpers.h"
#include "game/table/CGameScene.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameCB {

namespace {

// Builds the rest panel over the table and keeps its three figures current. Initialisation lays
// out the background, veil, board, tip, title, figure rows and buttons, then fills the figures
// through the same public setters that serve later updates. Those setters find their labels by
// tag, so the rows must exist before the first fill. The button handlers pass the press on to the
// parent node, which has to be a CGameScene for anything to happen.
const eng::Color3B kWhite(255, 255, 255);

}  // namespace

// A layer whose init fails was never autoreleased, so it is deleted directly.
CLayerRest* CLayerRest::create(tagROOM_INFO* room, tagPLAYER_INFO* player, int restSeconds) {
    CLayerRest* layer = new CLayerRest();
    if (!layer->init(room, player, restSeconds)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CLayerRest::init(tagROOM_INFO* room, tagPLAYER_INFO* player, int restSeconds) {
    if (!BaseLayer::init()) return false;
    const eng::Point centre = VisibleRect::center();
    eng::Sprite* back = eng::Sprite::create("bg.jpg");
    // An empty sprite stands in for a missing picture, so layout goes on and GetBG still finds a
    // node.
    if (!back) back = eng::Sprite::create();
    back->setPosition(centre);
    addChild(back, -2, kTagBack);
    rest::AddDimmer(this, kDimAlpha);

    eng::Sprite* board = eng::Sprite::create("bg_common_tip.png");
    if (!board) board = eng::Sprite::create();
    // This point is the origin for the tip, title and rows: with the centre at y 360 it lies at
    // 310 and the title at 460.
    const eng::Point at = centre - eng::Point(0, kBoardBelowCentre);
    board->setPosition(at);
    addChild(board);
    m_pBoard = board;

    rest::AddRestingTip(this, at + eng::Point(0, kTipAboveBoard));
    char title[96];
    // A null room gives an empty name, leaving the title ending in its dash.
    std::snprintf(title, sizeof title, "%s-%s", kModeName, room ? room->GetRoomName() : "");
    eng::LabelTTF* heading = eng::LabelTTF::create(title, "Arial", kTitleFont);
    heading->setColor(kWhite);
    heading->setPosition(at + eng::Point(0, kTitleAboveBoard));
    addChild(heading);
    m_pTitle = heading;

    const struct {
        const char* caption;
        float dy;
        int tag;
    } rows[] = {{"当前体力值：", 80, kTagStamina},
                {"可回兑金币：", 30, kTagRefund},
                {"剩余休息时间：", -20, kTagRest}};
    for (const auto& r : rows)
        rest::AddFigureRow(this, r.caption, at, kCaptionX, kValueX, r.dy, kTextFont, r.tag);

    // The buttons follow the picture's height: with at.y 310 and a board 500 high, the top is 560
    // and the buttons hang from 125.
    const float boardTop = at.y + board->getContentSize().height * 0.5f;
    rest::AddLeaveHealContinue(
        this, centre.x, boardTop - kButtonsBelowTop, kButtonGap,
        {menu_selector(CLayerRest::OnBtnGameLeave), menu_selector(CLayerRest::OnBtnHeal),
         menu_selector(CLayerRest::OnBtnContinue), kTagLeave, kTagHeal, kTagContinue});
    UpdatePlayerInfo(player);
    SetRestSec(restSeconds);
    return true;
}

eng::Node* CLayerRest::GetBG() const {
    return getChildByTag(kTagBack);
}

void CLayerRest::UpdatePlayerInfo(tagPLAYER_INFO* player) {
    if (!player) return;
    const std::string text = std::to_string(player->HP);
    // Both rows show the same number: 120 HP reads as 120 stamina and 120 gold.
    for (int tag : {kTagStamina, kTagRefund})
        if (auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(tag))) label->setString(text);
}

void CLayerRest::SetRestSec(int seconds) {
    // Zero still passes and is shown; during init a negative value leaves the row blank.
    if (seconds < 0) return;
    if (auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagRest)))
        label->setString(ConvertTime(seconds));
}

std::string CLayerRest::ValueText(int tag) const {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(tag));
    return label ? label->getString() : std::string();
}

std::string CLayerRest::TitleText() const {
    auto* label = dynamic_cast<eng::LabelTTF*>(m_pTitle);
    return label ? label->getString() : std::string();
}

// Null until the layer is added to a table, so every caller tests it.
CGameScene* CLayerRest::Table() const {
    return dynamic_cast<CGameScene*>(getParent());
}

void CLayerRest::OnBtnGameRank(eng::Ref* sender) {
    if (CGameScene* table = Table()) table->OnBtnGameRank(sender);
}

void CLayerRest::OnBtnGameLeave(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (CGameScene* table = Table()) table->OnGameLeave();
}

void CLayerRest::OnBtnHeal(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (CGameScene* table = Table()) table->GR_GetDrug();
}

void CLayerRest::OnBtnContinue(eng::Ref* sender) {
    if (sender) ui::audio().playPressEffect();
    if (CGameScene* table = Table()) table->GR_Continue();
}

bool CLayerRest::baseKeyBackClicked() {
    // The null sender skips the press sound.
    OnBtnGameLeave(nullptr);
    return false;
}

}  // namespace GameCB

// The relief-gold rule and its tip.
#include "game/table/ReliefGold.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/Global.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/widgets/CRichColorLabel.h"

namespace table {

// Both comparisons are strict. With a Threshold of 1000 and a Most of 3, gold 999 with 2 used
// gives 1, while gold 1000 or 3 used gives 0. The gold is read from the session at the moment of
// the call, so an answer kept for later can go stale.
int ReliefDue(int used, const tagHELP_INFO* rule) {
    if (!rule) return 0;
    return Global::instance()->GetWealth().Gold < rule->Threshold && used < rule->Most ? 1 : 0;
}

int ReliefDue(int value, int limit, int used, const tagHELP_INFO* rule) {
    return value < limit ? ReliefDue(used, rule) : 0;
}

CCommonTip* ShowReliefTip(eng::Node* parent, int amount, int zOrder) {
    // Logged before the parent is tested, so the event is recorded even when no tip is shown.
    MobClickCppHelp::logEvent("event:Subsidy");
    if (!parent) return nullptr;
    CCommonTip* tip = CCommonTip::create(2.0f, false, nullptr, nullptr);
    CRichColorLabel* label = CRichColorLabel::create("Arial", 26);
    if (!tip || !label) return nullptr;
    const eng::Color3B white(255, 255, 255), yellow(244, 245, 5);
    // The parts are added in reading order: white text, yellow amount, coin picture, white text.
    label->AddString("小钹为您补满了", white, 0);
    label->AddString(std::to_string(amount).c_str(), yellow, 0);
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    coin->setScale(0.8f);
    label->AddString(coin, 0);
    label->AddString(",游戏愉快哦", white, 0);
    tip->SetTipInfo(label);
    parent->addChild(tip, zOrder);
    return tip;
}

}  // namespace table

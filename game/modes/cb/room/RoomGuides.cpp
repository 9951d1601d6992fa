// The Versus rooms' shared guides and relief text.
#include "game/modes/cb/room/RoomGuides.h"

#include <string>

#include "engine/scene/Sprite.h"
#include "game/ui/IGame.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"

namespace GameCB {
namespace guides {

namespace {

// Builds the guide and relief texts from white and yellow pieces and opens the gold shop, keeping
// no state of its own. Callers supply the handlers and numbers, and show the finished guide or
// text themselves; both makers return null when a label cannot be made, so the result has to be
// checked.
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

}  // namespace

void AddGrowthText(CRichColorLabel* text) {
    text->AddString("获得", kWhite, 0);
    text->AddString("成长经验", kYellow, 0);
    text->AddString("哦！", kWhite, 0);
}

GuideLayer* MakeOutOfGoldGuide(int font, SEL_DialogHandler toShop, SEL_DialogHandler toChallenge) {
    CRichColorLabel* title = CRichColorLabel::create("Arial", font);
    CRichColorLabel* text = CRichColorLabel::create("Arial", font);
    if (!title || !text) return nullptr;
    title->AddString("金币输完了没法继续了，我们去", kWhite, 0);
    title->AddString("挑战赛", kYellow, 0);
    text->AddString("赚金币", kYellow, 0);
    text->AddString("玩玩吧！", kWhite, 0);
    // Handlers and button pictures pair up by order: the shop first, the Challenge second.
    return GuideLayer::create(BROKER_LEFT, title, text, toShop, toChallenge, "guide_shop_0.png",
                              "guide_gotz_0.png");
}

// With threshold 1000, times 2, gold 3000 and most 3, the first line says that below 1000 this is
// refill number 2, and the second shows 3000, the coin and a limit of 3 a day.
CRichColorLabel* MakeReliefText(int font, int threshold, int times, int gold, int most) {
    CRichColorLabel* text = CRichColorLabel::create("Arial", font);
    if (!text) return nullptr;
    text->AddString("金币低于", kWhite, 0);
    text->AddString(std::to_string(threshold).c_str(), kYellow, 0);
    text->AddString(",小钹第", kWhite, 0);
    text->AddString(std::to_string(times).c_str(), kYellow, 0);
    text->AddString("次为您补满", kWhite, 0);
    text->AddEnter();
    text->AddString(std::to_string(gold).c_str(), kYellow, 0);
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    coin->setScale(0.8f);
    text->AddString(coin, 0);
    text->AddString("(每日", kWhite, 0);
    text->AddString(std::to_string(most).c_str(), kYellow, 0);
    text->AddString("次)", kWhite, 0);
    return text;
}

void OpenGoldShop(CTopLayer* layer) {
    // Without a factory there is no shop to make and the call does nothing.
    if (IGameDelegate* factory = IGame::get()->m_pGameDelegate)
        layer->AddTopLayer(factory->getShopLayer(SHOP_TYPE_GOLD), CTopLayer::kEntranceSlide, nullptr, true);
}

}  // namespace guides
}  // namespace GameCB

// The season banner.
#include "game/modes/ls/room/CSprLeagueTitle.h"

#include <string>

#include "game/ui/widgets/CSprNumber.h"

namespace GameLS {

// A banner whose init fails is deleted here and never reaches the caller. A finished one is
// autoreleased, so the caller has to add it to a parent or retain it.
CSprLeagueTitle* CSprLeagueTitle::create(int seasonNumber) {
    CSprLeagueTitle* title = new CSprLeagueTitle();
    if (!title->init(seasonNumber)) {
        delete title;
        return nullptr;
    }
    title->autorelease();
    return title;
}

bool CSprLeagueTitle::init(int seasonNumber) {
    if (!eng::Sprite::init()) return false;
    setDisplayFrameWithName("g_ls_room_league_back.png");
    // A negative season shows as 0. The text therefore has at least one digit, which digits.back()
    // below relies on.
    const std::string digits = std::to_string(seasonNumber < 0 ? 0 : seasonNumber);
    eng::Sprite* before = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_ls_room_league_title0.png");
    eng::Sprite* after = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_ls_room_league_title1.png");
    CSprNumber* number = CSprNumber::createWithSpriteFrameName("g_ls_room_league_title_num.png", kDigitCells);
    if (!number) return false;
    number->SetNumber(digits.c_str());
    // One row centred on the banner, its pieces on one bottom line.
    const float w =
        before->getContentSize().width + number->getContentSize().width + after->getContentSize().width;
    // For pieces 60, 40 and 60 wide on a banner of 400, x starts at (400 - 160) / 2 = 120, and the
    // pieces stand at 120, 180 and 220.
    float x = (getContentSize().width - w) / 2;
    for (eng::Node* piece :
         {static_cast<eng::Node*>(before), static_cast<eng::Node*>(number), static_cast<eng::Node*>(after)}) {
        piece->setAnchorPoint(eng::Point(0, 0));
        piece->setPosition(x, kBottom);
        x += piece->getContentSize().width;
    }
    addChild(before, 1, kTagBefore);
    addChild(number, 1, kTagNumber);
    addChild(after, 1, kTagAfter);
    eng::Sprite* light = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_ls_room_league_title_light.png");
    // Seasons ending in 1, such as 1 or 21, move the glow 12 + 6 = 18 left of the number's right
    // edge, the others 12.
    const float left = kLightLeft + (digits.back() == '1' ? kLightOneLeft : 0);
    light->setPosition(number->getPositionX() + number->getContentSize().width - left,
                       number->getPositionY() + number->getContentSize().height - kLightDown);
    // One level above the three pieces, so the glow lies over the digits.
    addChild(light, 2, kTagLight);
    return true;
}

}  // namespace GameLS

// The profile's small sprites: the worth caption, a cup, a cup's tip and the worth title's tip.
#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/profile/RoleLayer.h"
#include "game/platform/RewardInfo.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"
#include "game/session/UserManage.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/NumberLabel.h"

namespace {

// Builds four display-only sprites, each assembled in its init from sprite frames and labels. A
// static create allocates the object, runs init and returns an autoreleased sprite, or null when
// init refuses. The two cup sprites draw from the cup record passed in and share one rule for the
// picture. The worth tip takes no argument: it reads the session's user and the worth title table
// while it is being built, so it shows the values of that moment and has to be created again to
// show newer ones.
const eng::Color3B kWhite(255, 255, 255);
constexpr int kWorthKind = 6;  // the reward kind of worth

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// Shared two-step construction. A sprite whose init fails is deleted directly, which is right only
// because autorelease has not been called yet; after that the pool would release it a second time.
template <typename T, typename... Args>
T* made(T* sprite, Args... args) {
    if (!sprite->init(args...)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// The plain picture is for a cup won at least once, the "_2" one for the rest. Cup 7 with Count 2
// gives cup_7.png, with Count 0 cup_7_2.png; a null record gives cup_0_2.png.
eng::Sprite* cupPicture(const CPlayerCupInfo* cup) {
    const std::string id = std::to_string(cup ? cup->CupID : 0);
    return frameSprite(cup && cup->Count >= 1 ? "cup_" + id + ".png" : "cup_" + id + "_2.png");
}

}  // namespace

RolePrice* RolePrice::create(int worth) {
    return made(new RolePrice(), worth);
}

bool RolePrice::init(int worth) {
    if (!eng::Sprite::init()) return false;
    eng::Sprite* caption = frameSprite("roleplane_price.png");
    caption->setAnchorPoint(eng::Point(0, 0));
    caption->setScale(0.8f);
    addChild(caption);
    const eng::Size size = caption->getContentSize();
    NumberLabel* number = NumberLabel::create("number.plist", "number.pvr.ccz", "n3_");
    // Returning false here makes create delete the half-built sprite and return null.
    if (!number) return false;
    number->setNumber2(worth);
    number->setAnchorPoint(eng::Point(0, 0));
    number->setPosition(eng::Point(size.width - 15, 0));
    addChild(number);
    // The caption's content size does not include its scale, so the 0.8 is applied again to get
    // its drawn width: a 100-point caption counts as 80, plus the number's width.
    setContentSize(eng::Size(size.width * 0.8f + number->getContentSize().width, size.height));
    return true;
}

CupSprite* CupSprite::create(CPlayerCupInfo* cup) {
    return made(new CupSprite(), cup);
}

bool CupSprite::init(CPlayerCupInfo* cup) {
    if (!eng::Sprite::init()) return false;
    eng::Sprite* badge = frameSprite("roleplane_num_bg.png");
    badge->setAnchorPoint(eng::Point(0, 0));
    addChild(badge);
    const eng::Size size = badge->getContentSize();
    // A null record is accepted and counts as zero, so the sprite then shows just the picture,
    // without badge or number.
    const int count = cup ? cup->Count : 0;
    eng::LabelTTF* number = eng::LabelTTF::create(std::to_string(count), "Arial", 28);
    number->setColor(kWhite);
    number->setPosition(eng::Point(size.width / 2, size.height / 2));
    addChild(number, 1);
    // Badge and number are hidden together, never removed; the badge still supplies the size that
    // the picture's position and the content size are computed from.
    badge->setVisible(count != 0);
    number->setVisible(count != 0);
    eng::Sprite* picture = cupPicture(cup);
    picture->setAnchorPoint(eng::Point(0.5f, 0));
    picture->setPosition(eng::Point(size.width / 2, 35));
    addChild(picture);
    setContentSize(eng::Size(size.width, size.height + picture->getContentSize().height));
    return true;
}

CupTipSprite* CupTipSprite::create(CPlayerCupInfo* cup) {
    return made(new CupTipSprite(), cup);
}

bool CupTipSprite::init(CPlayerCupInfo* cup) {
    // Unlike CupSprite, the tip refuses a null record, because name, price and detail are read
    // from it below without further checks.
    if (!eng::Sprite::init() || !cup) return false;
    eng::Sprite* back = frameSprite("roleplane_tip_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    addChild(back);
    setContentSize(back->getContentSize());
    eng::Sprite* picture = cupPicture(cup);
    picture->setAnchorPoint(eng::Point(0, 0));
    picture->setPosition(eng::Point(20, 140));
    addChild(picture, 1);
    eng::LabelTTF* name = eng::LabelTTF::create(cup->CupName, "Arial", 28);
    name->setColor(RoleLayer::kYellow);
    name->setAnchorPoint(eng::Point(0, 0.5f));
    name->setPosition(eng::Point(130, 220));
    addChild(name, 1);
    // The worth line is optional: without an award node the rest of the tip is still built and
    // init succeeds.
    if (eng::Node* award = CreateRewardInfo(kWorthKind, cup->Price)) {
        award->setScale(0.9f);
        award->setPosition(eng::Point(130, 180));
        addChild(award, 1);
    }
    // The text wraps in a box of 260 by 90. Placed by its lower left corner at y 45, it ends at
    // 135, just under the picture that starts at 140.
    eng::LabelTTF* detail = eng::LabelTTF::create(cup->CupDetail, "Arial", 28, eng::Size(260, 90),
                                                  eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    detail->setColor(kWhite);
    detail->setAnchorPoint(eng::Point(0, 0));
    detail->setPosition(eng::Point(20, 45));
    addChild(detail, 1);
    return true;
}

PriceTipSprite* PriceTipSprite::create() {
    auto* tip = new PriceTipSprite();
    if (!tip->init()) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool PriceTipSprite::init() {
    if (!eng::Sprite::init()) return false;
    eng::Scale9Sprite* back = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png");
    if (!back) return false;
    back->setContentSize(eng::Size(330, 270));
    back->setAnchorPoint(eng::Point(0, 0));
    addChild(back);
    setContentSize(eng::Size(330, 270));
    const eng::Color3B yellow = RoleLayer::kYellow;
    struct Piece {
        std::string text;
        eng::Color3B colour;
    };
    // Advances only when a label was really added, so the tags from kTagLines on have no gaps and
    // lineText can address lines as 0, 1, 2 and so on.
    int line = 0;
    auto addLine = [this, &line](float y, std::initializer_list<Piece> pieces) {
        CRichColorLabel* label = CRichColorLabel::create("Arial", 32);
        if (!label) return;
        for (const Piece& piece : pieces) label->AddString(piece.text.c_str(), piece.colour, 32);
        label->setAnchorPoint(eng::Point(0, 0.5f));
        label->setPosition(eng::Point(25, y));
        addChild(label, 1, kTagLines + line++);
    };
    // The user record is used without a null check, so it must be in the session before the tip is
    // created.
    const ::UserInfo* user = Global::instance()->UserInfo.get();
    addLine(230, {{"总身价：", yellow}, {std::to_string(user->Price), yellow}});
    eng::Sprite* split = frameSprite("all_split.png");
    split->setAnchorPoint(eng::Point(0.5f, 0));
    split->setScale(0.4f);
    split->setPosition(eng::Point(165, 190));
    addChild(split);
    const PriceConfigInfo* next = Global::instance()->getPriceConfigInfoByID(user->PriceID + 1);
    if (!next) return true;
    // Type 1 is reached by an amount of worth, so PriceMin is shown; other types are reached by a
    // place in the ranking, so PriceRank is.
    if (next->Type == 1) {
        addLine(150, {{"您身价需要提升", kWhite}});
        addLine(100, {{"到", kWhite}, {std::to_string(next->PriceMin), yellow}, {"，即可", kWhite}});
    } else {
        addLine(150, {{"您身价名次达到", kWhite}});
        addLine(100, {{"第", kWhite}, {std::to_string(next->PriceRank), yellow}, {"名，即可", kWhite}});
    }
    addLine(50, {{"成为", kWhite}, {next->PriceTitle, yellow}});
    return true;
}

// Finds the line by its tag and joins the strings of its label children in child order, skipping
// other node kinds. A line that was not created gives an empty string.
std::string PriceTipSprite::lineText(int line) const {
    eng::Node* label = getChildByTag(kTagLines + line);
    if (!label) return "";
    std::string all;
    for (eng::Node* piece : label->getChildren())
        if (auto* ttf = dynamic_cast<eng::LabelTTF*>(piece)) all += ttf->getString();
    return all;
}

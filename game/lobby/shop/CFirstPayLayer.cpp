// The first-recharge offer.
#include "game/lobby/shop/CFirstPayLayer.h"

#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/RewardInfo.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

constexpr float kTextWidth = 340;
const eng::Point kRewardCell(180, 60);
constexpr int kRewardColumns = 2;

// Creates an empty label and adds it under its tag; addActivity later finds it by that tag and
// fills in the text. A positive width makes the text wrap within it, with the height left open at
// 0. Without a width the label stays on one line.
eng::LabelTTF* label(eng::Node* parent, eng::Point anchor, eng::Point at, int tag, float width = 0) {
    eng::LabelTTF* l =
        width > 0 ? eng::LabelTTF::create("", "Arial", 26, eng::Size(width, 0), eng::TextHAlignment::Left)
                  : eng::LabelTTF::create("", "Arial", 26);
    if (!l) return nullptr;
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    parent->addChild(l, 2, tag);
    return l;
}

}  // namespace

CFirstPayLayer* CFirstPayLayer::create(CMainTopLayerListener* listener) {
    auto* layer = new CFirstPayLayer(listener);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CFirstPayLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("shop.plist");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frame.plist");
    eng::Sprite* panel = eng::Sprite::createWithSpriteFrameNameOrEmpty("frame_first_pay_bg.png");
    // The panel's centre, 25 points below the screen's. The other parts are placed relative to it,
    // so moving this point moves the whole offer.
    const eng::Point p = VisibleRect::center() + eng::Point(0, -25);
    panel->setPosition(p);
    addChild(panel, 0, kTagPanel);

    if (eng::Sprite* broker = eng::Sprite::create("broker.png")) {
        eng::Rect cut = broker->getTextureRect();
        // A texture rectangle is measured from the picture's top, so reducing its height cuts off
        // the bottom. A picture 400 high shows its upper 280.
        cut.size.height *= kBrokerShown;
        broker->setTextureRect(cut);
        broker->setPosition(p.x - panel->getContentSize().width / 2, p.y - 10);
        addChild(broker, 1, kTagBroker);
    }
    label(this, eng::Point(0, 0.5f), p + eng::Point(-64, 58), kTagDates);
    label(this, eng::Point(0, 1), p + eng::Point(-64, 30), kTagText, kTextWidth);
    // This must follow the two labels, because it looks them up by tag.
    addActivity(p);
    return true;
}

// Without activity data the offer is still shown, but with empty labels, no rewards and no button;
// a touch outside the panel can still close it.
void CFirstPayLayer::addActivity(eng::Point p) {
    CActInfo* act = Global::instance()->GetActInfo(kFirstPayActivity);
    if (!act) return;
    if (auto* dates = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagDates)))
        dates->setString(act->BeginTime + " 至 " + act->EndTime);
    if (auto* text = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagText))) text->setString(act->Content);
    CMenuCoach* coach = nullptr;
    // A head is made only if the award includes at least one coach and the coach has a valid
    // avatar. It is added to the menu so that it can be pressed, and is also handed to
    // CreateRewardInfos, which gives it a place among the other rewards.
    if (act->Award[REWARD_COACH] >= 1 && act->Coach.AvatarID >= 1) {
        coach = CMenuCoach::create(&act->Coach, nullptr, nullptr);
        if (coach) AddMenuItem(coach, 0, kTagCoach);
    }
    if (eng::Node* rewards = CreateRewardInfos(act->Award, kRewardCell, kRewardColumns, coach)) {
        rewards->setAnchorPoint(eng::Point(0, 1));
        rewards->setPosition(p + eng::Point(-64, -60));
        addChild(rewards, 2, kTagRewards);
        // The grid placed the head in its own space; the head lives in the menu, at the layer's origin.
        if (coach) {
            // The grid is anchored at its top left, so its own origin lies one grid height below
            // its position. For a grid at (400, 235) and 120 high the origin is (400, 115), and a
            // head placed at (90, 30) inside it moves to (490, 145). This has to come after the
            // grid's position is set.
            const eng::Point origin =
                rewards->getPosition() - eng::Point(0, rewards->getContentSize().height);
            coach->setPosition(origin + coach->getPosition());
        }
    }
    if (MyMenuItemSprite* pay =
            MyMenuItemSprite::create(eng::Sprite::createWithSpriteFrameNameOrEmpty("frame_btn_first_pay.png"),
                                     nullptr, nullptr, this, menu_selector(CFirstPayLayer::OnBtnFirstPay))) {
        pay->setPosition(p + eng::Point(0, -230));
        AddMenuItem(pay, 0, kTagPay);
    }
}

bool CFirstPayLayer::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    eng::Node* panel = getChildByTag(kTagPanel);
    // The panel's box and the converted touch are both in this layer's space, so they can be
    // compared directly. Returning true claims the touch even when it closes the offer.
    if (panel && !panel->boundingBox().containsPoint(convertTouchToNodeSpace(touch))) CloseLayer();
    BaseLayer::onTouchBegan(touch, event);
    return true;
}

void CFirstPayLayer::OnBtnFirstPay(eng::Ref*) {
    // The parent is read before CloseLayer, which may detach this layer. The toast also goes on
    // the parent, because the offer is closing and could not keep it on screen.
    eng::Node* parent = getParent();
    CloseLayer();
    if (!m_pListener) return;
    // Status 0 is the only one that leads on to recharging. Any other value ends with the toast,
    // so an offer left open past the activity's end does not send the player on.
    if (Global::instance()->GetAcStatus(kFirstPayActivity) != 0) {
        if (parent) Toast::show("活动未开始或已结束", kToastSeconds, parent);
        return;
    }
    m_pListener->MainTopLayerListener_onAddDiamond();
}

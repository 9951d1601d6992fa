// The common tip.
#include "game/ui/CCommonTip.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/ui/widgets/VisibleRect.h"
#include "game/ui/UiTags.h"

// Builds a tip and lets one action sequence on its board drive its whole life. init lays out the
// optional backdrop and the board, and the sequence ends in finish, which removes the layer
// through OnMoveEnd and then calls the target. SetTipInfo fills the board at any time after init,
// since it looks the board up by tag. The target is kept as a plain pointer, so it has to outlive
// the tip.
CCommonTip* CCommonTip::create(float holdSeconds, bool modal, eng::Ref* target, eng::SEL_CallFunc done) {
    CCommonTip* tip = new CCommonTip();
    if (!tip->init(holdSeconds, modal, target, done)) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CCommonTip::init(float holdSeconds, bool modal, eng::Ref* target, eng::SEL_CallFunc done) {
    if (!eng::Layer::init()) return false;
    setZOrder(ui::kZTip);
    m_pTarget = target;
    m_pfnDone = done;
    if (modal) {
        setTouchMode(eng::kTouchesOneByOne);
        setTouchPriority(ui::kPriorityModalTip);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        if (eng::LayerColor* backdrop = eng::LayerColor::create(eng::Color4B(0, 0, 0, 125)))
            addChild(backdrop);
    }
    eng::Rect visible = VisibleRect::getVisibleRect();
    eng::Sprite* board = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_tip_bg.png");
    // Lets the fade of the board reach its content too; without it the text would stay opaque
    // while the board vanishes.
    board->setCascadeOpacityEnabled(true);
    float y = visible.getMaxY() * 2 / 3;
    // Starts with the board's left edge on the right screen edge: with a visible right edge of
    // 1280 and a board 600 wide, x is 1580.
    board->setPosition(visible.getMaxX() + board->getContentSize().width / 2, y);
    addChild(board, 0, kTagBoard);
    board->runAction(
        eng::Sequence::create({eng::MoveTo::create(kSlideSeconds, eng::Point(visible.getMidX(), y)),
                               eng::DelayTime::create(holdSeconds),
                               eng::Spawn::create({eng::MoveBy::create(kRiseSeconds, eng::Point(0, 100)),
                                                   eng::FadeOut::create(kRiseSeconds)}),
                               eng::CallFunc::create(this, callfunc_selector(CCommonTip::finish))}));
    return true;
}

void CCommonTip::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool CCommonTip::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

// Removal stops the board's sequence, so the done action is called from here rather than from a
// later step of that sequence.
void CCommonTip::finish() {
    // Removal may drop the last reference, so this one keeps the tip alive until the callback has
    // returned.
    retain();
    eng::Ref* target = m_pTarget;
    eng::SEL_CallFunc done = m_pfnDone;
    OnMoveEnd();
    if (target && done) (target->*done)();
    release();
}

void CCommonTip::OnMoveEnd() {
    removeFromParentAndCleanup(true);
}

void CCommonTip::SetTipInfo(const char* text) {
    if (eng::LabelTTF* label = eng::LabelTTF::create(text ? text : "", "Arial", 26)) SetTipInfo(label);
}

void CCommonTip::SetTipInfo(eng::Node* content) {
    eng::Node* board = getChildByTag(kTagBoard);
    // A null content returns before the removal below, so the old content stays.
    if (!board || !content) return;
    board->removeChildByTag(kTagContent, true);
    content->setAnchorPoint(eng::Point(0.5f, 0.5f));
    eng::Size s = board->getContentSize();
    content->setPosition(s.width / 2, s.height / 2);
    board->addChild(content, 0, kTagContent);
}

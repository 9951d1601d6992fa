// The chat banner.
#include "game/ui/CSystemTip.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/session/SessionRecords.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/VisibleRect.h"
#include "game/ui/UiTags.h"

// Scrolls one chat notice through a clipped strip and reports back when it has gone by. init fixes
// the strip's size and stencil, and SetTipInfo derives the starting place and the duration from
// that size, so init must come first. While the text moves, update copies its x into the notice,
// and a later banner given the same notice picks up there. The move ends in finish, which takes
// the banner off its parent and then calls the end action.
CSystemTip* CSystemTip::create() {
    return eng::createAutoreleased<CSystemTip>();
}

bool CSystemTip::init() {
    if (!eng::ClippingNode::init()) return false;
    setZOrder(ui::kZTip);
    eng::Rect visible = VisibleRect::getVisibleRect();
    eng::Node* background = eng::Scale9Sprite::createWithSpriteFrameName("all_system_tip_bg.png");
    if (!background) background = eng::Node::create();
    background->setAnchorPoint(eng::Point(0, 0));
    background->setContentSize(eng::Size(visible.size.width * 2 / 3, background->getContentSize().height));
    addChild(background, -1, kTagBackground);
    setContentSize(background->getContentSize());
    setAnchorPoint(eng::Point(0.5f, 0.5f));
    setPosition(visible.getMidX(), visible.getMaxY() - 130);

    eng::DrawNode* stencil = eng::DrawNode::create();
    float w = static_cast<int>(getContentSize().width), h = static_cast<int>(getContentSize().height);
    stencil->drawPolygon({eng::Point(0, 0), eng::Point(w, 0), eng::Point(w, h), eng::Point(0, h)},
                         eng::Color4F(1, 1, 1, 1), 0, eng::Color4F(1, 1, 1, 1));
    setStencil(stencil);
    return true;
}

void CSystemTip::SetTipInfo(CMfChatInfo* notice, eng::Ref* target, eng::SEL_CallFunc endAction) {
    if (!notice) return;
    // Retain comes before release, so that passing the notice already held cannot drop its last
    // reference in between.
    notice->retain();
    if (m_pNotice) m_pNotice->release();
    m_pNotice = notice;
    m_pTarget = target;
    m_pfnEnd = endAction;
    removeChildByTag(kTagText, true);
    CRichColorLabel* text = CRichColorLabel::create("Arial", 30);
    if (!text) return;
    text->ConvertChatInfo(notice->text().c_str());
    addChild(text, 0, kTagText);

    int width = static_cast<int>(getContentSize().width);
    float height = getContentSize().height;
    int length = static_cast<int>(text->getContentSize().width);
    // Both sides of this comparison come from the same visible rectangle, so a notice never shown
    // before is recognised exactly.
    if (notice->RightEdgeX == VisibleRect::getVisibleRect().getMaxX())
        notice->RightEdgeX = getContentSize().width;
    float x = notice->RightEdgeX;
    // Time is counted at 8 seconds per banner width. With width 800, a text 400 long starting at x
    // 800 gets (400 + 800) * 8 / 800 = 12 seconds, and resumed at 200 it gets 6. At -450 the
    // result is negative: the text has already passed and the banner ends at once.
    m_fSeconds = (length + x) * 8 / (width > 0 ? width : 1);
    if (m_fSeconds <= 0) {
        m_fSeconds = 0;
        finish();
        return;
    }
    // With the anchor on the left edge, x = -length puts the whole text just outside the strip;
    // the move goes 100 points further.
    text->setAnchorPoint(eng::Point(0, 0.5f));
    text->setPosition(x, static_cast<int>(height / 2));
    text->runAction(eng::Sequence::create(
        {eng::MoveTo::create(m_fSeconds, eng::Point(-length - 100, text->getPositionY())),
         eng::CallFunc::create(this, callfunc_selector(CSystemTip::finish))}));
    scheduleUpdate();
}

// OnMoveEnd removes the banner and with it the running sequence, so the end action is called
// from here.
void CSystemTip::finish() {
    // Removal may drop the last outside reference, so the banner holds itself until the end action
    // has returned.
    retain();
    eng::Ref* target = m_pTarget;
    eng::SEL_CallFunc end = m_pfnEnd;
    OnMoveEnd();
    if (target && end) (target->*end)();
    release();
}

void CSystemTip::OnMoveEnd() {
    unscheduleUpdate();
    removeFromParentAndCleanup(true);
}

void CSystemTip::update(float) {
    eng::Node* text = getChildByTag(kTagText);
    if (text && m_pNotice) m_pNotice->RightEdgeX = text->getPositionX();
}

CSystemTip::~CSystemTip() {
    if (m_pNotice) m_pNotice->release();
}

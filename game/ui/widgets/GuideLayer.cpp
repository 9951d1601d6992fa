// The tutorial tip, its pointing hand and its tap marker.
#include "game/ui/widgets/GuideLayer.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds a tutorial tip and reports its button presses to the node it was added to. Both create
// forms store their actions, captions and picture before initCommon, which branches on them; it
// loads the frames, makes the sprites and buttons, and lets setBrokerPosition lay them out around
// the broker. Every button ends in click, which closes the guide and then runs the action on the
// parent. GuideHand and GuideClick are small sprites that animate themselves; the hand is put on
// the circle button.
GuideLayer* GuideLayer::create(enBROKER_POSITION side, CRichColorLabel* title, CRichColorLabel* text,
                               SEL_DialogHandler leftAction, SEL_DialogHandler rightAction,
                               const char* leftCaption, const char* rightCaption) {
    GuideLayer* g = new GuideLayer();
    g->m_pfnLeft = leftAction;
    g->m_pfnRight = rightAction;
    g->m_strLeftCaption = leftCaption ? leftCaption : "";
    g->m_strRightCaption = rightCaption ? rightCaption : "";
    if (!g->initCommon(side, title, text)) {
        delete g;
        return nullptr;
    }
    g->autorelease();
    return g;
}

GuideLayer* GuideLayer::create(enBROKER_POSITION side, CRichColorLabel* title, CRichColorLabel* text,
                               eng::Sprite* picture, SEL_DialogHandler circleAction, const char* caption) {
    // The picture should already have its place, anchor and scale, since initCommon reads them to
    // build the button where the picture stands.
    if (!picture) return nullptr;
    GuideLayer* g = new GuideLayer();
    g->m_bCircle = true;
    g->m_pPicture = picture;
    g->m_pfnCircle = circleAction;
    g->m_strLeftCaption = caption ? caption : "";
    if (!g->initCommon(side, title, text)) {
        delete g;
        return nullptr;
    }
    g->autorelease();
    return g;
}

bool GuideLayer::initCommon(enBROKER_POSITION side, CRichColorLabel* title, CRichColorLabel* text) {
    if (!BaseLayer::init()) return false;
    m_eSide = side;
    m_pTitle = title;
    m_pText = text;
    // The menu is drawn above the board at 1 and the broker and labels at 2, and below the hand at
    // 5.
    GetMenu()->setZOrder(4);
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The hand's and the marker's frames are packed with the tutorial pictures.
    for (const char* sheet :
         {"upgrade.plist", "g_game.plist", "g_game_result.plist", "g_tz_skill.plist", "guide.plist"})
        frames->addSpriteFramesWithFile(sheet);

    eng::Rect visible = VisibleRect::getVisibleRect();
    // In a visible area 1280 wide that starts at (0, 0), the broker stands at (230, 120) on the
    // left or (1000, 120) on the right.
    eng::Point start = side == BROKER_LEFT ? eng::Point(visible.getMinX() + 230, visible.getMinY() + 120)
                                           : eng::Point(visible.getMaxX() - 280, visible.getMinY() + 120);

    m_pBroker = eng::Sprite::create("broker.png");
    m_pBoard = eng::Sprite::create("bg_common_tip.png");
    if (!m_pBroker || !m_pBoard) return false;
    m_pBroker->setAnchorPoint(eng::Point(0.4f, 0));
    m_pBroker->setFlipX(side == BROKER_RIGHT);
    eng::Rect cut = m_pBroker->getTextureRect();
    // Shortens the shown part of the picture to 49% of its height, so a picture 600 high shows
    // 294; width and origin stay.
    cut.size.height *= 0.49f;
    m_pBroker->setTextureRect(cut);
    addChild(m_pBroker, 2);
    // Labels and buttons are added to the layer and its menu, not to the board, so this scale and
    // the flip below do not distort them.
    m_pBoard->setScale(0.848f, 0.553f);
    m_pBoard->setAnchorPoint(eng::Point(0, 0));
    m_pBoard->setFlipX(side == BROKER_RIGHT);
    addChild(m_pBoard, 1);

    for (CRichColorLabel* label : {title, text}) {
        if (!label) continue;
        // With the anchor at the top left, the positions given in setBrokerPosition are the
        // label's upper left corner. Either label may be null.
        label->setAnchorPoint(eng::Point(0, 1));
        addChild(label, 2);
    }

    if (!m_bCircle) {
        auto button = [this](const std::string& caption, eng::SEL_MenuHandler handler) {
            MyMenuItemSprite* item = MyMenuItemSprite::create(
                eng::Sprite::createWithSpriteFrameNameOrEmpty(caption), nullptr, nullptr, this, handler);
            item->setAnchorPoint(eng::Point(0, 1));
            AddMenuItem(item, 0, -1);
            return item;
        };
        // The buttons must exist before setBrokerPosition runs, because it chooses the text
        // heights and button places by which of these pointers are set.
        if (m_pfnLeft) m_pLeft = button(m_strLeftCaption, menu_selector(GuideLayer::onLeftClick));
        if (m_pfnRight) m_pRight = button(m_strRightCaption, menu_selector(GuideLayer::onRightClick));
    }
    setBrokerPosition(start);

    if (m_bCircle) {
        // Anchor, position, scale and size are read first because the picture is re-anchored and
        // moved inside the button further down, after which its old place is lost.
        eng::Point anchor = m_pPicture->getAnchorPoint();
        eng::Point at = m_pPicture->getPosition();
        float scale = m_pPicture->getScale();
        eng::Size size = m_pPicture->getContentSize();
        m_pCircle = MyMenuItemSprite::create(m_pPicture, nullptr, nullptr, this,
                                             menu_selector(GuideLayer::onCircleClick));
        if (!m_pCircle) return false;
        m_pCircle->setAnchorPoint(anchor);
        m_pCircle->setPosition(at);
        AddMenuItem(m_pCircle, 0, -1);
        m_pPicture->setAnchorPoint(eng::Point(0, 0));
        // The scale stays on the picture while the button keeps the unscaled box, so a picture
        // anchored at its right or top edge is pushed towards that edge. At width 100 and scale
        // 0.8, anchor 1 moves it by 20 and its right edge meets the box's at 100; anchor 0 needs
        // no shift.
        m_pPicture->setPosition(anchor.x == 1 ? size.width * (1 - scale) : 0,
                                anchor.y == 1 ? size.height * (1 - scale) : 0);

        eng::Size item = m_pCircle->getContentSize();
        float w = item.width * scale, h = item.height * scale;
        // Finds the middle of the visible picture along one axis for the hand. With the picture at
        // x 300, 100 wide and scaled to 0.8, half is 40: anchor 0 gives 340, the middle of 300 to
        // 380, and anchor 1 gives 260, the middle of 220 to 300.
        auto along = [](float base, float a, float half, float s) {
            if (a == 0) return base + half;
            if (a == 1) return base - half;
            return base + half * (s - 1);
        };
        m_pHand = GuideHand::create();
        if (m_pHand) {
            m_pHand->setAnchorPoint(eng::Point(0.5f, 0.5f));
            m_pHand->setPosition(along(at.x, anchor.x, w / 2, scale), along(at.y, anchor.y, h / 2, scale));
            addChild(m_pHand, 5);
        }
    }
    setPosition(VisibleRect::leftBottom());
    return true;
}

void GuideLayer::setBrokerPosition(const eng::Point& p) {
    m_tBroker = p;
    m_pBroker->setPosition(p);
    bool left = m_eSide == BROKER_LEFT;
    if (!left) m_pBroker->setAnchorPoint(eng::Point(1 - m_pBroker->getAnchorPoint().x, 0));
    // The board hangs by its lower corner on the broker's side and stretches away from it, to the
    // right for a left broker and to the left for a right one.
    m_pBoard->setAnchorPoint(left ? eng::Point(0, 0) : eng::Point(1, 0));
    // The board stands on the broker's feet, but never below the screen's bottom edge (the layer stands at
    // the visible bottom left): a broker placed lower keeps the whole board, and what is on it, in sight.
    m_pBoard->setPosition(eng::Point(p.x, std::max(p.y, 0.0f)));
    eng::Point board = m_pBoard->getPosition();
    // Offsets count from the board's corner, so they are negative for a right broker. With the
    // left board at (230, 120), a title and text above buttons go to (390, 340) and (390, 290),
    // and a lone left button to (520, 230). Without buttons the text drops from 170 to 140 above
    // the corner, as nothing has to fit beneath it.
    float x = left ? 160 : -620;
    if (m_pTitle) {
        if (!m_pText) {
            m_pTitle->setPosition(board + eng::Point(x, 190));
        } else if (m_pLeft || m_pRight) {
            m_pTitle->setPosition(board + eng::Point(x, 220));
            m_pText->setPosition(board + eng::Point(x, 170));
        } else {
            m_pTitle->setPosition(board + eng::Point(x, 200));
            m_pText->setPosition(board + eng::Point(x, 140));
        }
    }
    if (m_pLeft) {
        if (m_pRight) {
            m_pLeft->setPosition(board + eng::Point(left ? 140 : -610, 110));
            m_pRight->setPosition(board + eng::Point(left ? 440 : -340, 110));
        } else {
            m_pLeft->setPosition(board + eng::Point(left ? 290 : -440, 110));
        }
    }
}

void GuideLayer::setBrokerPositionOffset(const eng::Point& offset) {
    // The offset is added to the last position asked for, not to the clamped board, so repeated
    // offsets add up. From y 120, an offset of -150 puts the broker at -30 and the board at 0; a
    // further 50 puts both at 20.
    setBrokerPosition(m_tBroker + offset);
}

void GuideLayer::click(eng::Ref* sender, SEL_DialogHandler action) {
    ui::audio().playPressEffect();
    // The parent is taken before CloseLayer, which may detach the guide. From there on only locals
    // and parameters are used, since the guide itself may be gone once it has closed.
    eng::Node* opener = getParent();
    // Closing may let the opener go; it must live until its action has run.
    if (opener) opener->retain();
    CloseLayer();
    // The handler is called on the parent whatever its class, so the guide must be added to the
    // very node whose class owns the action.
    if (opener && action) (opener->*action)(sender, 0);
    if (opener) opener->release();
}

void GuideLayer::onLeftClick(eng::Ref* sender) {
    click(sender, m_pfnLeft);
}

void GuideLayer::onRightClick(eng::Ref* sender) {
    click(sender, m_pfnRight);
}

void GuideLayer::onCircleClick(eng::Ref* sender) {
    click(sender, m_pfnCircle);
}

bool GuideLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    // A touch that reaches the layer itself closes the guide without running any action. The touch
    // is claimed either way.
    if (!m_bKeepOpen) CloseLayer();
    return true;
}

GuideHand* GuideHand::create() {
    GuideHand* h = new GuideHand();
    if (!h->init()) {
        delete h;
        return nullptr;
    }
    h->autorelease();
    return h;
}

// Puts a pulsing light and a moving hand in a box of the light's size, so centring this node on a
// target centres the light there. No sheet is loaded here or in GuideClick, so their frames must
// already be in the cache.
bool GuideHand::init() {
    if (!eng::Sprite::init()) return false;
    eng::Sprite* light = eng::Sprite::createWithSpriteFrameNameOrEmpty("guide_light.png");
    eng::Size size = light->getContentSize();
    light->setPosition(size.width / 2, size.height / 2);
    addChild(light, 1);
    light->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.3f), eng::ScaleTo::create(0.5f, 1), nullptr)));
    eng::Sprite* hand = eng::Sprite::createWithSpriteFrameNameOrEmpty("guide_hand.png");
    eng::Point base = light->getPosition();
    hand->setPosition(base + eng::Point(15, -15));
    addChild(hand, 1);
    // The moves go to fixed points and end where the hand starts, so the loop neither drifts nor
    // jumps. The hand and the light both take one second per round and stay in step.
    hand->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveTo::create(0.5f, base + eng::Point(35, -35)),
                              eng::MoveTo::create(0.5f, base + eng::Point(15, -15)), nullptr)));
    setContentSize(size);
    return true;
}

GuideClick* GuideClick::create() {
    GuideClick* c = new GuideClick();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

bool GuideClick::init() {
    if (!eng::Sprite::init()) return false;
    eng::Sprite* marker = eng::Sprite::createWithSpriteFrameNameOrEmpty("guide_click.png");
    marker->setAnchorPoint(eng::Point(0, 0));
    marker->setPosition(0, 0);
    addChild(marker, 1);
    // The marker bobs 10 points down and back inside this node, so the position a screen gives the
    // node is left untouched.
    marker->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveTo::create(0.5f, eng::Point(0, -10)),
                              eng::MoveTo::create(0.5f, eng::Point(0, 0)), nullptr)));
    setContentSize(marker->getContentSize());
    return true;
}

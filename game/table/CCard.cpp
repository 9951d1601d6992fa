// One playing card on the screen.
#include "game/table/CCard.h"

#include <cstdio>

#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/rules/CSKTable.h"

// Builds a playing card as a base sprite with child sprites laid over it, and changes its look
// through tagged children. createWithID makes the base and has LoadResource add the face or the
// back; the setters later find the back, the dark overlay and the two marks by tag, adding the
// back or a mark when first needed. copy goes through the same creation and then repeats the
// placement and marks.
CCard* CCard::createWithID(int id) {
    // Ids outside the deck would pick frames that do not exist; they show as the hidden card.
    if (id < kHiddenId || id > 53) id = kHiddenId;
    eng::SpriteFrame* base = eng::SpriteFrameCache::getInstance()->spriteFrameByName("g_card_base.png");
    if (!base) return nullptr;
    CCard* card = new CCard(id);
    if (!card->initWithSpriteFrame(base)) {
        // Not yet autoreleased here, so a failed card must be deleted by hand.
        delete card;
        return nullptr;
    }
    card->autorelease();
    card->LoadResource();
    return card;
}

eng::Sprite* CCard::addFace(const char* frame, const eng::Point& anchor, const eng::Point& position) {
    eng::Sprite* face = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    face->setAnchorPoint(anchor);
    face->setPosition(position);
    addChild(face, 0);
    return face;
}

void CCard::LoadResource() {
    setCascadeColorEnabled(true);
    eng::Size size = getContentSize();
    char name[64];
    // A hidden card gets the back and no face or dark overlay, so SetDark has no effect on it.
    if (m_nCardID == kHiddenId) {
        m_bShow = false;
        eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_card_back.png");
        back->setAnchorPoint(eng::Point(0, 0));
        back->setPosition(0, 0);
        back->setColor(getColor());
        addChild(back, 1, kTagBack);
        return;
    }
    int suit = CSKTable::SK_GetCardShape(m_nCardID);
    int value = CSKTable::SK_GetCardValue(m_nCardID);
    // Suit 4 takes number 14 whatever its value. With suit 4, id 53 uses g_card_red14.png and
    // g_card_shape5.png; any other id uses g_card_black14.png and g_card_shape4.png.
    int number = suit == 4 ? 14 : value;
    bool red = suit == 0 || suit == 2 || m_nCardID == 53;
    const char* prefix = red ? "g_card_red" : "g_card_black";
    m_bShow = true;
    std::snprintf(name, sizeof name, "%s%d.png", prefix, number);
    addFace(name, eng::Point(0, 1), eng::Point(14, size.height - 14));
    if (suit == 4) {
        std::snprintf(name, sizeof name, "%s%d.png", "g_card_shape", m_nCardID == 53 ? 5 : 4);
        addFace(name, eng::Point(0, 1), eng::Point(35, size.height - 57));
    } else {
        std::snprintf(name, sizeof name, "%s%d.png", "g_card_shape", suit);
        addFace(name, eng::Point(0, 0), eng::Point(76, 15));
        std::snprintf(name, sizeof name, "%s%ds.png", "g_card_shape", suit);
        addFace(name, eng::Point(0, 1), eng::Point(16, size.height - 66));
    }
    eng::Sprite* dark = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_card_dark.png");
    dark->setPosition(size.width * 0.5f, size.height * 0.5f);
    dark->setVisible(false);
    addChild(dark, 1, kTagDark);
}

// Shown and dark states are not carried over: the copy starts as its id dictates.
CCard* CCard::copy() {
    CCard* card = createWithID(m_nCardID);
    if (!card) return nullptr;
    card->setAnchorPoint(getAnchorPoint());
    card->setPosition(getPosition());
    card->setScaleX(getScaleX());
    card->setScaleY(getScaleY());
    if (getChildByTag(kTagBanker)) card->SetBanker(true);
    // SetCardFlag hides its mark instead of removing it, so visibility decides here, while a
    // banker mark counts by presence because SetBanker removes it.
    eng::Node* flag = getChildByTag(kTagBottomFlag);
    if (flag && flag->isVisible()) card->SetCardFlag(true);
    return card;
}

bool CCard::containsTouchLocation(eng::Touch* touch) const {
    if (!touch) return false;
    eng::Size s = getContentSize();
    // The touch is converted relative to the anchor point, so a rectangle centred on zero matches
    // a card anchored at its middle.
    eng::Rect rect(-s.width / 2, -s.height / 2, s.width, s.height);
    return rect.containsPoint(convertTouchToNodeSpaceAR(touch));
}

void CCard::SetDark(bool dark) {
    if (eng::Node* overlay = getChildByTag(kTagDark)) overlay->setVisible(dark);
}

void CCard::SetBanker(bool banker) {
    if (!banker) {
        removeChildByTag(kTagBanker, true);
        return;
    }
    // A second mark would share the tag, and one removal would leave the other behind.
    if (getChildByTag(kTagBanker)) return;
    eng::Sprite* mark = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_card_banker.png");
    mark->setAnchorPoint(eng::Point(1, 1));
    mark->setPosition(getContentSize().width, getContentSize().height);
    addChild(mark, 0, kTagBanker);
}

void CCard::SetShow(bool show) {
    m_bShow = show;
    eng::Node* back = getChildByTag(kTagBack);
    if (show) {
        // A hidden card keeps its back even when shown, since there is no face beneath it; m_bShow
        // still turns true.
        if (back && m_nCardID != kHiddenId) back->setVisible(false);
        return;
    }
    if (!back) {
        back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_card_back.png");
        back->setAnchorPoint(eng::Point(0, 0));
        back->setPosition(0, 0);
        addChild(back, 1, kTagBack);
    }
    // Set each time, because the card's colour may have changed while the back was out of sight.
    back->setColor(getColor());
    back->setVisible(true);
}

void CCard::SetCardFlag(bool flag) {
    eng::Node* mark = getChildByTag(kTagBottomFlag);
    if (flag) {
        if (!mark) {
            mark = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_card_bottom_flag.png");
            mark->setAnchorPoint(eng::Point(0, 0));
            mark->setPosition(13, 13);
            addChild(mark, 0, kTagBottomFlag);
        }
        mark->setVisible(true);
    } else if (mark) {
        mark->setVisible(false);
    }
}

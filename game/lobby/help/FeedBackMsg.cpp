// One message bubble of the customer-service conversation.
#include "game/lobby/help/FeedBackMsg.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"

namespace {

// Lays out one message from the measured size of its text: a stretched bubble with the text, an
// arrow and the time beneath it, and a framed face beside it. The user's own message has the face
// on the right, the service's has it on the left with the bubble shifted to make room. The content
// size set at the end covers the whole arrangement, and the conversation page stacks messages by
// its height. FeedBackInfo just carries a record's values until a bubble is made from them.
const eng::Color3B kTextColour(60, 40, 25);
const eng::Color3B kTimeColour(235, 235, 235);

eng::Sprite* frameSprite(const std::string& name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

FeedBackInfo* FeedBackInfo::create(int isSelf, const std::string& content, const std::string& time) {
    auto* info = new FeedBackInfo();
    info->IsSelf = isSelf;
    info->Content = content;
    info->FeedTime = time;
    info->autorelease();
    return info;
}

FeedBackMsg* FeedBackMsg::create(int isSelf, const char* content, const char* time) {
    auto* msg = new FeedBackMsg();
    if (!msg->init(isSelf, content, time)) {
        delete msg;
        return nullptr;
    }
    msg->autorelease();
    return msg;
}

// The 30 is the text's margin of 15 on both sides. A label 200 wide asks for 230, which is then
// held between the two limits.
float FeedBackMsg::bubbleWidth(float labelWidth) {
    return std::min(kMaxBubble, std::max(kMinBubble, labelWidth + 30));
}

bool FeedBackMsg::init(int isSelf, const char* content, const char* time) {
    if (!eng::Sprite::init()) return false;
    setAnchorPoint(eng::Point(0, 0));
    // A text that fits one line keeps its own width; a longer one wraps at the wrap width and is that wide.
    const std::string text = content ? content : "";
    m_pText = eng::LabelTTF::create(text, "Arial", 30);
    if (m_pText && m_pText->getContentSize().width > kWrapWidth)
        m_pText =
            eng::LabelTTF::create(text, "Arial", 30, eng::Size(kWrapWidth, 0), eng::TextHAlignment::Left);
    if (!m_pText) return false;
    const float textWidth = m_pText->getContentSize().width;
    const float textHeight = m_pText->getContentSize().height;
    const float b = bubbleWidth(textWidth);
    // Leaves 20 above and below the text, which is centred on the bubble's half height.
    const float bubbleHeight = textHeight + 40;

    eng::Sprite* frame = frameSprite("feedback_kf_bg.png");
    frame->setAnchorPoint(eng::Point(0, 0));
    const eng::Size f = frame->getContentSize();
    const bool own = isSelf != 0;
    // With a frame 80 wide the service's bubble starts at 100, after the frame and a gap of 20;
    // the user's starts at 0.
    const float x0 = own ? 0 : f.width + 20;

    m_pBubble = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("feedback_msg_bk.png");
    if (!m_pBubble) return false;
    m_pBubble->setPreferredSize(eng::Size(b, bubbleHeight));
    m_pBubble->setAnchorPoint(eng::Point(0, 0));
    m_pBubble->setPosition(x0, 50);
    addChild(m_pBubble, 1, kTagBubble);
    m_pText->setAnchorPoint(eng::Point(0, 0.5f));
    m_pText->setColor(kTextColour);
    m_pText->setPosition(x0 + 15, 50 + bubbleHeight / 2);
    addChild(m_pText, 2, kTagText);

    m_pArrow = frameSprite("feedback_arrow.png");
    const float arrowWidth = m_pArrow->getContentSize().width;
    eng::LabelTTF* stamp = eng::LabelTTF::create(time ? time : "", "Arial", 26);
    if (stamp) stamp->setColor(kTimeColour);
    if (own) {
        // Turned over about its vertical axis: the mirror picture, lying where the turn would put it.
        m_pArrow->setFlipX(true);
        m_pArrow->setAnchorPoint(eng::Point(0, 1));
        // Mirrors the other side's inset of 15: in a bubble 230 wide, an arrow of 30 lies from 185
        // to 215. Its top at 52 overlaps the bubble's lower edge at 50 by 2.
        m_pArrow->setPosition(b - 15 - arrowWidth, 52);
        if (stamp) {
            stamp->setAnchorPoint(eng::Point(1, 0.5f));
            stamp->setPosition(b - 50, 25);
        }
        frame->setPosition(b + 20, 0);
        char head[32];
        // The longest int has 11 characters, which makes 25 with the fixed parts, so the name fits
        // the 32 bytes.
        std::snprintf(head, sizeof head, "role_%d_head.png", Global::instance()->UserInfo->AvatarID);
        eng::Sprite* face = frameSprite(head);
        const eng::Rect whole = face->getTextureRect();
        // Cuts the picture to at most kHeadCut each way; the minimum keeps a smaller picture whole
        // instead of reaching past its area.
        face->setTextureRect(eng::Rect(whole.origin.x, whole.origin.y, std::min(kHeadCut, whole.size.width),
                                       std::min(kHeadCut, whole.size.height)));
        face->setScale(kHeadScale);
        face->setAnchorPoint(eng::Point(0, 0));
        face->setPosition(6, 6);
        // As a child of the frame, the face is placed from the frame's corner and moves with it.
        frame->addChild(face, 0, kTagAvatar);
    } else {
        m_pArrow->setAnchorPoint(eng::Point(0, 1));
        m_pArrow->setPosition(x0 + 15, 52);
        if (stamp) {
            stamp->setAnchorPoint(eng::Point(0, 0.5f));
            stamp->setPosition(x0 + 50, 25);
        }
        frame->setPosition(0, 0);
        eng::Sprite* face = frameSprite("feedback_kf.png");
        face->setAnchorPoint(eng::Point(0, 0));
        face->setPosition(6, 6);
        frame->addChild(face, 0, kTagAvatar);
    }
    addChild(frame, 0, kTagFrame);
    addChild(m_pArrow, 1, kTagArrow);
    if (stamp) addChild(stamp, 1, kTagTime);
    // The same width holds for both sides: 80 + 20 + 230 gives 330. The extra 50 in height is the
    // strip under the bubble for the time and arrow.
    setContentSize(eng::Size(f.width + 20 + b, bubbleHeight + 50));
    return true;
}

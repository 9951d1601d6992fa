// One message of the customer-service conversation: the record as the reply has it, and its bubble with
// the avatar and the time.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace eng {
class LabelTTF;
class Scale9Sprite;
}  // namespace eng

class FeedBackInfo : public eng::Ref {
public:
    static FeedBackInfo* create(int isSelf, const std::string& content, const std::string& time);

    int IsSelf = 0;  // 0: the service's message
    std::string Content;
    std::string FeedTime;
};

class FeedBackMsg : public eng::Sprite {
public:
    enum { kTagFrame = 1, kTagBubble = 2, kTagText = 3, kTagArrow = 4, kTagTime = 5, kTagAvatar = 6 };
    static constexpr float kWrapWidth = 570;
    static constexpr float kMinBubble = 265;
    static constexpr float kMaxBubble = 600;
    static constexpr float kHeadScale = 0.6f;
    static constexpr float kHeadCut = 130;  // texture points of the head kept, from its top-left

    // isSelf 0 draws the service's message (avatar on the left); any other the user's own.
    static FeedBackMsg* create(int isSelf, const char* content, const char* time);
    bool init(int isSelf, const char* content, const char* time);

    // The bubble's width for a text label of this width.
    static float bubbleWidth(float labelWidth);

    eng::Scale9Sprite* getBubble() const { return m_pBubble; }
    eng::LabelTTF* getText() const { return m_pText; }
    eng::Sprite* getArrow() const { return m_pArrow; }

    using eng::Sprite::init;

private:
    eng::Scale9Sprite* m_pBubble = nullptr;
    eng::LabelTTF* m_pText = nullptr;
    eng::Sprite* m_pArrow = nullptr;
};

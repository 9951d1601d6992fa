// The tips a pressed goods cell shows: a goods' name and description, or a coach's card with its
// talents. Both are 474 x 190 and hold nothing once built.
#pragma once

#include "engine/scene/Node.h"

class CCoachInfo;

class ShopTip : public eng::Node {
public:
    enum { kTagBack = 1, kTagTitle, kTagLine, kTagText };
    static constexpr float kWidth = 474;
    static constexpr float kHeight = 190;

    static ShopTip* create(const char* title, const char* text);
    bool init(const char* title, const char* text);

    using eng::Node::init;
};

class CoachTip : public eng::Node {
public:
    enum { kTagBack = 1, kTagHead, kTagName, kTagQualityTitle, kTagQuality, kTagRecover, kTagDouble };
    // Talents take the tags from here on, in the order drawn: frame, picture, frame, picture...
    static constexpr int kTagFirstTalent = 100;
    static constexpr int kMaxTalents = 7;
    static constexpr float kTalentX = 42;
    static constexpr float kTalentStep = 63;
    static constexpr float kTalentY = 48;

    // A null coach builds an empty node.
    static CoachTip* create(CCoachInfo* coach);
    bool init(CCoachInfo* coach);

    using eng::Node::init;

protected:
    void addTalents(const CCoachInfo& coach);
};

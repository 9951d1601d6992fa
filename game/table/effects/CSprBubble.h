// The speech bubble above a seat, showing a pass, bid or rob picture with a pop-up.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class CSprBubble : public eng::Node {
public:
    enum { kTagBubble = 2000, kTagInfo = 2001 };

    // kind 2 (the seat on the right) mirrors the bubble.
    static CSprBubble* create(int kind);
    virtual bool init(int kind);
    // A new picture replaces the old one; every call replays the pop-up. A missing frame shows
    // the marked placeholder.
    void SetBubbleInfo(const char* frameName);

    const std::string& GetBubbleInfo() const { return m_strInfo; }

    using eng::Node::init;

protected:
    CSprBubble() = default;

    std::string m_strInfo;
};

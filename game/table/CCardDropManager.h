// The background decoration of six slowly falling, swaying and turning cards (or six copies of
// one picture) that start again at the top when they leave the bottom.
#pragma once

#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}  // namespace eng

// A node over its background that holds the falling sprites; the background's tree owns it.
class CCardDropManager : public eng::Node {
public:
    static constexpr int kSprites = 6;
    static constexpr int kZOrder = 10;

    // The decoration laid over node, or null (nothing added) when Init fails.
    static CCardDropManager* create(eng::Node* node, const char* frameName);

    CCardDropManager() = default;

    // Adds this decoration to node (z-order kZOrder) with its sprites. An empty (or null) frame
    // name falls cards; any other falls copies of that picture. Answers false, adding nothing,
    // when node is null or the pictures cannot be made.
    virtual bool Init(eng::Node* node, const char* frameName);
    virtual void CreateAction(eng::Sprite* sprite, float delay);
    virtual void DropEnd(eng::Node* sprite);
    // Turns a card over (cards mode only).
    virtual void SwitchCard(eng::Node* sprite);

    bool IsCardsMode() const { return m_bCardsMode; }

protected:
    bool m_bCardsMode = true;
};

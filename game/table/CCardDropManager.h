// The background decoration of six slowly falling, swaying and turning cards (or six copies of
// one picture) that start again at the top when they leave the bottom.
#pragma once

#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class CCardDropManager : public eng::Ref {
public:
    static constexpr int kSprites = 6;
    static constexpr int kZOrder = 10;

    CCardDropManager() = default;

    // An empty (or null) frame name falls cards; any other falls copies of that picture.
    // Answers false, adding nothing, when node is null or the pictures cannot be made.
    virtual bool Init(eng::Node* node, const char* frameName);
    virtual void CreateAction(eng::Sprite* sprite, float delay);
    virtual void DropEnd(eng::Node* sprite);
    // Turns a card over (cards mode only).
    virtual void SwitchCard(eng::Node* sprite);

    bool IsCardsMode() const { return m_bCardsMode; }

protected:
    bool m_bCardsMode = true;
};

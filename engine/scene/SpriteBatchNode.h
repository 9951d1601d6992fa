// A node bound to one texture whose descendants are sprites of it; drawn like a plain node.
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {

// The capacity is a hint, not a limit. A child that is not a sprite of this texture is logged
// (it would draw with another texture in a real batch) and added all the same.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& file, unsigned int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned int capacity = 29);
    ~SpriteBatchNode() override;
    bool initWithTexture(Texture2D* texture, unsigned int capacity);
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

private:
    Texture2D* texture_ = nullptr;
};

// A node standing for one row of a table view: it carries its row index and is reset when
// it is recycled.
class TableViewCell : public Node {
public:
    static TableViewCell* create();
    unsigned int getIdx() const { return idx_; }
    void setIdx(unsigned int idx) { idx_ = idx; }
    virtual void reset() { idx_ = static_cast<unsigned int>(-1); }

private:
    unsigned int idx_ = static_cast<unsigned int>(-1);
};

}  // namespace eng

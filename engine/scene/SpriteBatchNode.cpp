// Sprite batches and table cells.
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

namespace eng {

// Creates nodes tied to one texture, which is loaded through the texture cache or passed in,
// retained by the batch and released in its destructor. Children are compared with that texture as
// they are added, but a mismatch is only logged, and nothing here changes how they are drawn. The
// table cell factory is independent of the batch.
SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned int capacity) {
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file);
    return t ? createWithTexture(t, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
    SpriteBatchNode* b = new SpriteBatchNode();
    if (!b->initWithTexture(texture, capacity)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
    if (!texture) return false;
    texture_ = texture;
    texture_->retain();
    // Only reserves room, so that adding up to this many children need not reallocate the list.
    children_.reserve(capacity);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    // The cast gives null for other node types, and for a null child too, so both reach the log
    // line.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != texture_) {
        // Drawn like a plain node anyway, so the mistake costs nothing but this line.
        log("sprite batch: child is not a sprite of the batch's texture");
    }
    Node::addChild(child, zOrder, tag);
}

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>();
}

}  // namespace eng

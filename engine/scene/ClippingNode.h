// Clipping: children are drawn only where the stencil is.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

// The stencil is not a child: it is placed in this node's space and may move or run actions
// (it enters and exits with this node). A stencil that is a sprite with a picture clips to the
// picture's pixels whose alpha exceeds the threshold (drawn through an offscreen picture); any
// other stencil (a filled rectangle, a colour layer, a draw node) clips to its axis-aligned box
// with the scissor. An inverted node draws its children except where a shown picture stencil's pixels are
// (the children's own boxes bound the work); with a hidden stencil, or one that is no picture, it draws them
// whole.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override { return true; }

    void setStencil(Node* stencil);
    void setAlphaThreshold(float threshold) {
        if (alphaThreshold_ != threshold) raiseFrameChange();
        alphaThreshold_ = threshold;
    }
    void setInverted(bool inverted) {
        if (inverted_ != inverted) raiseFrameChange();
        inverted_ = inverted;
    }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderContext& context) override;

private:
    void visitWithScissor(RenderContext& context);
    void visitWithMask(RenderContext& context);

    Node* stencil_ = nullptr;
    float alphaThreshold_ = 0;
    bool inverted_ = false;
};

}  // namespace eng

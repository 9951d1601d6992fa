// Node order, tags, life cycle, transforms, colours and bounding boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "tests/engine/EngineFixture.h"

namespace {

using namespace eng;
using engtest::EngineFixture;
using engtest::Journal;

// A node that writes each life-cycle call to the journal before handing it to Node. Logging first
// puts a parent's line ahead of its children's, since the base call is what passes the event down
// the tree.
class Named : public Node {
public:
    // The journal is set here because the overrides use it unchecked and it starts as null. The
    // node is autoreleased, so the caller must add it to a parent or retain it to keep it.
    static Named* make(const std::string& name, Journal* j) {
        Named* n = new Named();
        n->name = name;
        n->journal = j;
        n->autorelease();
        return n;
    }
    void onEnter() override {
        journal->add("enter:" + name);
        Node::onEnter();
    }
    void onExit() override {
        journal->add("exit:" + name);
        Node::onExit();
    }
    void cleanup() override {
        journal->add("cleanup:" + name);
        Node::cleanup();
    }
    std::string name;
    Journal* journal = nullptr;
};

using SceneGraph = EngineFixture;

// Joins the tags in child order, so tests keep to one-digit tags to stay readable.
std::string order(Node* parent) {
    std::string out;
    for (Node* c : parent->getChildren()) out += std::to_string(c->getTag());
    return out;
}

TEST_F(SceneGraph, ChildrenOrderedByZThenArrivalRenewedOnZChange) {
    Node* parent = Node::create();
    // Tag 2 gets z -1 and goes to the front; 1, 3 and 4 share z 0 and keep their order of arrival.
    for (int tag = 1; tag <= 4; ++tag) parent->addChild(Node::create(), tag == 2 ? -1 : 0, tag);
    EXPECT_EQ(order(parent), "2134");
    // Setting the same z again renews arrival: 1 now comes after 3 and 4.
    parent->getChildByTag(1)->setZOrder(0);
    EXPECT_EQ(order(parent), "2341");
    // Raising tag 2 from z -1 to 5 takes it from the front to the end.
    parent->reorderChild(parent->getChildByTag(2), 5);
    EXPECT_EQ(order(parent), "3412");
}

TEST_F(SceneGraph, GetChildByTagAnswersFirstInOrder) {
    Node* parent = Node::create();
    Node* late = Node::create();
    Node* early = Node::create();
    // The child added first has the higher z, so a lookup by arrival would answer late and fail.
    // Removal by tag follows the same order and takes one child only, which leaves late to be
    // found next.
    parent->addChild(late, 5, 7);
    parent->addChild(early, 1, 7);
    EXPECT_EQ(parent->getChildByTag(7), early);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), late);
}

TEST_F(SceneGraph, EntryExitAndCleanupOrder) {
    Journal& j = journal;
    Scene* scene = runScene();
    Named* a = Named::make("a", &j);
    // Both children join while a is outside the scene, so nothing is logged until a itself is
    // added.
    a->addChild(Named::make("a1", &j));
    a->addChild(Named::make("a2", &j));
    scene->addChild(a);  // adding to a running parent enters at once
    EXPECT_EQ(j.joined(), "enter:a enter:a1 enter:a2");
    j.lines.clear();
    // The whole subtree exits before the first cleanup runs; the two passes are not mixed node by
    // node.
    a->removeFromParentAndCleanup(true);
    EXPECT_EQ(j.joined(), "exit:a exit:a1 exit:a2 cleanup:a cleanup:a1 cleanup:a2");
}

TEST_F(SceneGraph, PositionAnchorAndIgnoreAnchor) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Point(0.5f, 0.5f));
    n->setPosition(Point(200, 100));
    // The anchor lies at (50, 25) inside the 100 by 50 node, so the box starts at 200 - 50 and 100
    // - 25.
    Rect box = n->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 150);
    EXPECT_FLOAT_EQ(box.origin.y, 75);
    // From here the position names the bottom-left corner, so the box origin equals it.
    n->ignoreAnchorPointForPosition(true);
    box = n->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 200);
    EXPECT_FLOAT_EQ(box.origin.y, 100);
    // Layers ignore the anchor by default, plain nodes do not.
    EXPECT_TRUE(Layer::create()->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(Node::create()->isIgnoreAnchorPointForPosition());
}

TEST_F(SceneGraph, NegativeScaleMirrorsAboutAnchorWithChildren) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 40));
    parent->setAnchorPoint(Point(0.5f, 0.5f));
    parent->setPosition(Point(500, 300));
    // The flip is about the anchor at x 50. The child at 90 is 40 to its right and lands 40 to its
    // left, at 460; its y of 20 is level with the anchor and stays at 300.
    parent->setScaleX(-1);
    Node* child = Node::create();
    child->setPosition(Point(90, 20));  // near the right edge
    parent->addChild(child);
    Point world = child->convertToWorldSpace(Point());
    EXPECT_NEAR(world.x, 500 - 40, 1e-3);  // mirrored to the left of the anchor
    EXPECT_NEAR(world.y, 300, 1e-3);
    // The box keeps a positive width under a negative scale, and its origin is still the left
    // edge, 500 - 50.
    Rect box = parent->boundingBox();
    EXPECT_NEAR(box.origin.x, 450, 1e-3);
    EXPECT_NEAR(box.size.width, 100, 1e-3);
}

TEST_F(SceneGraph, RotationClockwiseAndSpaceConversionsRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(Point(100, 100));
    parent->setRotation(90);
    // The child's offset (10, 0) doubles to 20 and turns to point down, so its world y is 100 - 20
    // = 80.
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(Point(10, 0));
    parent->addChild(child);
    Point w = child->convertToWorldSpace(Point());
    // Clockwise: the parent's x axis points down.
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 80, 1e-3);
    Point back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    // The AR form measures from the anchor, which is at (5, 5) in a 10 by 10 node, so that point
    // comes back as zero.
    Point ar = child->convertToNodeSpaceAR(child->convertToWorldSpace(Point(5, 5)));
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);
    Touch touch;
    touch.begin(1, child->convertToWorldSpace(Point()));
    EXPECT_NEAR(child->convertTouchToNodeSpace(&touch).x, 0, 1e-3);
}

TEST_F(SceneGraph, CascadeColourAndOpacity) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    child->setOpacity(128);
    // Cascading is off by default, so the parent's 128 has no effect on the child yet.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Switching it on must reach children already added: 128 * 128 / 255 is about 64.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(SceneGraph, ChildWithParentIsNotAddedTwice) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The second add is refused and the child stays with its first parent.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

}  // namespace

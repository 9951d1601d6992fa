// The carousel's rules on their own: the ring's path and front item, the roles in the items, the turn a
// swipe or a tap asks for and the frames of turning.
#include <gtest/gtest.h>

#include <set>

#include "game/lobby/profile/RoleRing.h"

namespace {

using namespace rolering;

constexpr float kCx = 640, kCy = 409;

// The item that stands in front (largest scale) at a turn.
int largestItem(int part) {
    int best = -1;
    float scale = -1;
    for (int i = 0; i < kItems; ++i) {
        const Placement p = place(i, part, kCx, kCy);
        if (p.scale > scale) {
            scale = p.scale;
            best = i;
        }
    }
    return best;
}

TEST(RoleRing, FrontTagOfRestingTurns) {
    const struct {
        int part, tag;
    } cases[] = {{0, 2002},   {72, 2001},   {144, 2000},  {216, 2007},  {432, 2004},      {576, 2002},
                 {-72, 2003}, {-144, 2004}, {-576, 2002}, {-648, 2003}, {1152 + 72, 2001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(frontTag(c.part), c.tag);
        // The formula and the path agree: the front tag's item is the one the path puts in front.
        EXPECT_EQ(kFirstItemTag + largestItem(c.part), c.tag);
        const Placement front = place(c.tag - kFirstItemTag, c.part, kCx, kCy);
        EXPECT_NEAR(front.x, kCx, 0.01);
        EXPECT_NEAR(front.y, kCy + 40, 0.01);
        EXPECT_NEAR(front.scale, 1, 1e-4);
        EXPECT_EQ(front.opacity, 0);
    }
}

TEST(RoleRing, SidesAndBackOfTheRing) {
    // At turn 0 items 0 and 4 stand at the sides, item 6 at the back.
    const struct {
        int item;
        float x, y, scale;
        int opacity;
    } cases[] = {{0, kCx + 0.8f * 513.4283f, kCy, 0.5f, 100},
                 {4, kCx - 0.8f * 513.4283f, kCy, 0.5f, 100},
                 {6, kCx, kCy - 40, 0, 200},
                 {2, kCx, kCy + 40, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const Placement p = place(c.item, 0, kCx, kCy);
        EXPECT_NEAR(p.x, c.x, 0.05);
        EXPECT_NEAR(p.y, c.y, 0.05);
        EXPECT_NEAR(p.scale, c.scale, 1e-3);
        EXPECT_NEAR(p.opacity, c.opacity, 1);
        EXPECT_EQ(p.z, static_cast<int>(p.y));
    }
    // The right neighbour of the front stands right of it and nearer than the far right.
    EXPECT_GT(place(1, 0, kCx, kCy).x, kCx);
    EXPECT_LT(place(3, 0, kCx, kCy).x, kCx);
}

TEST(RoleRing, RolesOfTheItems) {
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(roleOfItem(i, 0), i + 1);
    EXPECT_EQ(roleOfItem(2, 0), 3);
    EXPECT_EQ(roleOfItem(2, 7), 7);
    EXPECT_EQ(roleOfItem(1, 7), 6);  // right of the front
    EXPECT_EQ(roleOfItem(3, 7), 8);  // left of the front
    for (int role = 1; role <= 8; ++role) {
        SCOPED_TRACE(role);
        EXPECT_EQ(roleOfItem(2, role), role);
        std::set<int> all;
        for (int i = 0; i < kItems; ++i) all.insert(roleOfItem(i, role));
        EXPECT_EQ(all.size(), 8u);
        EXPECT_EQ(*all.begin(), 1);
        EXPECT_EQ(*all.rbegin(), 8);
    }
}

TEST(RoleRing, SwipesByDistanceAndFrames) {
    const struct {
        float dx;
        int frames;
        int count, perFrame;
        bool forward;
    } cases[] = {
        {-600, 3, 432, 12, true},      {600, 3, 432, 12, false}, {-600, 0, 432, 12, true},
        {-513.4283f, 3, 288, 8, true}, {-450, 2, 288, 8, true},  {-410.742626953125f, 3, 144, 6, true},
        {-300, 1, 144, 6, true},       {-300, 4, 144, 6, true},  {300, 5, 144, 6, false},
        {-600, 6, 72, 6, true},        {-100, 59, 72, 6, true},  {-100, 60, 0, 6, true},
        {-100, 70, 0, 6, true},        {50, 1, 0, 6, true},      {-50, 1, 0, 6, true},
        {51, 10, 72, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " in " + std::to_string(c.frames));
        const Turn t = swipe(c.dx, c.frames);
        EXPECT_EQ(t.count, c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(t.perFrame, c.perFrame);
        EXPECT_EQ(t.forward, c.forward);
    }
}

TEST(RoleRing, TapsByZone) {
    Zone zones[5];
    for (int k = 0; k < 5; ++k) zones[k] = zoneOf(place(4 - k, 0, kCx, kCy));
    const Zone& front = zones[2];
    const float mid = (front.bottom + front.top) / 2;
    const float justRight = (front.right + zones[3].right) / 2;
    const float justLeft = (zones[1].left + front.left) / 2;
    const struct {
        const char* what;
        float x, y;
        int turn;
    } cases[] = {
        {"front", kCx, mid, 0},
        {"right of the front", justRight, kCy, 72},
        {"far right", (zones[3].right + zones[4].right) / 2, kCy, 144},
        {"left of the front", justLeft, kCy, -72},
        {"far left", (zones[0].left + zones[1].left) / 2, kCy, -144},
        {"on a bound", front.right, kCy, 0},
        {"above every zone", justRight, front.top + 10, 0},
        {"beyond the far right", zones[4].right + 5, kCy, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tapTurn(zones, c.x, c.y), c.turn);
    }
}

TEST(RoleRing, TurningFramesAndArrows) {
    RingState s;
    s.moveCount = 432;
    s.moveItem = 12;
    int frames = 0;
    while (stepRing(s)) ++frames;
    EXPECT_EQ(frames, 36);
    EXPECT_EQ(s.movePart, 432);
    EXPECT_EQ(s.moveCount, 0);

    RingState a;
    arrow(a, false);
    EXPECT_EQ(a.moveCount, 72);
    EXPECT_FALSE(a.forward);
    arrow(a, false);  // the same way while turning adds a step
    EXPECT_EQ(a.moveCount, 144);
    arrow(a, true);  // the other way while turning is refused
    EXPECT_EQ(a.moveCount, 144);
    EXPECT_FALSE(a.forward);
    while (stepRing(a)) {
    }
    EXPECT_EQ(a.movePart, -144);
    EXPECT_EQ(frontTag(a.movePart), 2004);

    ring().movePart = 99;
    ring().moveCount = 5;
    ring().moveItem = 12;
    ring().forward = false;
    resetRing();
    EXPECT_EQ(ring().movePart, 0);
    EXPECT_EQ(ring().moveCount, 0);
    EXPECT_EQ(ring().moveItem, 6);
    EXPECT_TRUE(ring().forward);
}

}  // namespace

// Core objects: arrays, boxed values, geometry, bounded formatting, the log capture, the quiet standard error
// and callbacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Callbacks.h"
#include "engine/base/Format.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "tests/support/StderrCapture.h"

namespace {

using namespace eng;

// Exercises the engine's base objects directly, with no window or scene. Tests that make
// reference-counted objects run on a fixture that drains the current autorelease pool after each
// one, so a fresh object has a count of 1, the pool's, and anything above that belongs to the
// container or holder under test. The geometry, formatting, log and callback tests need no
// fixture. The log tests depend on scopes: captures and silencers nest, and each block's end
// undoes what it set up before the next check.
class PoolGuard : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

using ArrayTest = PoolGuard;

// The array ends up as b, a, a, and takes a reference for each occurrence, so a counts 3: the
// pool's and two from the array. Removing a takes out the first occurrence only.
TEST_F(ArrayTest, RetainsElementsAndReleasesOnRemove) {
    Integer* a = Integer::create(1);
    Integer* b = Integer::create(2);
    Array* array = Array::create();
    array->addObject(a);
    array->insertObject(b, 0);
    array->insertObject(a, 99);  // past the end appends
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(array->objectAtIndex(0), b);
    EXPECT_EQ(array->indexOfObject(a), 1);
    EXPECT_EQ(a->getReferenceCount(), 3u);
    EXPECT_TRUE(array->removeObject(a));
    EXPECT_EQ(array->indexOfObject(a), 1);  // the second occurrence moved up
    // Two elements are left, so index 7 is past the end: reading gives null and removing gives
    // false, neither being an error.
    EXPECT_EQ(array->objectAtIndex(7), nullptr);
    EXPECT_FALSE(array->removeObjectAtIndex(7));
    EXPECT_EQ(array->at<Integer>(0)->getValue(), 2);
    array->removeAllObjects();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(array->indexOfObject(a), -1);
}

using RefPtrTest = PoolGuard;

TEST_F(RefPtrTest, HoldsOneReferenceAcrossReassignment) {
    Integer* a = Integer::create(1);
    Integer* b = Integer::create(2);
    {
        RefPtr<Integer> held;
        held.reset(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        held.reset(a);  // the same object again keeps exactly one reference
        EXPECT_EQ(a->getReferenceCount(), 2u);
        // Taking b gives up the reference to a, which falls from 2 to the pool's 1, while b rises
        // from 1 to 2.
        held.reset(b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(held.get(), b);
        EXPECT_EQ(b->getReferenceCount(), 2u);
    }
    EXPECT_EQ(b->getReferenceCount(), 1u);  // released with the holder
}

// Keys 5, 2, 5, 9 give the order items[1], items[0], items[2], items[3]: an equal key goes in
// behind those already there.
TEST_F(ArrayTest, SortedArrayKeepsKeyOrderAndInsertionOrderAmongEquals) {
    SortedArray* list = SortedArray::create();
    Integer* items[4] = {Integer::create(0), Integer::create(1), Integer::create(2), Integer::create(3)};
    list->insertSortedObject(items[0], 5);
    list->insertSortedObject(items[1], 2);
    list->insertSortedObject(items[2], 5);
    list->insertSortedObject(items[3], 9);
    // A wrong count ends the test here, before the elements are looked at by index.
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(list->objectAtIndex(0), items[1]);
    EXPECT_EQ(list->objectAtIndex(1), items[0]);
    EXPECT_EQ(list->objectAtIndex(2), items[2]);
    EXPECT_EQ(list->objectWithKey(9), items[3]);
    EXPECT_EQ(list->objectWithKey(4), nullptr);
    // Only the first object with the key goes, so a second lookup of 5 finds items[2].
    EXPECT_TRUE(list->removeObjectWithKey(5));
    EXPECT_EQ(list->objectWithKey(5), items[2]);
    EXPECT_FALSE(list->removeObjectWithKey(4));
}

// The rectangle spans x 10 to 40 and y 20 to 60, with both ends inside.
TEST(GeometryTest, ContainsPointIncludesEdges) {
    Rect r(10, 20, 30, 40);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {{{10, 20}, true},     {{40, 60}, true},      {{25, 60}, true},
                 {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{20, 60.5f}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    // Sharing just the corner (40, 60) counts as intersecting; starting one unit further right
    // does not.
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(41, 60, 5, 5)));
    EXPECT_FLOAT_EQ(r.getMidX(), 25);
    EXPECT_FLOAT_EQ(Point(0, 0).getDistance(Point(3, 4)), 5);
    EXPECT_EQ(midpoint(Point(0, 0), Point(4, 2)), Point(2, 1));
}

TEST(GeometryTest, TransformConcatAndInverse) {
    // The step chained last acts on the point first: (1, 0) is scaled to (2, 0), turned to (0, 2),
    // then moved to (100, 52).
    AffineTransform t = AffineTransform::identity().translate(100, 50).rotate(3.14159265f / 2).scale(2, 2);
    Point p = t.apply(Point(1, 0));
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 52, 1e-4);
    Point back = t.invert().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

// The limit counts the text without a terminator: 1500 bytes are cut to 999, and exactly 999 pass
// whole.
TEST(FormatTest, CutsTo999Bytes) {
    std::string big(1500, 'x');
    EXPECT_EQ(boundedFormat("%s", big.c_str()).size(), 999u);
    EXPECT_EQ(boundedFormat("%d-%s", 7, "a"), "7-a");
    std::string exact(999, 'y');
    EXPECT_EQ(boundedFormat("%s", exact.c_str()), exact);
}

TEST(LogTest, CaptureRecordsLinesAndRestores) {
    {
        LogCapture capture;
        log("frame %s missing", "abc.png");
        EXPECT_TRUE(capture.contains("abc.png"));
        {
            // While the inner capture lives it alone receives the lines; its end hands them back
            // to the outer one.
            LogCapture inner;
            log("inner");
            EXPECT_TRUE(inner.contains("inner"));
        }
        log("outer again");
        EXPECT_EQ(capture.count("outer again"), 1);
        EXPECT_FALSE(capture.contains("inner"));
    }
}

TEST(LogTest, QuietStderrKeepsOutOthersPrintsAndHoldsTheLogsLines) {
    ddztest::StderrCapture captured;
    {
        QuietStderr quiet;
        std::fprintf(stderr, "library noise 1\n");
        log("the caller's own line");
        {
            QuietStderr inner;
            static const char noise[] = "library noise 2\n";
            // Written straight to the descriptor, past stdio, so silencing the stream alone would
            // let it through. The write must still report its full length, here without the
            // string's terminating zero.
            EXPECT_EQ(::write(STDERR_FILENO, noise, sizeof noise - 1),
                      static_cast<ssize_t>(sizeof noise - 1));
        }
        std::fprintf(stderr, "library noise 3\n");  // the inner one's end gives nothing back yet
    }
    std::fprintf(stderr, "after\n");
    EXPECT_EQ(captured.text(), "the caller's own line\nafter\n");
}

// With a capture installed, the line goes to it alone and standard error stays empty, silenced or
// not.
TEST(LogTest, QuietStderrLeavesAnInstalledSinkAlone) {
    ddztest::StderrCapture captured;
    LogCapture capture;
    {
        QuietStderr quiet;
        log("to the sink");
    }
    EXPECT_EQ(capture.count("to the sink"), 1);
    EXPECT_EQ(captured.text(), "");
}

class Target : public Ref {
public:
    void hit() { ++hits; }
    void withValue(Ref*, unsigned int v) { last = v; }
    int hits = 0;
    unsigned last = 0;
};

TEST(CallbackTest, MemberPairsCallTheirTarget) {
    // Declared before the callbacks that point at it, so it is destroyed after them.
    Target t;
    Callback<SEL_CallFunc> cb(&t, callfunc_selector(Target::hit));
    cb();
    cb();
    EXPECT_EQ(t.hits, 2);
    Callback<SEL_CallFuncOU> cb2(&t, callfuncOU_selector(Target::withValue));
    cb2(nullptr, 1u);
    EXPECT_EQ(t.last, 1u);
    Callback<SEL_CallFunc> empty;
    EXPECT_FALSE(static_cast<bool>(empty));
    empty();  // nothing happens
}

}  // namespace

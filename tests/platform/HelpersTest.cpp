// Tests of the shared helpers: dates, countdowns, names, strings, stock animations and analytics calls.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/platform/HelperActions.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/RewardInfo.h"
#include "game/platform/SharedHelpers.h"
#include "sdk/analytics/MobClickCpp.h"

namespace {

class Helpers : public ::testing::Test {
protected:
    // Nodes and actions made by a test belong to the autorelease pool. Draining it here keeps them
    // from living on into the next test.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

TEST_F(Helpers, DateFields) {
    struct Row {
        long long v;
        int year, month, day, hour, minute, second;
        float seconds;
    };
    // Dates are decimal numbers with the digits YYYYMMDDhhmmss. I64ToSec counts only the time of
    // day: 20:30:00 is 20 * 3600 + 30 * 60 = 73800. A number with just year and month gives 0 for
    // the missing fields.
    const Row rows[] = {
        {20150316203000LL, 2015, 3, 16, 20, 30, 0, 73800.0f},
        {20151231235959LL, 2015, 12, 31, 23, 59, 59, 86399.0f},
        {201503LL, 2015, 3, 0, 0, 0, 0, 0.0f},
        {0, 0, 0, 0, 0, 0, 0, 0.0f},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetYear(r.v), r.year) << r.v;
        EXPECT_EQ(GetMonth(r.v), r.month) << r.v;
        EXPECT_EQ(GetDay(r.v), r.day) << r.v;
        EXPECT_EQ(GetHour(r.v), r.hour) << r.v;
        EXPECT_EQ(GetMinute(r.v), r.minute) << r.v;
        EXPECT_EQ(GetSecond(r.v), r.second) << r.v;
        EXPECT_EQ(I64ToSec(r.v), r.seconds) << r.v;
    }
    const struct tm t = DateTimeToTM(20150316203000LL);
    // struct tm counts years from 1900 and months from 0, so 2015 is 115 and March is 2.
    EXPECT_EQ(t.tm_year, 115);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 16);
    EXPECT_EQ(KorConvertIntToStr(-1234567890123LL), "-1234567890123");
    EXPECT_EQ(StrToDay("2015-03-16"), 0);
}

TEST_F(Helpers, SecondDiffAcrossMidnightAndAClockChange) {
    // The earlier time comes first. The result follows the calendar across midnight, and swapping
    // the arguments turns the sign.
    EXPECT_EQ(GetSecondDiff(20150316235959LL, 20150317000001LL), 2.0);
    EXPECT_EQ(GetSecondDiff(20150317000001LL, 20150316235959LL), -2.0);
    const char* previous = std::getenv("TZ");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointer is only compared with null, never read.
    const std::string saved = previous ? previous : "";
    // A rule written out in POSIX form, so no time-zone database is needed.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // Makes the C library take up the new zone before the next calls.
    tzset();
    // Clocks went forward at 02:00 on 29 March 2015 there: 01:30 to 03:30 is one real hour.
    EXPECT_EQ(GetSecondDiff(20150329013000LL, 20150329033000LL), 3600.0);
    // Both times lie in summer time, so the plain clock difference holds.
    EXPECT_EQ(GetSecondDiff(20150701120000LL, 20150701130000LL), 3600.0);
    // The zone belongs to the whole process, so it is put back for later tests. A variable that
    // was not set is removed, because an empty TZ does not mean the same as none.
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(Helpers, DaysAndSecondsAsWritten) {
    // The added term is half a second counted in days, about 0.000006. A float near 86400 has
    // steps of about 0.008, so the result is plain 86400, and in the same way the line below gives
    // 1.
    EXPECT_FLOAT_EQ(DayToSec(1.0f), static_cast<float>(86400.0 + 1.0 / 172800.0));
    EXPECT_FLOAT_EQ(SecToDay(86400.0f), static_cast<float>((86400.0 - 1.0 / 172800.0) / 86400.0));
}

TEST_F(Helpers, Countdown) {
    // 3725 is 1 * 3600 + 2 * 60 + 5.
    EXPECT_STREQ(ConvertTime(3725), "01 : 02 : 05");
    EXPECT_STREQ(ConvertTime(0), "00 : 00 : 00");
    // A negative time gives a zero text without the hour field, so the number of fields is not
    // fixed.
    EXPECT_STREQ(ConvertTime(-1), "00 : 00");
    // Hours are not wrapped into days, and the field grows past two digits: 360000 / 3600 = 100.
    EXPECT_STREQ(ConvertTime(360000), "100 : 00 : 00");
}

TEST_F(Helpers, PropertyNamesAndColours) {
    EXPECT_STREQ(GetPropertyName("combo_win"), "连胜");
    EXPECT_STREQ(GetPropertyName("rank_score"), "排位分");
    // A key without a translation comes back as itself.
    EXPECT_STREQ(GetPropertyName("mp"), "mp");
    EXPECT_EQ(GetPropertyColor("hp"), eng::Color3B(201, 46, 44));
    EXPECT_EQ(GetPropertyColor("rp"), eng::Color3B(243, 169, 43));
    EXPECT_EQ(GetPropertyColor("mp"), eng::Color3B(255, 255, 255));
    // Null is accepted here and gets the same white as an unknown key.
    EXPECT_EQ(GetPropertyColor(nullptr), eng::Color3B(255, 255, 255));
}

TEST_F(Helpers, StringUtilities) {
    std::string s = "aaa";
    // The new text contains the pattern, so the search has to go on behind each replacement;
    // otherwise it would keep finding its own output and not end.
    StringReplace(s, "a", "aa");
    EXPECT_EQ(s, "aaaaaa");
    s = "a-b-c";
    StringReplace(s, "-", "");
    EXPECT_EQ(s, "abc");
    // An empty pattern would match at every position, so it must leave the text as it is.
    StringReplace(s, "", "x");
    EXPECT_EQ(s, "abc");
    // 0x0f checks that the leading zero is kept, and a5 and ff that high bytes are not read as
    // negative.
    const unsigned char digest[] = {0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(to_hex(digest, 4), "000fa5ff");
    // Form encoding: a space becomes "+", and a character outside ASCII becomes one %XX for each
    // of its UTF-8 bytes.
    EXPECT_EQ(UrlUTF8("a b/中"), "a+b%2F%E4%B8%AD");
}

TEST_F(Helpers, ConvertUserNameCutsWithoutSplittingCharacters) {
    const std::string seven =
        "\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1\xBA\xC3\xC5\xF3\xD3\xD1";  // 7 characters, 14 bytes
    struct Row {
        std::string in;
        std::string out;
    };
    // The limit of 12 bytes decides whether a name is cut; it does not cap the result, since 10
    // kept bytes and three dots make 13. In the fourth row the tenth byte is the first half of a
    // character, so the cut moves back to 9 bytes.
    const Row rows[] = {
        {seven, seven.substr(0, 10) + "..."},
        {"a" + seven.substr(0, 12), "a" + seven.substr(0, 10) + "..."},       // 13 bytes keep 11
        {seven.substr(0, 12), seven.substr(0, 12)},                           // 12 bytes stay whole
        {"a" + seven.substr(0, 12) + "b", "a" + seven.substr(0, 8) + "..."},  // 10 would split one
        {"abcdefghijklmn", "abcdefghij..."},
    };
    // Prints the length instead of the name, whose GBK bytes would be unreadable in a UTF-8 log.
    for (const Row& r : rows) EXPECT_EQ(ConvertUserName(r.in.c_str(), 12), r.out) << r.in.size();
    EXPECT_EQ(ConvertUserName(nullptr, 12), "");
}

float durationOf(eng::ActionInterval* action) {
    return action->getDuration();
}

TEST_F(Helpers, StockAnimations) {
    EXPECT_FLOAT_EQ(durationOf(CreateScaleActon(false, false)), 0.56f);
    EXPECT_FLOAT_EQ(durationOf(CreateDropAction(eng::Point(5, 5))), 0.5f);
    EXPECT_FLOAT_EQ(durationOf(CreateUpAction()), 1.8f);

    eng::Node* node = eng::Node::create();
    // The first argument mirrors the node: the horizontal scale ends at -1 while the vertical one
    // ends at 1.
    eng::ActionInterval* scale = CreateScaleActon(true, false);
    scale->startWithTarget(node);
    // 40 steps of 0.02 are 0.8 seconds, well past the 0.56 the action lasts, so the end values are
    // reached.
    for (int i = 0; i < 40; ++i) scale->step(0.02f);
    EXPECT_TRUE(scale->isDone());
    EXPECT_FLOAT_EQ(node->getScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);

    eng::ActionInterval* drop = CreateDropAction(eng::Point(10, 20));
    drop->startWithTarget(node);
    drop->step(0.0f);
    drop->step(0.25f);
    // The fall swings around its target height of 20: 10 at 0.25 seconds, 45 at 0.35, and exactly
    // 20 at the end.
    EXPECT_FLOAT_EQ(node->getPosition().y, 10.0f);
    drop->step(0.1f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 45.0f);
    drop->step(0.15f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 20.0f);

    eng::Node* parent = eng::Node::create();
    eng::Node* badge = eng::Node::create();
    parent->addChild(badge);
    eng::ActionInterval* up = CreateUpAction();
    // The action takes its own target off the parent. The extra reference keeps it alive for the
    // isDone call that follows that step; the release below balances it.
    up->retain();
    up->startWithTarget(badge);
    // At most 100 steps, 2 seconds against a length of 1.8, so an action that never finishes
    // cannot hang the test.
    for (int i = 0; i < 100 && !up->isDone(); ++i) up->step(0.02f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    up->release();
}

TEST_F(Helpers, AnalyticsCallsReachTheSdk) {
    umeng::MobClickCpp::setLogFile("");
    // The recorded calls are shared by the whole process, so earlier ones must go before the lines
    // are counted.
    umeng::MobClickCpp::clearRecorded();
    MobClickCppHelp::pay(6);
    MobClickCppHelp::logEvent("event:Login");
    MobClickCppHelp::logEvent("event:Mall", {{"k", "v"}});
    MobClickCppHelp::beginEvent("event:Login");
    MobClickCppHelp::endEvent("event:Login");
    const auto lines = umeng::MobClickCpp::recorded();
    // Fatal on purpose, since the lines are indexed right below.
    ASSERT_EQ(lines.size(), 5u);
    // pay passes on the amount as both cash and coins, with a fixed source of 100.
    EXPECT_NE(lines[0].find(R"("call":"pay","cash":6,"source":100,"coin":6)"), std::string::npos);
    // The closing brace right after the id shows that an event without attributes carries no
    // attributes field.
    EXPECT_NE(lines[1].find(R"("call":"event","id":"event:Login"})"), std::string::npos);
    EXPECT_NE(lines[2].find(R"("attributes":{"k":"v"},"counter":0)"), std::string::npos);
    EXPECT_NE(lines[3].find(R"("call":"beginEvent","id":"event:Login")"), std::string::npos);
    EXPECT_NE(lines[4].find(R"("call":"endEvent","id":"event:Login")"), std::string::npos);
}

}  // namespace

namespace {

TEST(RewardBadges, GridLayoutInKindOrder) {
    // The index is the kind of reward and the value its amount. Kinds with 0 take no cell, so 5
    // and 100 stand side by side: 2 columns of 100 wide, one row of 50 high.
    const int counts[8] = {5, 0, 100, 0, 0, 0, 0, 0};
    eng::Node* grid = CreateRewardInfos(counts, eng::Point(100, 50), 2, nullptr);
    ASSERT_EQ(grid->getChildrenCount(), 2u);
    EXPECT_EQ(grid->getContentSize().width, 200);
    EXPECT_EQ(grid->getContentSize().height, 50);
    // A badge is placed by the middle of its left edge, hence half the cell height, 25, for y.
    EXPECT_EQ(grid->getChildren()[0]->getPosition(), eng::Point(0, 25));
    EXPECT_EQ(grid->getChildren()[1]->getPosition(), eng::Point(100, 25));
    EXPECT_EQ(grid->getAnchorPoint(), eng::Point(0, 0.5f));
    eng::AutoreleasePool::current().drain();
}

TEST(RewardBadges, CoachItemTakesTheCoachCellAndRowsFill) {
    // Four kinds are present, so 3 columns need 2 rows: 3 * 80 = 240 wide and 2 * 40 = 80 high.
    // Rows fill from the top, at y 60 and then 20. Kind 5, the fourth, falls into the first cell
    // of the lower row, which goes to the coach node.
    const int counts[8] = {1, 2, 3, 0, 0, 1, 0, 0};
    eng::Node* coach = eng::Node::create();
    eng::Node* grid = CreateRewardInfos(counts, eng::Point(80, 40), 3, coach);
    EXPECT_EQ(grid->getChildrenCount(), 3u);
    EXPECT_EQ(grid->getContentSize().height, 80);
    EXPECT_EQ(grid->getContentSize().width, 240);
    // The coach node is only positioned and scaled, not attached, so adding it to a parent is left
    // to the caller. That is why the grid has 3 children for 4 kinds.
    EXPECT_EQ(coach->getParent(), nullptr);
    EXPECT_EQ(coach->getPosition(), eng::Point(0, 20));
    EXPECT_FLOAT_EQ(coach->getScaleX(), 0.5f);
    EXPECT_EQ(grid->getChildren()[2]->getPosition(), eng::Point(160, 60));
    eng::AutoreleasePool::current().drain();
}

TEST(RewardBadges, BadgeShape) {
    eng::Node* badge = CreateRewardInfo(2, 7);
    EXPECT_GE(badge->getChildrenCount(), 1u);
    EXPECT_EQ(badge->getContentSize().height, 44);
    EXPECT_EQ(badge->getAnchorPoint(), eng::Point(0, 0.5f));
    // A kind outside the eight gives an empty node instead of null, so the result can be used
    // without a check.
    EXPECT_EQ(CreateRewardInfo(9, 7)->getChildrenCount(), 0u);
    // These tests have no fixture to drain the pool, so each does it as its last step, when its
    // nodes are no longer needed.
    eng::AutoreleasePool::current().drain();
}

}  // namespace

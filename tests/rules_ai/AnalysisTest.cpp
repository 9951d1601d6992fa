// Tests of the computer player's hand analysis: splits, play-outs, kickers, first rates and beating plays.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/rules/CSKTable.h"
#include "tests/rules_ai/SeatBuilder.h"

using namespace GameOffline;
using aitest::Notation;
using aitest::SeatBuilder;
using aitest::SetOf;

namespace {

std::string SplitText(const CbitCardUnit& s) {
    std::vector<std::string> parts;
    for (int i = 0; i < s.count; ++i) parts.push_back(Notation(s.units[i].card));
    std::sort(parts.begin(), parts.end());
    std::string t;
    for (const auto& p : parts) t += p + " ";
    return t + "| " + Notation(s.rest);
}

// The units in the order the split holds them.
std::string OrderedText(const CbitCardUnit& s) {
    std::string t;
    for (int i = 0; i < s.count; ++i) t += Notation(s.units[i].card) + " ";
    return t + "| " + Notation(s.rest);
}

}  // namespace

TEST(Analysis, EmptyHand) {
    SeatBuilder seat(0, "");
    std::vector<CbitCardUnit> splits;
    seat.ai.AnalyseThrow(CbitCard(), splits);
    EXPECT_TRUE(splits.empty());
    FirstRateCache cache;
    CbitCardUnit best;
    CUnitPriority score;
    seat.ai.CalcBestThrowUnit(CbitCard(), best, score, 1, cache);
    EXPECT_EQ(score.hands, 1000);
    EXPECT_EQ(best.count, 0);
    EXPECT_TRUE(best.rest.Empty());
}

TEST(Analysis, StraightSplits) {
    SeatBuilder seat(0, "34567");
    std::vector<CbitCardUnit> splits;
    seat.ai.AnalyseThrow(SetOf("34567"), splits);
    std::set<std::string> texts;
    for (const auto& s : splits) texts.insert(SplitText(s));
    EXPECT_TRUE(texts.count("34567 | "));
    EXPECT_TRUE(texts.count("| 34567"));
    EXPECT_EQ(texts.size(), splits.size());  // each split listed once
    FirstRateCache cache;
    CbitCardUnit best;
    CUnitPriority score;
    seat.ai.CalcBestThrowUnit(SetOf("34567"), best, score, 1, cache);
    EXPECT_EQ(score.hands, 1);
    EXPECT_EQ(SplitText(best), "34567 | ");
}

// The same units are listed again in every order the walk meets them, in the order of the walk.
TEST(Analysis, SplitsKeepEveryOrder) {
    SeatBuilder seat(0, "333444");
    std::vector<CbitCardUnit> splits;
    seat.ai.AnalyseThrow(SetOf("333444"), splits);
    std::vector<std::string> got;
    for (const auto& s : splits) got.push_back(OrderedText(s));
    EXPECT_EQ(got, (std::vector<std::string>{"333 444 | ", "333 | 444", "333444 | ", "444 333 | ",
                                             "444 | 333", "| 333444"}));

    splits.clear();
    seat.ai.AnalyseThrow(SetOf("333444555777JJ"), splits);
    std::multiset<std::string> texts;
    for (const auto& s : splits) texts.insert(SplitText(s));
    EXPECT_EQ(texts.count("333444555 777 | JJ"), 2u);
    EXPECT_EQ(texts.count("333 444 555 777 | JJ"), 24u);
}

// Small hands whose best play-out is known: the number of plays and the plays themselves.
TEST(Analysis, BestSplitsOfSmallHands) {
    const struct {
        const char* hand;
        int hands;
        const char* split;
    } cases[] = {
        {"334455", 1, "334455 | "},   {"3334", 1, "3334 | "},         {"33344", 1, "33344 | "},
        {"3456789", 1, "3456789 | "}, {"345679", 2, "34567 | 9"},     {"77779J", 1, "77779J | "},
        {"sB", 1, "sB | "},           {"33344456", 1, "33344456 | "}, {"3KA", 3, "| 3KA"},
    };
    for (const auto& c : cases) {
        SeatBuilder seat(0, c.hand);
        seat.Banker(0, 1, "");
        FirstRateCache cache;
        CbitCardUnit best;
        CUnitPriority score;
        seat.ai.CalcBestThrowUnit(SetOf(c.hand), best, score, 1, cache);
        EXPECT_EQ(score.hands, c.hands) << c.hand;
        EXPECT_EQ(SplitText(best), c.split) << c.hand;
    }
}

TEST(Analysis, KickerGuards) {
    CbitCard out;
    // The fourth card of the triple's own face is never its kicker.
    ASSERT_EQ(GetOneAppendThrow(SetOf("35"), SetOf("333"), 1, 1, out), 1);
    EXPECT_EQ(Notation(out), "3335");
    EXPECT_EQ(GetOneAppendThrow(SetOf("3"), SetOf("333"), 1, 1, out), 0);
    // Two pair kickers never come from one face held four times.
    EXPECT_EQ(GetOneAppendThrow(SetOf("9999"), SetOf("7777"), 2, 2, out), 0);
    // Both jokers never go together as kickers.
    EXPECT_EQ(GetOneAppendThrow(SetOf("sB"), SetOf("7777"), 2, 1, out), 0);
    // True singles are preferred to a card broken out of a pair, lowest first.
    ASSERT_EQ(GetOneAppendThrow(SetOf("55KA"), SetOf("999"), 1, 1, out), 1);
    EXPECT_EQ(Notation(out), "999K");
    ASSERT_EQ(GetOneAppendThrow(SetOf("55"), SetOf("999"), 1, 1, out), 1);
    EXPECT_EQ(Notation(out), "5999");
    // One face may give two groups.
    std::vector<CbitCard> all;
    GetAllAppendThrow(SetOf("55"), SetOf("333444"), 2, 1, all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Notation(all[0]), "33344455");
}

// The one kicker choice is the first of the full enumeration: over the faces holding exactly the group's
// size when they make it up, else over every face.
TEST(Analysis, OneKickerChoiceIsTheFirstOfAll) {
    srand48(5);
    for (int round = 0; round < 3000; ++round) {
        CbitCard main, rest;
        const int size = 1 + static_cast<int>(lrand48() % 2);
        const int groups = 1 + static_cast<int>(lrand48() % 4);
        const int mainFace = static_cast<int>(lrand48() % 12);
        const int mainLength = 1 + static_cast<int>(lrand48() % 2);
        const int mainCount = 3 + static_cast<int>(lrand48() % 2);
        for (int f = mainFace; f < mainFace + mainLength; ++f)
            main.SetCard(f, static_cast<unsigned char>(mainCount));
        for (int f = 0; f < BIT_FACES; ++f) {
            const int room = (f >= FACE_SMALL_JOKER ? 1 : 4) - main.Get(f);
            if (room > 0 && lrand48() % 3)
                rest.SetCard(f, static_cast<unsigned char>(lrand48() % (room + 1)));
        }
        CbitCard exact;
        for (int f = 0; f < BIT_FACES; ++f)
            if (rest.Get(f) == size) exact.SetCard(f, static_cast<unsigned char>(size));
        std::vector<CbitCard> all;
        GetAllAppendThrow(exact, main, groups, size, all);
        if (all.empty()) GetAllAppendThrow(rest, main, groups, size, all);
        CbitCard one;
        const int found = GetOneAppendThrow(rest, main, groups, size, one);
        ASSERT_EQ(found, all.empty() ? 0 : 1) << Notation(main) << " + " << Notation(rest) << " " << groups;
        if (found) {
            ASSERT_EQ(Notation(one), Notation(all[0])) << Notation(main) << " + " << Notation(rest);
        }
    }
}

TEST(Analysis, BeatingPlaysWithoutKickers) {
    std::vector<CbitCardInfo> out;
    GetAllFight_WithoutAppend(CbitCardInfo(SetOf("9")), SetOf("33TTK2sB4444"), out, 1);
    std::vector<std::string> got;
    for (const auto& u : out) got.push_back(Notation(u.card));
    EXPECT_EQ(got, (std::vector<std::string>{"T", "K", "2", "s", "B", "4444", "sB"}));
    out.clear();
    GetAllFight_WithRandomAppend(CbitCardInfo(SetOf("5556")), SetOf("5666777K"), out, 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Notation(out[0].card), "5666");  // the lone five is a true single
    EXPECT_EQ(Notation(out[1].card), "5777");
}

TEST(Analysis, FirstRateAgainstFriendAndNearlyEmptyHand) {
    // Farmer at chair 0, banker chair 1, partner chair 2.
    SeatBuilder seat(0, "3456789TJQKA22sB3");
    seat.Banker(1, 3, "444");
    const CbitCardInfo pair(SetOf("33"));
    EXPECT_EQ(seat.ai.CanFirst4(pair, 2, 1).count, 0);
    EXPECT_EQ(seat.ai.CanFirst4(pair, 2, 1).rate, 0.0);
    EXPECT_GT(seat.ai.CanFirst4(pair, 1, 1).count, 0);
    // The banker down to one card can not beat a pair.
    seat.Throw(1, "555666777888999TT");
    seat.Throw(1, "TJ");
    ASSERT_EQ(seat.ai.CardsLeft(1), 1);
    const CFirstRate r = seat.ai.CanFirst4(pair, 1, 1);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.rate, 0.0);
}

TEST(Analysis, BombsCountOnlyAgainstEightCardsOrFewer) {
    // The unseen cards hold four queens, kings, aces and twos and the rocket.
    SeatBuilder seat(0, "33445566778899TTJ");
    seat.Banker(1, 3, "JJJ");
    const CbitCardInfo single(SetOf("9"));
    EXPECT_EQ(seat.ai.CanFirst2(single, 1, 1), seat.ai.CanFirst2(single, 1, 0));  // 20 cards left
    seat.Throw(1, "334455667788");
    ASSERT_EQ(seat.ai.CardsLeft(1), 8);
    EXPECT_EQ(seat.ai.CanFirst2(single, 1, 1), seat.ai.CanFirst2(single, 1, 0) + 5);
}

// Before the banker is known every other chair counts as an opponent: the rate is the worse of the two.
TEST(Analysis, FirstRateBeforeTheBankerIsKnown) {
    SeatBuilder seat(0, "3456789TJQKA2s345");
    ASSERT_EQ(seat.ai.BankerChair(), -1);
    const CbitCardInfo single(SetOf("9"));
    const CFirstRate prev = seat.ai.CanFirst4(single, 1, 1);
    const CFirstRate next = seat.ai.CanFirst4(single, 2, 1);
    const CFirstRate both = seat.ai.CanFirst4(single);
    EXPECT_GT(both.count, 0);
    EXPECT_EQ(both.count, std::max(prev.count, next.count));
    EXPECT_EQ(seat.ai.IsFriend(1), 0);
    EXPECT_EQ(seat.ai.IsFriend(2), 0);
}

// A banker left with exactly its unplayed bottom cards 9-9-K can only beat a pair with those nines.
TEST(Analysis, LimitedKickersFitTheBankersKnownCards) {
    SeatBuilder seat(0, "3456789TJQKA2s345");
    seat.Banker(1, 3, "99K");
    seat.Throw(1, "66677788TTJJQQAA2");
    ASSERT_EQ(seat.ai.CardsLeft(1), 3);
    std::vector<CbitCardInfo> out;
    seat.ai.GetAllFight_WithLimitedAppend(CbitCardInfo(SetOf("33")), seat.ai.UnseenSet(), out, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(Notation(out[0].card), "99");
}

TEST(Analysis, ReleaseListsRestSinglesPairsThenUnits) {
    SeatBuilder seat(0, "34567");
    CbitCardUnit split;
    split.Push(CbitCardInfo(SetOf("34567")));
    split.rest = SetOf("99K");
    std::vector<CbitCardInfo> units;
    seat.ai.ReleaseThrowUnit(split, units);
    std::vector<std::string> got;
    for (const auto& u : units) got.push_back(Notation(u.card));
    EXPECT_EQ(got, (std::vector<std::string>{"9", "99", "K", "34567"}));
}

TEST(Analysis, TotalHandEstimate) {
    SeatBuilder seat(0, "");
    CbitCardUnit split;
    split.Push(CbitCardInfo(SetOf("333"), Three | Three_1, 1, 0));
    split.Push(CbitCardInfo(SetOf("34567"), ABT_Single, 5, 0));
    split.rest = SetOf("99KAAA");
    EXPECT_EQ(seat.ai.CalcTotalHand(split), 2 + 1 + 1 + 2 - 1);
}

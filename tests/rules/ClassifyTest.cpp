// Tables of classification and finder cases of the rules engine, including beats and equal-key ties.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/rules/CSKTable.h"
#include "tests/rules/CardNotation.h"

using rules_test::Cards;
using rules_test::Faces;

namespace {

// Zeroes the whole record first, because the tests compare records byte by byte with memcmp; a
// field left unset could make equal plays differ.
tagUNITE_TYPE Play(unsigned type, int value, int count) {
    tagUNITE_TYPE p;
    std::memset(&p, 0, sizeof(p));
    p.type = static_cast<int>(type);
    p.value = value;
    p.count = count;
    return p;
}

// A type of 0 means the cards make no play, and the test then does not read key.
struct ClassCase {
    const char* cards;
    unsigned type;
    int key;
};
// What GoogleTest shows of a case (listing, failures); without it, the record's bytes, padding included.
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << '"' << c.cards << '"';
}

class Classification : public ::testing::TestWithParam<ClassCase> {};

// "Plane_333444_56": the expected type, then the cards.
std::string ClassCaseName(const ::testing::TestParamInfo<ClassCase>& info) {
    // at() throws for a type missing from this table, so a new type in the cases needs an entry
    // here. 5 - becomes Single_5_Gap and - 5 becomes NoPlay_Gap_5; GoogleTest needs the names
    // within a suite to be unique.
    static const std::map<unsigned, const char*> kTypes = {{0, "NoPlay"},
                                                           {Single, "Single"},
                                                           {Couple, "Pair"},
                                                           {Three, "Triple"},
                                                           {Three_1, "TripleSingle"},
                                                           {Three_Couple, "TriplePair"},
                                                           {ABT_Single, "Straight"},
                                                           {ABT_Couple, "PairRun"},
                                                           {ABT_Three, "TripleRun"},
                                                           {ABT_Three_1, "Plane"},
                                                           {ABT_Three_Couple, "PlanePairs"},
                                                           {Four_2, "FourTwo"},
                                                           {Four_2_Couple, "FourTwoPairs"},
                                                           {Bomb, "Bomb"},
                                                           {BOMB_2King, "Rocket"}};
    return std::string(kTypes.at(info.param.type)) + "_" + rules_test::CaseName(info.param.cards);
}

TEST_P(Classification, TypeAndKey) {
    const ClassCase& c = GetParam();
    CSKTable table;
    std::vector<int> ids = Cards(c.cards);
    // Handed over unset, so the all-zero check below shows that IsValidCards itself clears the
    // record.
    tagUNITE_TYPE out;
    const int type = table.IsValidCards(ids.data(), static_cast<int>(ids.size()), &out);
    EXPECT_EQ(static_cast<unsigned>(type), c.type) << c.cards;
    if (c.type != 0) {
        EXPECT_EQ(out.value, c.key) << c.cards;
        // Holes are not played cards: 5 - passes two ids and expects a count of 1.
        EXPECT_EQ(out.count,
                  static_cast<int>(ids.size()) - static_cast<int>(std::count(ids.begin(), ids.end(), -1)));
    } else {
        const tagUNITE_TYPE zero = Play(0, 0, 0);
        EXPECT_EQ(std::memcmp(&out, &zero, sizeof(out)), 0) << "no play leaves an all-zero record";
    }
}

// Keys are built from ranks: 3 to ace are 2 to 13, a two is 20, the jokers 21 and 22. Singles,
// pairs, triples and bombs use the rank alone. A triple with a kicker is 10000 x rank plus the
// kicker's rank, so 2 2 2 5 is 200004. A straight is 100 plus its lowest rank; runs of pairs or
// triples are 1000 x groups plus lowest rank. Planes are 10000 x triples + 100 x lowest rank +
// kicker ranks: K K K A A A 2 2 is 20000 + 1200 + 40 = 21240. Fours with kickers start from 100000
// instead.
INSTANTIATE_TEST_SUITE_P(
    Rules, Classification,
    ::testing::Values(
        ClassCase{"SJ BJ", BOMB_2King, 1}, ClassCase{"SJ", Single, 21}, ClassCase{"BJ", Single, 22},
        ClassCase{"2", Single, 20}, ClassCase{"A", Single, 13}, ClassCase{"3", Single, 2},
        ClassCase{"5 -", Single, 4}, ClassCase{"- 5", 0, 0}, ClassCase{"#60", 0, 0}, ClassCase{"5 #60", 0, 0},
        ClassCase{"5 5", Couple, 4}, ClassCase{"5 6", 0, 0}, ClassCase{"5 5 5", Three, 4},
        ClassCase{"2 2 2 5", Three_1, 200004}, ClassCase{"3 3 3 SJ", Three_1, 20021},
        ClassCase{"9 9 9 5 5", Three_Couple, 80004}, ClassCase{"9 9 9 SJ BJ", 0, 0},
        ClassCase{"3 4 5 6 7", ABT_Single, 102}, ClassCase{"10 J Q K A", ABT_Single, 109},
        ClassCase{"J Q K A 2", 0, 0}, ClassCase{"3 4 5 6 7 8 9 10 J Q K A", ABT_Single, 102},
        ClassCase{"3 4 5 6 7 7", 0, 0}, ClassCase{"3 3 4 4", 0, 0},
        ClassCase{"3 3 4 4 5 5", ABT_Couple, 3002},
        ClassCase{"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q", ABT_Couple, 10002},
        ClassCase{"Q Q K K A A 2 2", 0, 0}, ClassCase{"3 3 3 4 4 4", ABT_Three, 2002},
        ClassCase{"3 3 3 4 4 4 5 5 5 6 6 6", ABT_Three, 4002},
        ClassCase{"3 3 3 4 4 4 5 6", ABT_Three_1, 20209}, ClassCase{"3 3 3 4 4 4 5 5", ABT_Three_1, 20208},
        ClassCase{"K K K A A A 2 2", ABT_Three_1, 21240}, ClassCase{"3 3 3 4 4 4 SJ 5", ABT_Three_1, 20225},
        ClassCase{"3 3 3 4 4 4 SJ BJ", 0, 0}, ClassCase{"3 3 3 5 5 5 7 8", 0, 0},
        ClassCase{"A A A 2 2 2 3 4", 0, 0}, ClassCase{"3 3 3 3 4 4 4 5", 0, 0},
        ClassCase{"3 3 3 4 4 4 5 5 6 6", ABT_Three_Couple, 20209}, ClassCase{"3 3 3 4 4 4 5 5 5 5", 0, 0},
        ClassCase{"3 3 3 4 4 4 5 5 5 6", 0, 0}, ClassCase{"7 7 7 7 SJ BJ", 0, 0},
        ClassCase{"7 7 7 7 SJ 9", Four_2, 100629}, ClassCase{"3 3 3 3 4 4", Four_2, 100206},
        ClassCase{"3 3 3 3 4 4 5 5", Four_2_Couple, 100207}, ClassCase{"7 7 7 7 9 9 9 9", 0, 0},
        ClassCase{"3 3 3 3", Bomb, 2}, ClassCase{"2 2 2 2", Bomb, 20}),
    ClassCaseName);

TEST(Classification, PlacesMainGroupThenKickers) {
    CSKTable table;
    std::vector<int> ids = Cards("SJ 9 7 7 7 7");
    tagUNITE_TYPE out;
    ASSERT_EQ(table.IsValidCards(ids.data(), 6, &out), static_cast<int>(Four_2));
    // The four equal cards come first although they were given last, and the kickers follow by
    // rank, 9 before SJ. The seventh entry is read too, because it must be the -1 that ends the
    // six cards.
    EXPECT_EQ(Faces(out.cards, 7), "7 7 7 7 9 SJ -");
    // The mask is the play's own type here, while the rocket and the bomb below carry
    // UNITE_MASK_ALL and UNITE_MASK_NO_ROCKET.
    EXPECT_EQ(out.mask, static_cast<int>(Four_2));

    ids = Cards("BJ SJ");
    ASSERT_EQ(table.IsValidCards(ids.data(), 2, &out), static_cast<int>(BOMB_2King));
    EXPECT_EQ(out.cards[0], 52);
    EXPECT_EQ(out.cards[1], 53);
    EXPECT_EQ(out.mask, static_cast<int>(UNITE_MASK_ALL));

    ids = Cards("#40 #1 #27 #14");  // four threes
    ASSERT_EQ(table.IsValidCards(ids.data(), 4, &out), static_cast<int>(Bomb));
    // Equal faces come out by ascending id, which is suit order: 40, 1, 27 and 14 are suits 3, 0,
    // 2 and 1 of the same face.
    EXPECT_EQ(std::vector<int>(out.cards, out.cards + 4), (std::vector<int>{1, 14, 27, 40}));
    EXPECT_EQ(out.mask, static_cast<int>(UNITE_MASK_NO_ROCKET));
}

TEST(Classification, TypeMaskLimitsTheTypesTried) {
    CSKTable table;
    std::vector<int> pair = Cards("3 3");
    tagCARD_UNITE list;
    std::memset(&list, 0, sizeof(list));
    // With Couple left out of the mask the pair gives nothing; it is not read as a single card
    // instead.
    EXPECT_EQ(table.GetUniteDetails(pair.data(), 2, list, Single | Three), 0);
    std::vector<int> rocket = Cards("SJ BJ");
    std::memset(&list, 0, sizeof(list));
    // The same two cards give nothing under a mask without the rocket, so the 1 from the next call
    // is due to the mask alone.
    EXPECT_EQ(table.GetUniteDetails(rocket.data(), 2, list, UNITE_MASK_NO_ROCKET), 0);
    std::memset(&list, 0, sizeof(list));
    EXPECT_EQ(table.GetUniteDetails(rocket.data(), 2, list, UNITE_MASK_ALL), 1);
    EXPECT_EQ(list.count, 1);
}

TEST(CardModel, AccessorsFollowTheIdLayout) {
    // Face runs from 1 for a two to 13 for an ace, then 14 and 15 for the jokers. Rank is playing
    // strength, so id 0 has face 1 but rank 20. Id -1 gives zeros throughout, while 54 gets the
    // same answers as id 0.
    struct {
        int id, face, suit, value, rank;
    } cases[] = {{0, 1, 0, 1, 20},   {1, 2, 0, 2, 2},     {12, 13, 0, 13, 13},
                 {13, 1, 1, 1, 20},  {51, 13, 3, 13, 13}, {52, 14, 4, 1, 21},
                 {53, 15, 4, 2, 22}, {-1, 0, 0, 0, 0},    {54, 1, 0, 1, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(CSKTable::SK_GetCardIndex(c.id), c.face) << c.id;
        EXPECT_EQ(CSKTable::SK_GetCardShape(c.id), c.suit) << c.id;
        EXPECT_EQ(CSKTable::SK_GetCardValue(c.id), c.value) << c.id;
        EXPECT_EQ(CSKTable::SK_GetRankByCardID(c.id, CSKTable::GetCurrentRank()), c.rank) << c.id;
    }
    EXPECT_EQ(CSKTable::SK_GetCardscore(3, 0), 5);    // a five
    EXPECT_EQ(CSKTable::SK_GetCardscore(8, 0), 10);   // a ten
    EXPECT_EQ(CSKTable::SK_GetCardscore(11, 0), 10);  // a king
    // Id 12 is an ace: it scores nothing although it outranks the king.
    EXPECT_EQ(CSKTable::SK_GetCardscore(12, 0), 0);
}

TEST(CardModel, HistogramSkipsIdsOutsideTheDeck) {
    CSKTable table;
    int cards[] = {0, 13, 53, 54, -1, 99, -7};
    int hist[16] = {0};
    // Starts at 7 so that the 0 expected below shows the call sets it. Of the seven ids only 0, 13
    // and 53 count. The histogram is indexed by face, so both twos land in slot 1 and the big
    // joker in slot 15, the last of 16.
    int wild = 7;
    EXPECT_EQ(table.PreDealCards(cards, 7, hist, 16, wild), 3);
    EXPECT_EQ(wild, 0);
    EXPECT_EQ(hist[1], 2);
    EXPECT_EQ(hist[15], 1);
}

// --- finders ---------------------------------------------------------------------------------------

enum class Finder {
    // The enum class scope keeps these names apart from the engine's constants Single, Couple,
    // Bomb and so on, which the cases use in the same table.
    Single,
    Couple,
    Three,
    Three_1,
    Three_Couple,
    ABT_Single,
    ABT_Couple,
    ABT_Three,
    ABT_Three_1,
    ABT_Three_Couple,
    Four_2,
    Four_2_Couple,
    Bomb,
    Rocket
};

// beat is the play to top and found the one expected back. When found is nullptr the finder must
// fail and key is not read. name becomes the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct FindCase {
    const char* name;
    Finder finder;
    const char* hand;
    tagUNITE_TYPE beat;
    int size;           // for the run finders and the bomb
    const char* found;  // the play's cards in order, nullptr = nothing found
    int key;
};
// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as FindCase.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

// Turns a table case into one engine call and returns that finder's own result. io goes in as the
// play to beat and comes back as the play found. size is passed on only to the run finders and the
// bomb.
int RunFinder(CSKTable& t, Finder f, std::vector<int>& hand, tagUNITE_TYPE& io, int size) {
    int h[16] = {0};
    int wild = 0;
    const int n = static_cast<int>(hand.size());
    // Has to run before the switch, because every finder except the single one is handed the
    // histogram and wild.
    t.PreDealCards(hand.data(), n, h, 16, wild);
    int* c = hand.data();
    switch (f) {
        case Finder::Single:
            return t.GetCardType_Single(c, n, io);
        case Finder::Couple:
            return t.GetCardType_Couple(c, n, h, 16, wild, io);
        case Finder::Three:
            return t.GetCardType_Three(c, n, h, 16, wild, io);
        case Finder::Three_1:
            return t.GetCardType_Three_1(c, n, h, 16, wild, io);
        case Finder::Three_Couple:
            return t.GetCardType_Three_Couple(c, n, h, 16, wild, io);
        case Finder::ABT_Single:
            return t.GetCardType_ABT_Single(c, n, h, 16, wild, io, size);
        case Finder::ABT_Couple:
            return t.GetCardType_ABT_Couple(c, n, h, 16, wild, io, size);
        case Finder::ABT_Three:
            return t.GetCardType_ABT_Three(c, n, h, 16, wild, io, size);
        case Finder::ABT_Three_1:
            return t.GetCardType_ABT_Three_1(c, n, h, 16, wild, io, size);
        case Finder::ABT_Three_Couple:
            return t.GetCardType_ABT_Three_Couple(c, n, h, 16, wild, io, size);
        case Finder::Four_2:
            return t.GetCardType_Four_2(c, n, h, 16, wild, io);
        case Finder::Four_2_Couple:
            return t.GetCardType_Four_2_Couple(c, n, h, 16, wild, io);
        case Finder::Bomb:
            return t.GetCardType_Bomb(c, n, h, 16, wild, io, size);
        case Finder::Rocket:
            return t.GetCardType_BOMB_2King(c, n, h, 16, wild, io);
    }
    // Reached only for a value outside the enum, since each enumerator returns above.
    return 0;
}

class Finders : public ::testing::TestWithParam<FindCase> {};

TEST_P(Finders, SmallestPlayAboveTheBeat) {
    const FindCase& c = GetParam();
    CSKTable table;
    std::vector<int> hand = Cards(c.hand);
    const std::vector<int> before = hand;
    tagUNITE_TYPE io = c.beat;
    const int ok = RunFinder(table, c.finder, hand, io, c.size);
    EXPECT_EQ(hand, before) << "the hand is searched, never changed";
    if (c.found == nullptr) {
        EXPECT_EQ(ok, 0);
        // The whole record is compared, cards included, so a finder that writes part of a result
        // before giving up fails here.
        EXPECT_EQ(std::memcmp(&io, &c.beat, sizeof(io)), 0) << "a failing finder leaves io untouched";
        return;
    }
    ASSERT_EQ(ok, 1);
    // Cards deals suits from the first upwards, so a case expects the lowest suits unless it
    // writes ids: 3 3 means 1 and 14. Where the hand holds another suit, as with #16, found has to
    // name that id too.
    const std::vector<int> want = Cards(c.found);
    EXPECT_EQ(Faces(io.cards, io.count), Faces(want));
    EXPECT_EQ(std::vector<int>(io.cards, io.cards + io.count), want) << "ids (suits) in placement order";
    EXPECT_EQ(io.count, static_cast<int>(want.size()));
    EXPECT_EQ(io.value, c.key);
    // The entry after the last card has to be -1, as in the records IsValidCards fills.
    EXPECT_EQ(io.cards[io.count], -1);
}

// Type 0 means there is no play to beat. It also leaves the length of a run open: 3 to 9 then
// gives a straight of all seven cards.
const tagUNITE_TYPE kLead = Play(0, 0, 0);

// For runs the beat's count fixes the length: over Play(ABT_Single, 102, 5) the answer is 4 5 6 7
// 8, key 103. With kickers the smallest sum above the beat is taken: over 100610, four sevens with
// pairs of 3 and K give 100000 + 600 + 2 + 12 = 100614, each pair counting its rank once. A bomb
// tops an ordinary play whatever the values, so fives of rank 4 beat a single of 13. Some refusals
// look at the whole hand: both jokers rule out the plane even though 5 and 6 could serve as
// kickers.
INSTANTIATE_TEST_SUITE_P(
    Rules, Finders,
    ::testing::Values(
        FindCase{"SingleLowest", Finder::Single, "9 3 5", kLead, 0, "3", 2},
        FindCase{"SingleAboveBeat", Finder::Single, "3 5 5 9", Play(Single, 4, 1), 0, "9", 8},
        // Equal ranks: the first in the array (the second five here is id 16).
        FindCase{"SingleTieFirstInArray", Finder::Single, "#16 9 #3", Play(Single, 2, 1), 0, "#16", 4},
        FindCase{"SingleReadsValueOfAnyType", Finder::Single, "3 9 K", Play(Couple, 8, 2), 0, "K", 12},
        FindCase{"SingleStopsAtHole", Finder::Single, "9 - 5", kLead, 0, "9", 8},
        FindCase{"SingleNoneAboveAce", Finder::Single, "3 A", Play(Single, 13, 1), 0, nullptr, 0},
        FindCase{"TwoBeatsAce", Finder::Single, "2 3", Play(Single, 13, 1), 0, "2", 20},
        FindCase{"PairOutOfTriple", Finder::Couple, "5 5 3 3 3", kLead, 0, "3 3", 2},
        FindCase{"PairAboveBeat", Finder::Couple, "3 3 3 5 5", Play(Couple, 2, 2), 0, "5 5", 4},
        FindCase{"TripleAboveBeat", Finder::Three, "3 3 3 3 7 7 7", Play(Three, 2, 3), 0, "7 7 7", 6},
        // A true single is preferred as kicker even when breaking the pair gives a smaller key.
        FindCase{"Three1TrueSingleFirst", Finder::Three_1, "3 3 3 4 4 5", kLead, 0, "3 3 3 5", 20004},
        FindCase{"Three1AboveBeat", Finder::Three_1, "3 3 3 4 4 5 7 7 7", Play(Three_1, 20004, 4), 0,
                 "7 7 7 5", 60004},
        FindCase{"Three1BreaksPairOnlyWhenNoSingle", Finder::Three_1, "3 3 3 4 4", kLead, 0, "3 3 3 4",
                 20003},
        FindCase{"Three1None", Finder::Three_1, "3 3 3 4 4 5", Play(Three_1, 20004, 4), 0, nullptr, 0},
        FindCase{"ThreeCoupleTruePairFirst", Finder::Three_Couple, "3 3 3 5 5 5 6 6", kLead, 0, "3 3 3 6 6",
                 20005},
        FindCase{"ThreeCoupleAboveBeat", Finder::Three_Couple, "3 3 3 5 5 5 6 6",
                 Play(Three_Couple, 20005, 5), 0, "5 5 5 6 6", 40005},
        FindCase{"StraightFreeLength", Finder::ABT_Single, "3 4 5 6 7 8 9", kLead, 5, "3 4 5 6 7 8 9", 102},
        FindCase{"StraightCappedAtTwelve", Finder::ABT_Single, "3 4 5 6 7 8 9 10 J Q K A 2", kLead, 5,
                 "3 4 5 6 7 8 9 10 J Q K A", 102},
        FindCase{"StraightFixedLength", Finder::ABT_Single, "3 4 5 6 7 8 9", Play(ABT_Single, 102, 5), 5,
                 "4 5 6 7 8", 103},
        FindCase{"StraightFixedSix", Finder::ABT_Single, "3 4 5 6 7 8 9", Play(ABT_Single, 102, 6), 5,
                 "4 5 6 7 8 9", 103},
        FindCase{"StraightNoneHigher", Finder::ABT_Single, "10 J Q K A", Play(ABT_Single, 109, 5), 5, nullptr,
                 0},
        FindCase{"StraightSizeTooSmall", Finder::ABT_Single, "3 4 5 6 7", kLead, 4, nullptr, 0},
        FindCase{"PairRunAboveBeat", Finder::ABT_Couple, "3 3 4 4 5 5 6 6", Play(ABT_Couple, 3002, 6), 3,
                 "4 4 5 5 6 6", 3003},
        FindCase{"PairRunCountMismatch", Finder::ABT_Couple, "3 3 4 4 5 5 6 6", Play(ABT_Couple, 3002, 8), 3,
                 nullptr, 0},
        FindCase{"PairRunTooShort", Finder::ABT_Couple, "3 3 4 4", kLead, 2, nullptr, 0},
        FindCase{"TripleRunAboveBeat", Finder::ABT_Three, "3 3 3 4 4 4 5 5 5", Play(ABT_Three, 2002, 6), 2,
                 "4 4 4 5 5 5", 2003},
        // Kickers 5+5 = 20208 and 5+6 = 20209 do not beat; 5+7 does, with the first five of the hand.
        FindCase{"PlaneKickersAboveBeat", Finder::ABT_Three_1, "3 3 3 4 4 4 5 5 5 6 7",
                 Play(ABT_Three_1, 20209, 8), 2, "3 3 3 4 4 4 5 7", 20210},
        FindCase{"PlaneSmallestKickers", Finder::ABT_Three_1, "3 3 3 4 4 4 9 2 SJ 5", kLead, 2,
                 "3 3 3 4 4 4 5 9", 20212},
        FindCase{"PlaneRefusedWithFour", Finder::ABT_Three_1, "3 3 3 4 4 4 5 9 9 9 9", kLead, 2, nullptr, 0},
        FindCase{"PlaneRefusedWithRocket", Finder::ABT_Three_1, "3 3 3 4 4 4 5 6 SJ BJ", kLead, 2, nullptr,
                 0},
        FindCase{"PlanePairsAboveBeat", Finder::ABT_Three_Couple, "3 3 3 4 4 4 5 5 6 6 7 7",
                 Play(ABT_Three_Couple, 20209, 10), 2, "3 3 3 4 4 4 5 5 7 7", 20210},
        FindCase{"PlanePairsFromTriple", Finder::ABT_Three_Couple, "3 3 3 4 4 4 5 5 5 6 6", kLead, 2,
                 "3 3 3 4 4 4 5 5 6 6", 20209},
        FindCase{"FourTwoSmallest", Finder::Four_2, "7 7 7 7 3 9 SJ", kLead, 0, "7 7 7 7 3 9", 100610},
        FindCase{"FourTwoAboveBeat", Finder::Four_2, "7 7 7 7 3 9 SJ", Play(Four_2, 100610, 6), 0,
                 "7 7 7 7 3 SJ", 100623},
        FindCase{"FourTwoRefusedWithRocket", Finder::Four_2, "7 7 7 7 3 9 SJ BJ", kLead, 0, nullptr, 0},
        FindCase{"FourTwoCountMismatch", Finder::Four_2, "7 7 7 7 3 9", Play(Four_2, 100000, 8), 0, nullptr,
                 0},
        FindCase{"FourPairsSmallest", Finder::Four_2_Couple, "7 7 7 7 3 3 9 9 K K", kLead, 0,
                 "7 7 7 7 3 3 9 9", 100610},
        FindCase{"FourPairsAboveBeat", Finder::Four_2_Couple, "7 7 7 7 3 3 9 9 K K",
                 Play(Four_2_Couple, 100610, 8), 0, "7 7 7 7 3 3 K K", 100614},
        FindCase{"FourPairsRefusedWithTwoFours", Finder::Four_2_Couple, "7 7 7 7 3 3 9 9 K K K K", kLead, 0,
                 nullptr, 0},
        FindCase{"BombAboveBomb", Finder::Bomb, "5 5 5 5 9 9 9 9", Play(Bomb, 4, 4), 4, "9 9 9 9", 8},
        FindCase{"BombOverOrdinaryPlay", Finder::Bomb, "5 5 5 5 9 9 9 9", Play(Single, 13, 1), 4, "5 5 5 5",
                 4},
        FindCase{"BombAnySize", Finder::Bomb, "2 2 2 2 9", kLead, 0, "2 2 2 2", 20},
        FindCase{"RocketOverBomb", Finder::Rocket, "3 SJ BJ", Play(Bomb, 20, 4), 0, "SJ BJ", 1},
        FindCase{"RocketNotOverRocket", Finder::Rocket, "3 SJ BJ", Play(BOMB_2King, 1, 2), 0, nullptr, 0},
        FindCase{"RocketNeedsBoth", Finder::Rocket, "3 SJ", kLead, 0, nullptr, 0}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

}  // namespace

// The legacy table's play voices and play-type animations, as tables of cases: face, type and leading
// against the voice, and type against the animation.
#include <gtest/gtest.h>

#include <string>

#include "game/legacy/core/CbVoices.h"

namespace {

// Card ids of one face: the spade of a face index (two = 1 .. ace = 13), the jokers 52 and 53.
int cardOfFace(int face) {
    // Face 9, the ten, becomes card 8. There is no range check: face 0 would give -1, which the
    // plays below use for an empty slot.
    return face == 14 ? 52 : face == 15 ? 53 : face - 1;
}

// Builds a play of count copies of one card. Unused slots must be -1, since 0 is a real card, the
// two of spades. Runs and planes built this way are no real plays, which is enough because their
// voice goes by the type.
tagUNITE_TYPE play(unsigned long type, int face, int count) {
    tagUNITE_TYPE p{};
    p.type = static_cast<int>(type);
    p.count = count;
    for (int i = 0; i < 64; ++i) p.cards[i] = i < count ? cardOfFace(face) : -1;
    return p;
}

// Pairs end at the ace. Two jokers together are a type of their own, BOMB_2King, which the next
// test covers.
TEST(LegacyVoices, SinglesAndPairsAreNamedByTheirFace) {
    struct Case {
        unsigned long type;
        int face;
        const char* voice;
    } const cases[] = {
        {Single, 1, "2"},     {Single, 2, "3"},   {Single, 9, "10"},  {Single, 10, "j"},
        {Single, 11, "q"},    {Single, 12, "k"},  {Single, 13, "a"},  {Single, 14, "joke_s"},
        {Single, 15, "joke"}, {Couple, 1, "22"},  {Couple, 2, "33"},  {Couple, 8, "99"},
        {Couple, 9, "1010"},  {Couple, 10, "jj"}, {Couple, 11, "qq"}, {Couple, 12, "kk"},
        {Couple, 13, "aa"},
    };
    for (const Case& c : cases) {
        // A single or a pair says its face whether it leads or follows.
        for (bool leading : {true, false})
            EXPECT_EQ(legacy::PlayVoiceName(leading, play(c.type, c.face, c.type == Single ? 1 : 2)), c.voice)
                << c.type << "/" << c.face << "/" << leading;
    }
}

// When following, ABT_Three, Bomb and BOMB_2King keep their own voice and the others say "da". The
// plane loses its voice as soon as it carries cards: ABT_Three_1 and ABT_Three_Couple follow with
// "da". A type without a voice is silent only when it leads.
TEST(LegacyVoices, OtherTypesSayTheirKindWhenLeadingAndDaWhenFollowing) {
    struct Case {
        unsigned long type;
        int count;
        const char* leading;
        const char* following;
    } const cases[] = {
        {Three, 3, "d30", "da"},
        {Three_1, 4, "d31", "da"},
        {Three_Couple, 5, "d32", "da"},
        {ABT_Single, 5, "shun_zi", "da"},
        {ABT_Couple, 6, "lian_dui", "da"},
        {ABT_Three, 6, "fei_ji", "fei_ji"},
        {ABT_Three_Couple, 10, "fei_ji", "da"},
        {ABT_Three_1, 8, "fei_ji", "da"},
        {Bomb, 4, "boom", "boom"},
        {Four_2, 6, "d42", "da"},
        {Four_2_Couple, 8, "d42", "da"},
        {BOMB_2King, 2, "huo_jian", "huo_jian"},
        {0x10, 3, "", "da"},  // a type of no voice of its own
    };
    for (const Case& c : cases) {
        // Face 5 is used throughout, even for the two jokers, so the type and the leading flag
        // alone must decide.
        const tagUNITE_TYPE p = play(c.type, 5, c.count);
        EXPECT_EQ(legacy::PlayVoiceName(true, p), c.leading) << c.type;
        EXPECT_EQ(legacy::PlayVoiceName(false, p), c.following) << c.type;
    }
}

// Two separate signs of an empty play: a count of 0 although slot 0 holds a card, and a count of 1
// although slot 0 is -1. The play is rebuilt in between so that each sign is tried alone.
TEST(LegacyVoices, APlayWithoutCardsHasNoVoice) {
    tagUNITE_TYPE p = play(Single, 3, 1);
    p.count = 0;
    EXPECT_EQ(legacy::PlayVoiceName(true, p), "");
    p = play(Single, 3, 1);
    p.cards[0] = -1;
    EXPECT_EQ(legacy::PlayVoiceName(false, p), "");
}

// A picture belongs to kFade alone; planes, bombs and rockets are told apart by their kind and
// give null. Both forms of four with two share one picture.
TEST(LegacyVoices, EachTypeShowsItsAnimation) {
    using K = legacy::ThrowAniKind;
    struct Case {
        unsigned long type;
        K kind;
        const char* picture;
    } const cases[] = {
        {Single, K::kNone, nullptr},
        {Couple, K::kNone, nullptr},
        {Three, K::kNone, nullptr},
        {Three_1, K::kFade, "game_three_1.png"},
        {Three_Couple, K::kFade, "game_three_2.png"},
        {ABT_Single, K::kFade, "game_abt_single.png"},
        {ABT_Couple, K::kFade, "game_abt_couple.png"},
        {Four_2, K::kFade, "game_four_2.png"},
        {Four_2_Couple, K::kFade, "game_four_2.png"},
        {ABT_Three, K::kPlane, nullptr},
        {ABT_Three_Couple, K::kPlane, nullptr},
        {ABT_Three_1, K::kPlane, nullptr},
        {Bomb, K::kBomb, nullptr},
        {BOMB_2King, K::kRocket, nullptr},
    };
    for (const Case& c : cases) {
        const legacy::ThrowAni ani = legacy::ThrowAniFor(c.type);
        EXPECT_EQ(ani.kind, c.kind) << c.type;
        // Null becomes an empty text on both sides, because building a std::string from a null
        // pointer is undefined. A null picture and an empty one thus compare equal.
        EXPECT_EQ(std::string(ani.picture ? ani.picture : ""), std::string(c.picture ? c.picture : ""))
            << c.type;
    }
}

}  // namespace

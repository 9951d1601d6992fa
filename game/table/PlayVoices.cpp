// The play voices and play-type animations as tables of rows.
#include "game/table/PlayVoices.h"

namespace table {

namespace {

// By face index 1 (two) .. 15 (big joker).
const char* const kSingles[16] = {"",  "2",  "3", "4", "5", "6", "7",      "8",
                                  "9", "10", "j", "q", "k", "a", "joke_s", "joke"};
// Indexed by the same face index as kSingles, but the list ends at 13 (ace). The jokers at 14 and
// 15 have no pair name, so the Couple test in PlayVoiceName stops at 13 instead of 15.
const char* const kPairs[14] = {"",   "22", "33",   "44", "55", "66", "77",
                                "88", "99", "1010", "jj", "qq", "kk", "aa"};

struct TypeVoice {
    unsigned long type;
    const char* leading;    // null: no voice
    const char* following;  // null: "da"
};
// Singles and pairs are named by their face instead.
const TypeVoice kTypeVoices[] = {
    {Three, "d30", nullptr},
    {Three_1, "d31", nullptr},
    {Three_Couple, "d32", nullptr},
    {ABT_Single, "shun_zi", nullptr},
    {ABT_Couple, "lian_dui", nullptr},
    {ABT_Three, "fei_ji", "fei_ji"},
    {ABT_Three_Couple, "fei_ji", nullptr},
    {ABT_Three_1, "fei_ji", nullptr},
    {Bomb, "boom", "boom"},
    {Four_2, "d42", nullptr},
    {Four_2_Couple, "d42", nullptr},
    {BOMB_2King, "huo_jian", "huo_jian"},
};

// Types without a row here, such as Single, Couple and Three, fall through to the default
// ThrowAni, which is kNone with no picture.
struct TypeAni {
    unsigned long type;
    ThrowAni ani;
};
const TypeAni kTypeAnis[] = {
    {Three_1, {ThrowAniKind::kFade, "game_three_1.png"}},
    {Three_Couple, {ThrowAniKind::kFade, "game_three_2.png"}},
    {ABT_Single, {ThrowAniKind::kFade, "game_abt_single.png"}},
    {ABT_Couple, {ThrowAniKind::kFade, "game_abt_couple.png"}},
    {Four_2, {ThrowAniKind::kFade, "game_four_2.png"}},
    {Four_2_Couple, {ThrowAniKind::kFade, "game_four_2.png"}},
    {ABT_Three, {ThrowAniKind::kPlane, nullptr}},
    {ABT_Three_Couple, {ThrowAniKind::kPlane, nullptr}},
    {ABT_Three_1, {ThrowAniKind::kPlane, nullptr}},
    {Bomb, {ThrowAniKind::kBomb, nullptr}},
    {BOMB_2King, {ThrowAniKind::kRocket, nullptr}},
};

}  // namespace

// Singles and couples take their name from the face of the first card, whether leading or
// following. Other types go through kTypeVoices: a following Three_1 says "da" because its
// following column is null, while a following Bomb still says "boom".
std::string PlayVoiceName(bool leading, const tagUNITE_TYPE& play) {
    if (play.count < 1 || play.cards[0] < 0) return std::string();
    const int face = CSKTable::SK_GetCardIndex(play.cards[0]);
    // The step through unsigned int keeps the value to 32 bits, so a negative type is not
    // sign-extended where unsigned long has 64.
    const unsigned long type = static_cast<unsigned int>(play.type);
    // The range test comes before the lookup, so a face outside the table gives an empty name
    // instead of an index past the array.
    if (type == Single) return face >= 1 && face <= 15 ? kSingles[face] : "";
    if (type == Couple) return face >= 1 && face <= 13 ? kPairs[face] : "";
    for (const TypeVoice& row : kTypeVoices) {
        if (row.type != type) continue;
        if (leading) return row.leading;
        return row.following ? row.following : "da";
    }
    // A type with no row is silent when leading but still says "da" when following.
    return leading ? std::string() : std::string("da");
}

ThrowAni ThrowAniFor(unsigned long type) {
    for (const TypeAni& row : kTypeAnis)
        if (row.type == type) return row.ani;
    return ThrowAni();
}

}  // namespace table

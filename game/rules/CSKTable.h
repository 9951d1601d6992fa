// The card rules engine: card model, play types, classification, finders, comparison, sorting and proposals.
#pragma once

#include <cstddef>

// Most cards one hand holds (17 dealt and the 3 bottom cards): the size of every hand array, and so the
// most cards one play holds.
constexpr int kMaxHandCards = 20;

// Play-type bits of tagUNITE_TYPE::type; one play has exactly one of them.
enum enUNITE_TYPE : unsigned int {
    Single = 0x1,
    Couple = 0x2,
    Three = 0x4,
    Three_1 = 0x8,
    Three_Couple = 0x20,
    ABT_Single = 0x40,
    ABT_Couple = 0x100,
    ABT_Three = 0x200,
    ABT_Three_1 = 0x100000,
    ABT_Three_Couple = 0x400,
    Four_2 = 0x200000,
    Four_2_Couple = 0x400000,
    Bomb = 0x1000,
    BOMB_2King = 0x800000,
};

// Every play type; and every type but the rocket (what a bomb may beat).
constexpr unsigned int UNITE_MASK_ALL = 0xF0176F;
constexpr unsigned int UNITE_MASK_NO_ROCKET = 0x70176F;

// One classified play. The same bytes travel inside the throw record of the game protocol,
// so the layout is fixed. A zero-filled record means there is no play to beat (the player leads).
struct tagUNITE_TYPE {
    int type;       // one enUNITE_TYPE bit, 0 = no play
    int mask;       // the type bits this play may beat
    int value;      // key value; larger beats smaller within one type, compared as unsigned
    int count;      // number of ids in cards
    int cards[64];  // -1 after the last id
};

// The candidate list of a classification.
struct tagCARD_UNITE {
    tagUNITE_TYPE units[5];
    int count;
};

static_assert(sizeof(tagUNITE_TYPE) == 272, "play record is 272 bytes");
static_assert(offsetof(tagUNITE_TYPE, type) == 0, "play layout");
static_assert(offsetof(tagUNITE_TYPE, mask) == 4, "play layout");
static_assert(offsetof(tagUNITE_TYPE, value) == 8, "play layout");
static_assert(offsetof(tagUNITE_TYPE, count) == 12, "play layout");
static_assert(offsetof(tagUNITE_TYPE, cards) == 16, "play layout");
static_assert(sizeof(tagCARD_UNITE) == 1364, "candidate list is 1364 bytes");
static_assert(offsetof(tagCARD_UNITE, count) == 1360, "candidate list layout");

// Card ids: 0..51 = suit id / 13, face index id % 13 + 1 (1 = two, 2 = three ... 13 = ace);
// 52 small joker (face 14), 53 big joker (face 15); -1 empty slot.
// Ranks: three .. ace = 2 .. 13, two = 20, small joker 21, big joker 22.
// Card arrays are expected compacted (ids first, -1 after). Nothing here keeps state between calls.
class CSKTable {
public:
    // The defaults are the only table the game plays: one pack of 54, three chairs. It holds no state, so
    // a default-built table serves everywhere.
    CSKTable(int ids = 54, int packs = 1, int maxHand = kMaxHandCards, int chairs = 3, int faceSlots = 16,
             int perSuit = 13, int last = 0);
    virtual ~CSKTable();

    int GetCardIDs() const { return m_nIDs; }
    int GetPacks() const { return m_nPacks; }
    int GetMaxHand() const { return m_nMaxHand; }
    int GetChairs() const { return m_nChairs; }
    int GetFaceSlots() const { return m_nFaceSlots; }
    int GetPerSuit() const { return m_nPerSuit; }

    // Card-id accessors; the trailing argument is ignored.
    static int SK_GetCardIndex(int id, unsigned long = 0) {
        const int m = id % 54;
        return m == 52 ? 14 : m == 53 ? 15 : m % 13 + 1;
    }
    static int SK_GetCardShape(int id, unsigned long = 0);
    static int SK_GetCardValue(int id, unsigned long = 0);
    static int SK_GetRankByIndex(int index, int currentRank, unsigned long = 0) {
        return index == 14 ? 21 : index == 15 ? 22 : index == currentRank ? 20 : index;
    }
    static int SK_GetRankByCardID(int id, int currentRank, unsigned long = 0);
    static int SK_GetCardscore(int id, unsigned long = 0);
    static int GetCurrentRank() { return 1; }

    // --- classification and finders -------------------------------------------------------------

    // Per-type classifiers over a whole card set (cardCount = its ids); 1 when a candidate was added.
    virtual int CaclCardType_ABT_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    // Finders: the smallest play of one type whose key is above io (the play to beat); 1 and io
    // rewritten on success, 0 and io untouched otherwise. cards/n is the compacted hand.
    virtual int GetCardType_ABT_Couple(int* cards, int n, int* histogram, int faceSlots, int wild,
                                       tagUNITE_TYPE& io, int size);
    virtual int CaclCardType_ABT_Single(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_ABT_Single(int* cards, int n, int* histogram, int faceSlots, int wild,
                                       tagUNITE_TYPE& io, int size);
    virtual int GetCardType_Bomb(int* cards, int n, int* histogram, int faceSlots, int wild,
                                 tagUNITE_TYPE& io, int size);
    // Classifies the cards against the types in typeMask into a zero-filled list; 1 when it holds a
    // candidate.
    virtual int GetUniteDetails(int* cards, int n, tagCARD_UNITE& list, unsigned long typeMask);
    virtual int CaclCardType_ABT_Three_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_ABT_Three_Couple(int* cards, int n, int* histogram, int faceSlots, int wild,
                                             tagUNITE_TYPE& io, int size);
    // Reduces the list to the candidate that beats current; 0 and the list unchanged when none does.
    virtual int GetBestUnitType(tagUNITE_TYPE& current, tagCARD_UNITE& list);
    // Reduces the list to its best candidate for a lead; always 1.
    virtual int GetBestUnitType(tagCARD_UNITE& list);
    // Adds the ids 0..53 among the first n to the (zeroed) face histogram; answers how many.
    virtual int PreDealCards(int* cards, int n, int* histogram, int faceSlots, int& wild);
    // The face with count >= need and the smallest rank (+ the size bonus above four) above beat; -1 if none.
    virtual int GetSameCardsCountEx(int* histogram, int slots, int need, int wild, int beat);
    // The (main, kicker) faces with the smallest 10000 * rank(main) + rank(kicker) above beat; a true
    // single or pair is preferred as the kicker. Answers 1 when found.
    virtual int GetDoublenCardsCount(int* histogram, int slots, int mainCount, int kickCount, int wild,
                                     int beat, int& mainFace, int& kickFace);
    // 1 when play b beats play a.
    virtual int CompareCards(tagUNITE_TYPE a, tagUNITE_TYPE b);
    // Appends up to k ids of face (and suit, unless -1) from src to dst, clearing them in src.
    virtual int PutCardToArray(int* dst, int dstN, int* src, int srcN, int face, int k, int suit);
    virtual int CalcCardType_Single(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_Single(int* cards, int n, tagUNITE_TYPE& io);
    virtual int CalcCardType_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_Couple(int* cards, int n, int* histogram, int faceSlots, int wild,
                                   tagUNITE_TYPE& io);
    virtual int CalcCardType_Three(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_Three(int* cards, int n, int* histogram, int faceSlots, int wild,
                                  tagUNITE_TYPE& io);
    virtual int CalcCardType_Bomb(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int CaclCardType_Three_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_Three_Couple(int* cards, int n, int* histogram, int faceSlots, int wild,
                                         tagUNITE_TYPE& io);
    virtual int CaclCardType_ABT_Three(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_ABT_Three(int* cards, int n, int* histogram, int faceSlots, int wild,
                                      tagUNITE_TYPE& io, int size);
    virtual int CaclCardType_Three_1(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_Three_1(int* cards, int n, int* histogram, int faceSlots, int wild,
                                    tagUNITE_TYPE& io);
    virtual int CaclCardType_ABT_Three_1(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_ABT_Three_1(int* cards, int n, int* histogram, int faceSlots, int wild,
                                        tagUNITE_TYPE& io, int size);
    virtual int CalcCardType_Four_2(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_Four_2(int* cards, int n, int* histogram, int faceSlots, int wild,
                                   tagUNITE_TYPE& io);
    virtual int CalcCardType_Four_2_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_Four_2_Couple(int* cards, int n, int* histogram, int faceSlots, int wild,
                                          tagUNITE_TYPE& io);
    virtual int CalcCardType_BOMB_2King(int* cards, int n, int cardCount, tagCARD_UNITE* list);
    virtual int GetCardType_BOMB_2King(int* cards, int n, int* histogram, int faceSlots, int wild,
                                       tagUNITE_TYPE& io);

    // --- search helpers -------------------------------------------------------------------------

    // Index of the k-th entry >= 1 (k counts from 1); -1 when there are fewer.
    static int GetIndexByIndex(const int* values, int n, int k);
    static int GetBit1CardsCount(unsigned int bits);
    // Sum of the ranks of the faces whose count is above 0.
    static int GetLayPri(const int* histogram, int n);
    // Sum of the ranks of the face indexes >= 0 in a list.
    static int GetLayPriEx(const int* faces, int n);

    // --- validity and display order -------------------------------------------------------------

    // Classifies with every type; copies the first candidate (zeros when none) to out; answers its type.
    int IsValidCards(int* cards, int n, tagUNITE_TYPE* out);
    // Hand order, strongest first (big joker, small joker, twos, aces ... threes); -1 slots stay put.
    int SortHandCards(int* cards, int n);
    // Regroups by how often each face occurs (four, three, two, one); 1 when a card was placed.
    int SortCards(int* cards, int n);
    // Display order of a play (main group first for kicker types); answers its count, 0 = no play.
    int SortThrowCards(int* cards, int n);
    static int LayCards(const int* cards, int n, int* histogram);
    // Face index of lowest rank among the held faces (with exactly k cards unless k is 0); 0 if none.
    static int LayGetFirst(const int* histogram, int k);
    // The number of different faces among the cards.
    static int CalcPairsCount(const int* cards, int n);
    // Copies the ids of one face, scanning from the last entry; with remove they leave cards.
    static int GetOutCardsByIndex(int* cards, int n, int* out, int face, bool remove);

    // --- proposals and selection ----------------------------------------------------------------

    // The lowest play of current's own type above it, else the lowest bomb, else the rocket (any
    // play when leading); its ids go to the front of out. current may be &result.
    int OPE_BuildCard(int* hand, int* out, int n, tagUNITE_TYPE* current, tagUNITE_TYPE& result,
                      unsigned long typeMask);
    // The lowest beating play that takes whole face groups of the hand; answers its count.
    int OnBestReMind(tagUNITE_TYPE* current, int* hand, int* out, int n);
    // The hint: a whole-group play, else any beating play; answers its count, 0 = nothing beats.
    int OnTipCards(tagUNITE_TYPE* current, int* hand, int* out, int n);
    // The automatic move; answers its count (0 = pass). Entries of out after the ids are -1.
    int OnAutoThrowCards(tagUNITE_TYPE* current, int* hand, int* out, int n);
    // Joins every card of the most frequent face of cards into out; answers how many were added.
    int GetTipMainCards(int* cards, int* out, int n);
    // Completes a leading selection; answers its new count, or 0 when it was left unchanged.
    int SelectCardsOnFirst(int* selection, int n);
    // Completes a following selection; answers the selection's count. hand is a scratch copy that
    // this consumes.
    int SelectCardsAfter(tagUNITE_TYPE current, int* selection, int* hand, int n);

private:
    // Writes a found play into io: ks[i] ids of faces[i] for each group, taken from a scratch copy of
    // the hand; 0 and io untouched when the hand does not hold them all.
    int PlaceResult(const int* cards, int n, tagUNITE_TYPE& io, unsigned int type, int value,
                    const int* faces, const int* ks, int groups);
    // The pair and triple finders: the smallest face above io holding `need` cards.
    int PlaceSameFaces(int* cards, int n, int* histogram, int faceSlots, int wild, tagUNITE_TYPE& io,
                       unsigned int type, int need);
    // The triple with one kicker group: the smallest triple and kicker above io.
    int PlaceThreeWithKicker(int* cards, int n, int* histogram, int faceSlots, int wild, tagUNITE_TYPE& io,
                             unsigned int type, int kick);

    int m_nIDs;
    int m_nPacks;
    int m_nMaxHand;
    int m_nChairs;
    int m_nFaceSlots;
    int m_nPerSuit;
    int m_nLast;
};

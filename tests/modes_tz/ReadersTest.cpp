// Tests of the Challenge readers: the Challenge server's own bodies read into their records, and every kind
// of damaged body refused with the record unchanged and one log line.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "game/modes/tz/core/TZReaders.h"
#include "tests/modes_tz/ChallengeSeeds.h"
#include "tests/table/ReaderKit.h"

namespace {

using namespace GameTZ;
using tztest::Body;
using tztest::Bytes;
using tztest::Longer;
using tztest::Shorter;
using tztest::WithDouble;
using tztest::WithWord;
using tztest::WordAt;

// Written into one field before a read and looked for after it. A reader that stores fields before
// it has checked the whole body would overwrite it.
constexpr int kMark = 7777;

// A reader's output marked before the read, so that a refusal is seen to leave it as it was.
void mark(LoginReply& r) {
    // Each output type has a mark and a marked overload, and run picks the pair by type. The two
    // must touch the same fields, or a refusal that changes the record could pass unseen.
    r.room.ChanceCount = kMark;
    r.levels.assign(1, tagLEVEL_INFO{});
}
bool marked(const LoginReply& r) {
    return r.room.ChanceCount == kMark && r.levels.size() == 1;
}
void mark(CoachListReply& r) {
    r.unlocked = kMark;
}
// The list is empty from construction, so a coach appended before the refusal shows up here as
// well as a changed mark.
bool marked(const CoachListReply& r) {
    return r.unlocked == kMark && r.coaches.empty();
}
// Serves the readers whose output is a bare list. One blank element is put in, so a list that was
// cleared or filled with several records no longer has size 1.
template <typename T>
void mark(std::vector<T>& r) {
    r.assign(1, T{});
}
template <typename T>
bool marked(const std::vector<T>& r) {
    return r.size() == 1;
}
void mark(RankRowsReply& r) {
    r.seconds = kMark;
}
bool marked(const RankRowsReply& r) {
    return r.seconds == kMark && r.rows.empty();
}
void mark(RankBandsReply& r) {
    r.seconds = kMark;
}
bool marked(const RankBandsReply& r) {
    return r.seconds == kMark && r.bands.empty();
}
void mark(tagREFRESH_RESETCOUNT& r) {
    r.Chances = kMark;
}
bool marked(const tagREFRESH_RESETCOUNT& r) {
    return r.Chances == kMark;
}
void mark(StartReply& r) {
    r.start.BaseScore = kMark;
}
// Relies on a new StartReply having a zero UserID in its first player, so a player copied before
// the refusal is noticed too.
bool marked(const StartReply& r) {
    return r.start.BaseScore == kMark && r.players[0].UserID == 0;
}
void mark(RestoreReply& r) {
    r.table.BaseScore = kMark;
}
bool marked(const RestoreReply& r) {
    return r.table.BaseScore == kMark && r.players[0].UserID == 0;
}
void mark(ResultPush& r) {
    r.result.First = kMark;
}
// Both flags start false; a reader that raised one before finding its part missing from the body
// would be caught.
bool marked(const ResultPush& r) {
    return r.result.First == kMark && !r.hasBox && !r.hasClear;
}
void mark(SkillReply& r) {
    r.head.SkillID = kMark;
}
// An unset card is -1 rather than 0, so the untouched value of newCard is -1 here.
bool marked(const SkillReply& r) {
    return r.head.SkillID == kMark && r.newCard == -1;
}
void mark(tagBUY_DRUG& r) {
    r.HP = kMark;
}
bool marked(const tagBUY_DRUG& r) {
    return r.HP == kMark;
}
void mark(tagHP_HEAL& r) {
    r.HP = kMark;
}
bool marked(const tagHP_HEAL& r) {
    return r.HP == kMark;
}
void mark(tagWEALTH& r) {
    r.Gold = kMark;
}
bool marked(const tagWEALTH& r) {
    return r.Gold == kMark;
}
// For the reader that yields a plain number instead of a record.
void mark(int& r) {
    r = kMark;
}
bool marked(const int& r) {
    return r == kMark;
}

using tabletest::ReadRun;

// An overload set cannot be passed as an argument, so mark and marked are wrapped in lambdas typed
// on Out. A caller that does not need the record leaves kept null.
template <typename Out, typename Read>
ReadRun run(Read read, const Bytes& b, Out* kept = nullptr) {
    return tabletest::RunRead<Out>(
        read, b, [](Out& o) { mark(o); }, [](const Out& o) { return marked(o); }, kept);
}

// One reader with one good body and its damaged variants. The read is held without its output
// type, so readers with different outputs fit in a single list.
struct Case {
    const char* reader;
    const char* seed;
    tabletest::ReadOf read;
    tabletest::Damaged damaged;
};

// Out is deduced from the reader's signature, which in turn selects the mark and marked overloads.
// The lambda captures the function pointer by value, so it can outlive this call.
template <typename Out>
tabletest::ReadOf reader(bool (*read)(const void*, int, Out&)) {
    return [read](const Bytes& b) { return run<Out>(read, b); };
}

// reader() takes functions of three parameters, so the four adapters below fix the flag that says
// whether seconds are part of the body.
bool rowsWithSeconds(const void* b, int n, RankRowsReply& r) {
    return ReadRankRows(b, n, true, r);
}
bool rowsWithout(const void* b, int n, RankRowsReply& r) {
    return ReadRankRows(b, n, false, r);
}
bool bandsAlone(const void* b, int n, RankBandsReply& r) {
    return ReadRankBands(b, n, false, r);
}
bool bandsAfterSeconds(const void* b, int n, RankBandsReply& r) {
    return ReadRankBands(b, n, true, r);
}

// Drops the end of a copy and leaves the counts inside it as they were, so a count can then
// promise more than the body holds.
Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// 48 bytes of room, 232 of player and 224 of coach put the count at 504. Without a coach it lies
// at 280.
constexpr int kLoginCoachLevels = 48 + 232 + 224;  // the level count after room, player and coach
// From 504, past the level count (4), six levels of 72 bytes (432), the clear count (4) and one
// clear of 28 bytes: 972. It holds only for a seed with exactly six levels and one clear.
constexpr int kLoginCoachSkills = kLoginCoachLevels + 4 + 6 * 72 + 4 + 28;
// Player records are 232 bytes apart, so the third player of a start begins at 136 + 464 = 600.
constexpr int kStartPlayer0 = 136;
constexpr int kRestorePlayer0 = 664;
// The record ends at 364 + 232 = 596, which is where an optional box or clear reward begins.
constexpr int kResultPlayer = 364;
constexpr int kLoginPlayer = 48;
// In a player record: the bout, the status and the days; in a chance record, the days.
constexpr int kBout = 96;
// Offsets within a player record are added to the record's own start: the status of the login's
// player is at 48 + 172 = 220.
constexpr int kStatus = 172;
// An eight-byte double, unlike the four-byte words around it, so it is changed with WithDouble.
constexpr int kPlayerDays = 208;
constexpr int kChanceDays = 16;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The days no countdown can count, at that offset.
std::vector<std::pair<const char*, Bytes>> uncountableDays(const Bytes& b, std::size_t at) {
    // An int holds 2147483647 seconds, a little over 24855 days of 86400. 24856 days make
    // 2147558400, just past it, and the negative value fails the same way on the other side.
    // Infinity and not-a-number need cases of their own, because a plain range comparison can let
    // not-a-number through.
    return {{"days infinite", WithDouble(b, at, kInfinity)},
            {"days not a number", WithDouble(b, at, kNaN)},
            {"days past an int's seconds", WithDouble(b, at, 24856.0)},
            {"days before minus an int's seconds", WithDouble(b, at, -24856.0)}};
}

// A bout the client cannot count one more of while a hand runs, in the player record at that offset.
Bytes boutAtTheTop(const Bytes& b, std::size_t player) {
    // Both words are needed: the same bout with status 0x10 is accepted, as the test of days and
    // bouts shows. For the login's player they land at 48 + 96 = 144 and 48 + 172 = 220.
    return WithWord(WithWord(b, player + kBout, INT_MAX), player + kStatus, 0x12);
}

// Takes the first list by value and appends to that copy, so a case can combine its own damage
// with the shared day damage.
template <typename T>
std::vector<T> joined(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built when the test runs and not as a global, so the seeds are asked for after the test has
// checked that there are some. Each damaged body starts from a good one and usually changes a
// single thing, so a failure points at one rule.
std::vector<Case> cases() {
    const Bytes loginCoach = Body("reply_2000_10_login_coach");
    const Bytes login = Body("reply_2000_10_login");
    const Bytes coaches = Body("reply_2001_10_coaches");
    const Bytes skills = Body("reply_3002_10_skills");
    const Bytes rows = Body("reply_2002_10_rank_rows");
    const Bytes rowsNew = Body("reply_2004_10_rank_rows");
    // Raised by one in both ranking cases, so the count promises a row the body does not hold.
    const int nRows = WordAt(rows, 0);
    // Offsets used on this body: the first bidder at 12, hand cards from 28, a luck card at 116. A
    // player's chair is 180 into the record, so the second player's is at 136 + 232 + 180 = 548.
    // Chair 3 is the first value past the three chairs 0 to 2.
    const Bytes start = Body("reply_4000_210200_start");
    // Hands start at 336 and take 80 bytes each, 20 cards of 4 bytes, so 336 + 80 * 2 + 4 = 500 is
    // the second card of the third hand. The card counts per chair start at 576, which puts chair
    // 2 at 584. The value 21 is one more than a hand has places for.
    const Bytes restore = Body("reply_4000_210210_restore");
    // Words 340 and 344 flag the box and the clear reward. Raising one here promises a part that
    // is absent; clearing both on the full body leaves bytes nobody claims. Either way the length
    // no longer matches.
    const Bytes plain = Body("push_211080_0_result_plain");
    // This reply may run longer than its head up to kSkillBound, so one extra byte would not be
    // refused. Adding bound - size + 1 bytes makes the body exactly one byte too long; the potion
    // purchase does the same with kBoughtBound.
    const Bytes skill1 = Body("reply_5001_10_skill_1");
    // The tail follows a head of 28 bytes: three bottom cards, the hand count at 28 + 16 = 44,
    // then the hand from 48. Cutting to 48 + 40 leaves ten cards under a count that promises more.
    const Bytes skill4 = Body("reply_5001_10_skill_4");
    // The tail is a single card at 28, so a body cut to 28 has a whole head and no card received.
    const Bytes skill5 = Body("reply_5001_10_skill_5");
    const Bytes bought = Body("reply_4006_10_potion");
    // Each entry gives a label for messages, the seed that must be read, the reader and the
    // damaged bodies it must refuse.
    return {
        {"login",
         "reply_2000_10_login_coach",
         reader(ReadLogin),
         {{"short", Shorter(loginCoach)},
          {"over", Longer(loginCoach)},
          {"levels beyond the body", WithWord(loginCoach, kLoginCoachLevels, 1000)},
          {"negative levels", WithWord(loginCoach, kLoginCoachLevels, -1)},
          {"one skill beyond the body", WithWord(loginCoach, kLoginCoachSkills, 6)},
          {"cut before the coach", cut(loginCoach, 48 + 232 + 100)},
          {"a bout at the top with a hand running", boutAtTheTop(loginCoach, kLoginPlayer)}}},
        {"login's days", "reply_2000_10_login_coach", reader(ReadLogin),
         uncountableDays(loginCoach, kLoginPlayer + kPlayerDays)},
        {"login without a coach",
         "reply_2000_10_login",
         reader(ReadLogin),
         {{"levels beyond the body", WithWord(login, 48 + 232, 100)}, {"over", Longer(login, 4)}}},
        {"coach list",
         "reply_2001_10_coaches",
         reader(ReadCoachList),
         {{"short", Shorter(coaches)},
          {"over", Longer(coaches)},
          {"count beyond the body", WithWord(coaches, 12, 2)},
          {"negative count", WithWord(coaches, 12, -1)}}},
        {"skill list",
         "reply_3002_10_skills",
         reader(ReadSkillList),
         {{"short", Shorter(skills)},
          {"over", Longer(skills)},
          {"count beyond the body", WithWord(skills, 0, 6)},
          {"negative count", WithWord(skills, 0, -1)}}},
        {"ranking with seconds",
         "reply_2002_10_rank_rows",
         reader(rowsWithSeconds),
         {{"short", Shorter(rows)},
          {"over", Longer(rows)},
          {"count beyond the body", WithWord(rows, 0, nRows + 1)},
          {"negative count", WithWord(rows, 0, -1)},
          {"no seconds", rowsNew}}},
        {"ranking",
         "reply_2004_10_rank_rows",
         reader(rowsWithout),
         {{"short", Shorter(rowsNew)},
          {"over", Longer(rowsNew)},
          {"count beyond the body", WithWord(rowsNew, 0, nRows + 1)},
          {"negative count", WithWord(rowsNew, 0, -1)}}},
        {"reward bands",
         "reply_2007_10_bands",
         reader(bandsAlone),
         {{"short", Shorter(Body("reply_2007_10_bands"))}, {"over", Longer(Body("reply_2007_10_bands"))}}},
        {"reward bands with seconds",
         "reply_2009_10_bands",
         reader(bandsAfterSeconds),
         {{"short", Shorter(Body("reply_2009_10_bands"))},
          {"over", Longer(Body("reply_2009_10_bands"))},
          {"no seconds", Bytes{}}}},
        {"chance record", "reply_3000_10_chances", reader(ReadChance),
         joined({{"short", Shorter(Body("reply_3000_10_chances"))},
                 {"over", Longer(Body("reply_3000_10_chances"))}},
                uncountableDays(Body("reply_3000_10_chances"), kChanceDays))},
        {"chance push", "push_705300_0_chances", reader(ReadChance),
         joined({{"short", Shorter(Body("push_705300_0_chances"))},
                 {"over", Longer(Body("push_705300_0_chances"))}},
                uncountableDays(Body("push_705300_0_chances"), kChanceDays))},
        {"start",
         "reply_4000_210200_start",
         reader(ReadStart),
         {{"short", Shorter(start)},
          {"over", Longer(start)},
          {"first bidder at chair 3", WithWord(start, 12, 3)},
          {"a player at chair 3", WithWord(start, kStartPlayer0 + 232 + 180, 3)},
          {"card 54 in the hand", WithWord(start, 28, 54)},
          {"luck card 54", WithWord(start, 116, 54)},
          {"a bout at the top with a hand running", boutAtTheTop(start, kStartPlayer0)}}},
        {"start's days (the third player's)", "reply_4000_210200_start", reader(ReadStart),
         uncountableDays(start, kStartPlayer0 + 2 * 232 + kPlayerDays)},
        {"restore",
         "reply_4000_210210_restore",
         reader(ReadRestore),
         {{"short", Shorter(restore)},
          {"over", Longer(restore)},
          {"turn at chair 3", WithWord(restore, 20, 3)},
          {"banker at chair 3", WithWord(restore, 24, 3)},
          {"a player at chair 3", WithWord(restore, 664 + 180, 3)},
          {"card 54 at the bottom", WithWord(restore, 324, 54)},
          {"card 54 in a hand", WithWord(restore, 336 + 80 * 2 + 4, 54)},
          {"a last play of 21 cards", WithWord(restore, 52 + 12, 21)},
          {"a last play of -1 cards", WithWord(restore, 52 + 12, -1)},
          {"21 cards at chair 0", WithWord(restore, 576, 21)},
          {"-1 cards at chair 2", WithWord(restore, 584, -1)},
          {"a bout at the top with a hand running", boutAtTheTop(restore, kRestorePlayer0 + 232)}}},
        {"restore's days", "reply_4000_210210_restore", reader(ReadRestore),
         uncountableDays(restore, kRestorePlayer0 + kPlayerDays)},
        {"result",
         "push_211080_0_result_plain",
         reader(ReadResult),
         {{"short", Shorter(plain)},
          {"over", Longer(plain)},
          {"box flag without the box", WithWord(plain, 340, 1)},
          {"clear flag without the clear reward", WithWord(plain, 344, 1)},
          {"card 54 left", WithWord(plain, 68 + 80, 54)},
          {"the player at chair 3", WithWord(plain, kResultPlayer + 180, 3)},
          {"a bout at the top with a hand running", boutAtTheTop(plain, kResultPlayer)}}},
        {"result's days", "push_211080_0_result_plain", reader(ReadResult),
         uncountableDays(plain, kResultPlayer + kPlayerDays)},
        {"result with both",
         "push_211080_0_result_box_clear",
         reader(ReadResult),
         {{"short", Shorter(Body("push_211080_0_result_box_clear"))},
          {"over", Longer(Body("push_211080_0_result_box_clear"))},
          {"flags cleared", WithWord(WithWord(Body("push_211080_0_result_box_clear"), 340, 0), 344, 0)}}},
        {"skill 1",
         "reply_5001_10_skill_1",
         reader(ReadSkillReply),
         {{"short of its head", Shorter(skill1)},
          {"past the bound", Longer(skill1, GameTZ::tz::kSkillBound - skill1.size() + 1)},
          {"card 54", WithWord(skill1, 8, 54)},
          {"card -1", WithWord(skill1, 8, -1)}}},
        {"skill 4",
         "reply_5001_10_skill_4",
         reader(ReadSkillReply),
         {{"short", Shorter(skill4)},
          {"over the bound", Longer(skill4)},
          {"a hand of 21", WithWord(skill4, 28 + 16, 21)},
          {"negative count", WithWord(skill4, 28 + 16, -1)},
          {"count beyond the body", cut(skill4, 28 + 20 + 4 * 10)},
          {"no tail", cut(skill4, 28)},
          {"card 54 at the bottom", WithWord(skill4, 28, 54)},
          {"card 54 in the hand", WithWord(skill4, 28 + 20, 54)}}},
        {"skill 5",
         "reply_5001_10_skill_5",
         reader(ReadSkillReply),
         {{"no card received", cut(skill5, 28)},
          {"card 54 received", WithWord(skill5, 28, 54)},
          {"card 54 chosen", WithWord(skill5, 8, 54)}}},
        {"potion offers",
         "reply_4005_10_offers",
         reader(ReadOffers),
         {{"short", Shorter(Body("reply_4005_10_offers"))}, {"over", Longer(Body("reply_4005_10_offers"))}}},
        {"potion purchase",
         "reply_4006_10_potion",
         reader(ReadBought),
         {{"short", Shorter(bought)},
          {"past the bound", Longer(bought, GameTZ::tz::kBoughtBound - bought.size() + 1)}}},
        {"stamina push",
         "push_705800_0_heal",
         reader(ReadHeal),
         {{"short", Shorter(Body("push_705800_0_heal"))}, {"over", Longer(Body("push_705800_0_heal"))}}},
        {"clear-reward wealth",
         "reply_4007_10_clear_claimed",
         reader(ReadClearWealth),
         {{"short", Shorter(Body("reply_4007_10_clear_claimed"))},
          {"over", Longer(Body("reply_4007_10_clear_claimed"))}}},
        {"first bidder",
         "reply_5000_10_first_bidder",
         reader(ReadFirstBidder),
         {{"short", Shorter(Body("reply_5000_10_first_bidder"))},
          {"over", Longer(Body("reply_5000_10_first_bidder"))},
          {"chair 3", WithWord(Body("reply_5000_10_first_bidder"), 0, 3)},
          {"chair -1", WithWord(Body("reply_5000_10_first_bidder"), 0, -1)}}},
    };
}

TEST(ChallengeReaders, ServerBodiesAreReadAndDamagedOnesRefused) {
    // Stops here when there are no seeds, since the cases below are built from them.
    ASSERT_FALSE(tztest::Seeds().empty()) << "the Challenge server wrote no seeds";
    for (const Case& c : cases()) {
        // The good body goes through the same reader as the damaged ones, so a reader that refuses
        // everything fails too.
        tabletest::ExpectReadAndRefused(c.reader, Body(c.seed), c.read, c.damaged);
    }
}

// Days are read up to the most whose seconds an int holds, either way; a bout at the top of int only while
// no hand runs, since the client counts the running one.
TEST(ChallengeReaders, DaysAndBoutsUpToWhatTheRoomCounts) {
    const Bytes chance = Body("push_705300_0_chances");
    // Both ends of the range are included, along with a fraction and a negative zero.
    for (double days : {GameTZ::tz::kMaxDays, -GameTZ::tz::kMaxDays, 0.5, -0.0}) {
        tagREFRESH_RESETCOUNT r{};
        const Bytes b = WithDouble(chance, kChanceDays, days);
        ASSERT_TRUE(ReadChance(b.data(), static_cast<int>(b.size()), r)) << days;
        EXPECT_EQ(r.Days, days);
    }
    // The very next double above the maximum, which pins the limit itself and not merely some
    // value beyond it.
    const Bytes past = WithDouble(chance, kChanceDays, std::nextafter(GameTZ::tz::kMaxDays, kInfinity));
    tagREFRESH_RESETCOUNT r{};
    EXPECT_FALSE(ReadChance(past.data(), static_cast<int>(past.size()), r));

    LoginReply login;
    const Bytes idle = WithWord(WithWord(Body("reply_2000_10_login"), kLoginPlayer + kBout, INT_MAX),
                                kLoginPlayer + kStatus, 0x10);
    // Status 0x10 here against 0x12 in boutAtTheTop: with the bout at INT_MAX in both, the status
    // alone decides between acceptance and refusal.
    ASSERT_TRUE(ReadLogin(idle.data(), static_cast<int>(idle.size()), login));
    EXPECT_EQ(login.player.Bout, INT_MAX);
}

TEST(ChallengeReaders, TheLoginAsTheServerSendsIt) {
    LoginReply r;
    ASSERT_TRUE(ReadLogin(Body("reply_2000_10_login_coach").data(),
                          static_cast<int>(Body("reply_2000_10_login_coach").size()), r));
    EXPECT_EQ(r.room.ChanceCount, 5);
    EXPECT_EQ(r.room.ChancePrice, 20);
    EXPECT_EQ(r.player.UserID, 4242);
    ASSERT_TRUE(r.hasCoach);
    EXPECT_EQ(r.coach.CoachID, 1);
    ASSERT_EQ(r.levels.size(), 6u);
    // Ids run one ahead of the index, so the last of six levels being 6 shows that no record was
    // skipped or shifted.
    EXPECT_EQ(r.levels[5].LevelID, 6);
    EXPECT_EQ(r.levels[1].UnlockPrice, 10);
    EXPECT_EQ(r.clears.size(), 1u);
    ASSERT_EQ(r.skills.size(), 5u);
    EXPECT_EQ(r.skills[4].SkillID, 5);
    // Without a coach the level count follows the player record directly.
    const Bytes plain = Body("reply_2000_10_login");
    // Reads into the record that still holds the coached login, so the checks below also prove
    // that a success clears the earlier coach flag and clears instead of adding to them.
    ASSERT_TRUE(ReadLogin(plain.data(), static_cast<int>(plain.size()), r));
    EXPECT_FALSE(r.hasCoach);
    // 48 + 232 = 280, where the coached body has its coach record.
    EXPECT_EQ(WordAt(plain, 48 + 232), 6);
    EXPECT_EQ(r.levels.size(), 6u);
    EXPECT_TRUE(r.clears.empty());
}

TEST(ChallengeReaders, ResultCompositions) {
    // Covers the four combinations of the two optional parts, since the place of the clear reward
    // depends on whether a box comes before it.
    struct Composition {
        const char* seed;
        bool box, clear;
    } compositions[] = {{"push_211080_0_result_plain", false, false},
                        {"push_211080_0_result_box", true, false},
                        {"push_211080_0_result_clear", false, true},
                        {"push_211080_0_result_box_clear", true, true}};
    for (const Composition& c : compositions) {
        const Bytes b = Body(c.seed);
        // A new record for each seed: the zero gold expected of an absent part would otherwise be
        // hidden by the previous round's values.
        ResultPush r;
        ASSERT_TRUE(ReadResult(b.data(), static_cast<int>(b.size()), r)) << c.seed;
        EXPECT_EQ(r.hasBox, c.box) << c.seed;
        EXPECT_EQ(r.hasClear, c.clear) << c.seed;
        EXPECT_EQ(r.result.Win, 1) << c.seed;
        EXPECT_EQ(r.player.UserID, 4242) << c.seed;
        EXPECT_EQ(r.box.Gold, c.box ? 500 : 0) << c.seed;
        EXPECT_EQ(r.clear.First.Gold, c.clear ? 2000 : 0) << c.seed;
    }
    // Without a box the clear reward starts right after the player record.
    const Bytes clearOnly = Body("push_211080_0_result_clear");
    // 596 bytes up to the end of the player and 68 of clear reward. The size is asserted first so
    // that the word read at 608 is known to be inside the body.
    ASSERT_EQ(clearOnly.size(), 664u);
    EXPECT_EQ(WordAt(clearOnly, 596 + 12), 2000);
}

TEST(ChallengeReaders, SkillTails) {
    const Bytes four = Body("reply_5001_10_skill_4");
    SkillReply r;
    ASSERT_TRUE(ReadSkillReply(four.data(), static_cast<int>(four.size()), r));
    EXPECT_EQ(r.head.SkillID, 4);
    EXPECT_EQ(r.handCount, WordAt(four, 28 + 16));
    // The last card ties the count to the hand: a hand read from the wrong offset or one card
    // short would differ here.
    EXPECT_EQ(r.hand[r.handCount - 1], WordAt(four, 28 + 20 + 4 * (r.handCount - 1)));
    // Bottom cards start at 28, so the third is at 28 + 8 = 36.
    EXPECT_EQ(r.bottom[2], WordAt(four, 36));
    // A shorter hand leaves its places empty.
    Bytes shortHand = cut(WithWord(four, 28 + 16, 3), 28 + 20 + 12);
    // Count and length have to agree: three cards need 48 + 12 = 60 bytes, which is what the cut
    // leaves.
    ASSERT_TRUE(ReadSkillReply(shortHand.data(), static_cast<int>(shortHand.size()), r));
    EXPECT_EQ(r.handCount, 3);
    // The record held the longer hand of the previous read, so -1 here shows that the old fourth
    // card was wiped and not just left outside the count.
    EXPECT_EQ(r.hand[3], -1);

    const Bytes five = Body("reply_5001_10_skill_5");
    ASSERT_TRUE(ReadSkillReply(five.data(), static_cast<int>(five.size()), r));
    // The chosen card is inside the head at 8, while the card received follows the head at 28.
    EXPECT_EQ(r.head.CardID, WordAt(five, 8));
    EXPECT_EQ(r.newCard, WordAt(five, 28));
    // More than the named fields is taken up to the bound.
    const Bytes longer = Longer(Body("reply_5001_10_skill_none"), 8);
    // Eight extra bytes stay within the bound and are ignored, unlike the replies above whose
    // length must match exactly.
    ASSERT_TRUE(ReadSkillReply(longer.data(), static_cast<int>(longer.size()), r));
    EXPECT_EQ(r.head.SkillID, 0);
    const Bytes boughtLonger = Longer(Body("reply_4006_10_potion"), 4);
    tagBUY_DRUG bought{};
    ASSERT_TRUE(ReadBought(boughtLonger.data(), static_cast<int>(boughtLonger.size()), bought));
    EXPECT_EQ(bought.DrugCount, WordAt(boughtLonger, 12));
}

// A list longer than its holder keeps the first records and reads over the rest.
Bytes repeated(const Bytes& record, int n, bool counted) {
    // Joins n copies of a record, optionally behind a four-byte count. The first word of each copy
    // is overwritten with 1 to n, so a test can tell which records were kept.
    Bytes out;
    if (counted) out = WithWord(Bytes(4), 0, n);
    for (int i = 0; i < n; ++i) {
        Bytes one = WithWord(record, 0, i + 1);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// Cuts one record out of a seed to serve as a pattern for repeated(). The range from at to at +
// size must lie inside the seed.
Bytes firstRecord(const char* seed, std::size_t at, std::size_t size) {
    Bytes b = Body(seed);
    return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + size));
}

TEST(ChallengeReaders, ListsStopAtTheirHolders) {
    std::vector<tagSKILL_INFO> skills;
    // The pattern starts at 4, past the list's own count. Six skills of 300 bytes are sent, one
    // more than the holder takes, and the read must still succeed.
    Bytes b = repeated(firstRecord("reply_3002_10_skills", 4, 300), 6, true);
    ASSERT_TRUE(ReadSkillList(b.data(), static_cast<int>(b.size()), skills));
    EXPECT_EQ(skills.size(), 5u);

    RankRowsReply rows;
    b = repeated(firstRecord("reply_2004_10_rank_rows", 4, 64), 150, true);
    ASSERT_TRUE(ReadRankRows(b.data(), static_cast<int>(b.size()), false, rows));
    ASSERT_EQ(rows.rows.size(), 101u);
    // Index 100 holds the record numbered 101, so the first 101 of the 150 rows were kept, in
    // order, and not the last ones.
    EXPECT_EQ(rows.rows[100].UserID, 101);

    RankBandsReply bands;
    // This list carries no count: the number of bands follows from the length, here 120 * 16 =
    // 1920 bytes.
    b = repeated(firstRecord("reply_2007_10_bands", 0, 16), 120, false);
    ASSERT_TRUE(ReadRankBands(b.data(), static_cast<int>(b.size()), false, bands));
    EXPECT_EQ(bands.bands.size(), 100u);

    std::vector<tagDRUG_INFO_TZ> offers;
    // Also without a count, 101 * 12 = 1212 bytes, one offer past the holder.
    b = repeated(firstRecord("reply_4005_10_offers", 0, 12), 101, false);
    ASSERT_TRUE(ReadOffers(b.data(), static_cast<int>(b.size()), offers));
    EXPECT_EQ(offers.size(), 100u);

    CoachListReply coaches;
    b = Body("reply_2001_10_coaches");
    // Keeps the 12 bytes before the count. The repeated list brings its own count to offset 12,
    // and its records then start at 16 as in the seed.
    b.resize(12);
    const Bytes more = repeated(firstRecord("reply_2001_10_coaches", 16, 224), 101, true);
    b.insert(b.end(), more.begin(), more.end());
    ASSERT_TRUE(ReadCoachList(b.data(), static_cast<int>(b.size()), coaches));
    EXPECT_EQ(coaches.coaches.size(), 100u);

    // The login's skill bases: the last count of the body.
    LoginReply login;
    b = Body("reply_2000_10_login");
    // Cuts at 48 + 232 + 4 + 432 + 4 = 720, right after the clear count, which is zero in this
    // seed. The appended list therefore puts its count where the skill count was.
    b.resize(48 + 232 + 4 + 6 * 72 + 4);
    // The pattern is the first skill base at 724, just past the original skill count, and is 280
    // bytes long.
    const Bytes bases =
        repeated(firstRecord("reply_2000_10_login", 48 + 232 + 4 + 6 * 72 + 8, 280), 101, true);
    b.insert(b.end(), bases.begin(), bases.end());
    // The whole body has to be consumed for this to succeed, so the surplus base is stepped over
    // rather than taken for extra bytes.
    ASSERT_TRUE(ReadLogin(b.data(), static_cast<int>(b.size()), login));
    EXPECT_EQ(login.skills.size(), 100u);
}

TEST(ChallengeReaders, EmptyListsAreWhole) {
    std::vector<tagDRUG_INFO_TZ> offers;
    // For a list without a count, a null body of length 0 is a valid list of no records and not a
    // damaged one.
    EXPECT_TRUE(ReadOffers(nullptr, 0, offers));
    EXPECT_TRUE(offers.empty());
    RankBandsReply bands;
    // The flag matters: with seconds expected, the same empty body is refused, as the cases above
    // show.
    EXPECT_TRUE(ReadRankBands(nullptr, 0, false, bands));
    const Bytes none = WithWord(Bytes(4), 0, 0);
    std::vector<tagSKILL_INFO> skills;
    // A counted list is different: its shortest valid body is the four bytes of a zero count.
    EXPECT_TRUE(ReadSkillList(none.data(), 4, skills));
    EXPECT_TRUE(skills.empty());
}

}  // namespace

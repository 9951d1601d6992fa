// Tests of the League readers: the server's bodies read into their records, and every kind of damaged body
// refused with the record unchanged and one log line.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/modes/ls/core/LSReaders.h"
#include "tests/modes_ls/LeagueBodies.h"
#include "tests/table/ReaderKit.h"

namespace {

using namespace GameLS;
using namespace lstest;

// A number other than zero, so a reader that resets its output to defaults before refusing is
// noticed as well as one that half fills it.
constexpr int kMark = 7777;

// A reader's output marked before the read, so that a refusal is seen to leave it as it was.
void mark(LoginReply& r) {
    r.player.UserID = kMark;
}
// The coach flag is not set by mark, so this relies on a fresh LoginReply starting with hasCoach
// false. It catches a reader that raises the flag before it refuses the body.
bool marked(const LoginReply& r) {
    return r.player.UserID == kMark && !r.hasCoach;
}
void mark(CoachListReply& r) {
    r.unlocked = kMark;
}
// The empty list matters as much as the number: a row stored before the bad count or length is
// noticed would show here.
bool marked(const CoachListReply& r) {
    return r.unlocked == kMark && r.coaches.empty();
}
void mark(LeagueInfoReply& r) {
    r.serverTime = kMark;
}
bool marked(const LeagueInfoReply& r) {
    return r.serverTime == kMark && r.matches.empty() && !r.seasonOver;
}
// A list has no field of its own to mark, so one blank row stands in for it. A cleared list would
// have size 0 and an appended one size 2 or more.
template <typename T>
void mark(std::vector<T>& r) {
    r.assign(1, T{});
}
template <typename T>
bool marked(const std::vector<T>& r) {
    return r.size() == 1;
}
void mark(tagS_ENTER_MATCH& r) {
    r.MatchID = kMark;
}
bool marked(const tagS_ENTER_MATCH& r) {
    return r.MatchID == kMark;
}
void mark(StartPush& r) {
    r.start.BaseScore = kMark;
}
// Players are read one by one, and a damaged body may be good up to its second player. A first
// player already stored in the output would show in UserID, which mark leaves at zero.
bool marked(const StartPush& r) {
    return r.start.BaseScore == kMark && r.players[0].UserID == 0;
}
void mark(RestoreReply& r) {
    r.table.BaseScore = kMark;
}
bool marked(const RestoreReply& r) {
    return r.table.BaseScore == kMark && r.players[0].UserID == 0;
}
void mark(tagGAME_WIN_RESULT& r) {
    r.MatchRank = kMark;
}
// The good body names chair 2 as banker, so a zero here shows that nothing of the body was copied
// before the refusal.
bool marked(const tagGAME_WIN_RESULT& r) {
    return r.MatchRank == kMark && r.BankerChair == 0;
}
void mark(tagS_GET_USER_RANK& r) {
    r.ClubRank = kMark;
}
bool marked(const tagS_GET_USER_RANK& r) {
    return r.ClubRank == kMark;
}
void mark(tagLS_RANK_REWARD& r) {
    r.Rank = kMark;
}
bool marked(const tagLS_RANK_REWARD& r) {
    return r.Rank == kMark;
}
void mark(tagWEALTH& r) {
    r.Gold = kMark;
}
bool marked(const tagWEALTH& r) {
    return r.Gold == kMark;
}
// The potion answer is a bare int. Argument-dependent lookup finds nothing for int, and nothing in
// this namespace for the lists, so these overloads have to stand above the run template that calls
// them.
void mark(int& r) {
    r = kMark;
}
bool marked(const int& r) {
    return r == kMark;
}

using tabletest::ReadRun;

// Out can't be deduced from the arguments when kept is left at its default, so callers name it.
// The lambdas are there because an overloaded name can't be passed as a function by itself; inside
// them the call picks the overload for Out.
template <typename Out, typename Read>
ReadRun run(Read read, const Bytes& b, Out* kept = nullptr) {
    return tabletest::RunRead<Out>(
        read, b, [](Out& o) { mark(o); }, [](const Out& o) { return marked(o); }, kept);
}

// Out is deduced from the reader's own signature, and the result hides it behind a function of the
// bytes alone. That lets readers of different records share one table of cases.
template <typename Out>
tabletest::ReadOf reader(bool (*read)(const void*, int, Out&)) {
    return [read](const Bytes& b) { return run<Out>(read, b); };
}

// The bodies are held by value because cases() builds them in locals that are gone once it
// returns. Each damaged entry pairs a label, which names the fault in a failure, with the broken
// body.
struct Case {
    const char* reader;
    Bytes good;
    tabletest::ReadOf read;
    tabletest::Damaged damaged;
};

constexpr int kCoachCount = 12;  // in the coach list, after three words
constexpr int kBlockCount = 8;   // in the league info, after the date-time
// The match count follows the 8-byte date-time, the 4-byte block count and two blocks of 184
// bytes, so it stands at byte 380. This holds only for a body with two blocks, as LeagueInfo(2, 5)
// makes it.
constexpr int kMatchCount = 8 + 4 + 2 * 184;
constexpr int kStartRecord = kStartBlock;
// Players stand 152 bytes apart, with the chair 132 bytes into each. The second player's chair is
// therefore at 64 + 152 + 132 = 348.
constexpr int kStartPlayers = 64;
// Where the deck starts in the restore body. Its cards take 28 bytes each, so card 5 starts at 556
// + 28 * 5 = 696.
constexpr int kTableDeck = 556;

std::vector<Case> cases() {
    // Each good body is kept in a local because the damaged ones are copies of it. Most copies
    // differ in one word, so the refusal can be laid to that word alone.
    const Bytes login = Login(false);
    const Bytes loginCoach = Login(true);
    const Bytes coaches = CoachList(2);
    const Bytes info = LeagueInfo(2, 5);
    const Bytes rewards = RewardTable();
    const Bytes enter = EnterMatch();
    const Bytes start = StartBody();
    const Bytes restore = Restore();
    const Bytes result = Result();
    const Bytes users = UserRanks(3);
    const Bytes clubs = ClubRanks(2);
    const Bytes goods = GoodsList();
    const Bytes owned = UserGoods();
    // Offsets are in bytes. Counts are tried just beyond what the body holds, or far beyond it,
    // and at -1. Chairs run from 0 to 2, so 3 and -1 are refused; cards are refused at 54 and at
    // -2, since -1 is an empty slot. Readers with a bound get a body one byte past it: for the
    // four-byte potion answer, bound - 3 extra bytes give bound + 1. The case of 21 held cards
    // needs two words changed, hence the nested WithWord.
    return {
        {"login",
         login,
         reader(ReadLogin),
         {{"short", Shorter(login)},
          {"over", Longer(login)},
          {"naming a coach it does not carry", WithWord(login, 116, 9)},
          {"empty", Bytes{}}}},
        {"login with the coach",
         loginCoach,
         reader(ReadLogin),
         {{"short", Shorter(loginCoach)},
          {"over", Longer(loginCoach)},
          {"carrying a coach it does not name", WithWord(loginCoach, 116, 0)}}},
        {"coach list",
         coaches,
         reader(ReadCoachList),
         {{"short", Shorter(coaches)},
          {"over", Longer(coaches)},
          {"count beyond the body", WithWord(coaches, kCoachCount, 3)},
          {"negative count", WithWord(coaches, kCoachCount, -1)}}},
        {"league info",
         info,
         reader(ReadLeagueInfo),
         {{"short", Shorter(info)},
          {"over", Longer(info)},
          {"blocks beyond the body", WithWord(info, kBlockCount, 100)},
          {"negative blocks", WithWord(info, kBlockCount, -1)},
          {"matches beyond the body", WithWord(info, kMatchCount, 6)},
          {"negative matches", WithWord(info, kMatchCount, -1)},
          {"no date-time", Bytes(4, 0)}}},
        {"reward table",
         rewards,
         reader(ReadRewardTable),
         {{"short", Shorter(rewards)},
          {"over", Longer(rewards)},
          {"rows beyond the body", WithWord(rewards, 4, 100)},
          {"negative rows", WithWord(rewards, 4, -1)}}},
        {"enter match",
         enter,
         reader(ReadEnterMatch),
         {{"short", Shorter(enter)},
          {"past the bound", Longer(enter, GameLS::ls::kEnterMatchBound - enter.size() + 1)}}},
        {"start",
         start,
         reader(ReadStart),
         {{"short", Shorter(start)},
          {"over", Longer(start)},
          {"the turn at chair 3", WithWord(start, kStartRecord + 24, 3)},
          {"a player at chair 3", WithWord(start, kStartPlayers + 152 + 132, 3)},
          {"a player at chair -1", WithWord(start, kStartPlayers + 132, -1)},
          {"card 54 in the hand", WithWord(start, kStartRecord + 48, 54)},
          {"card -2 in the hand", WithWord(start, kStartRecord + 48 + 4 * 19, -2)},
          {"luck card 54", WithWord(start, kStartRecord + 220, 54)}}},
        {"restore",
         restore,
         reader(ReadRestore),
         {{"short", Shorter(restore)},
          {"over", Longer(restore)},
          {"turn at chair 3", WithWord(restore, 24, 3)},
          {"banker at chair 3", WithWord(restore, 20, 3)},
          {"last play at chair 3", WithWord(restore, 240, 3)},
          {"a player at chair 3", WithWord(restore, kRestorePlayers + 2 * 152 + 132, 3)},
          {"card 54 in the own hand", WithWord(restore, 48, 54)},
          {"card 54 at the bottom", WithWord(restore, 136, 54)},
          {"card 54 in the last play", WithWord(restore, 244 + 16, 54)},
          {"a last play of 21 cards", WithWord(restore, 244 + 12, 21)},
          {"a last play of -1 cards", WithWord(restore, 244 + 12, -1)},
          {"card 54 in the deck", WithWord(restore, kTableDeck + 28 * 5, 54)},
          {"a held card at chair 3", WithWord(restore, kTableDeck + 28 * 5 + 20, 3)},
          {"21 cards held at chair 2",
           WithWord(WithWord(restore, kTableDeck + 28 * 34 + 16, 2), kTableDeck + 28 * 20 + 20, 2)}}},
        {"result",
         result,
         reader(ReadResult),
         {{"short", Shorter(result)},
          {"past the bound", Longer(result, GameLS::ls::kResultBound - result.size() + 1)},
          {"banker at chair 3", WithWord(result, 16, 3)},
          {"banker at chair -1", WithWord(result, 16, -1)},
          {"card 54 left", WithWord(result, 4 * 125, 54)}}},
        {"live rank",
         LiveRank(),
         reader(ReadLiveRank),
         {{"short", Shorter(LiveRank())}, {"over", Longer(LiveRank())}}},
        {"match-end reward",
         RankReward(),
         reader(ReadRankReward),
         {{"short", Shorter(RankReward())}, {"over", Longer(RankReward())}}},
        {"user ranking", users, reader(ReadUserRanks), {{"short", Shorter(users)}, {"over", Longer(users)}}},
        {"club ranking",
         clubs,
         reader(ReadClubRanks),
         {{"short", Shorter(clubs)},
          {"over", Longer(clubs)},
          {"count beyond the body", WithWord(clubs, 48, 3)},
          {"negative count", WithWord(clubs, 48, -1)},
          {"no own club", Bytes(20, 0)}}},
        {"goods list",
         goods,
         reader(ReadGoodsList),
         {{"short", Shorter(goods)},
          {"over", Longer(goods)},
          {"count beyond the body", WithWord(goods, 0, 3)},
          {"negative count", WithWord(goods, 0, -1)},
          {"a name past the body", WithWord(goods, 8, 1000)},
          {"a name of -1 bytes", WithWord(goods, 8, -1)}}},
        {"owned goods",
         owned,
         reader(ReadUserGoods),
         {{"short", Shorter(owned)},
          {"over", Longer(owned)},
          {"count beyond the body", WithWord(owned, 0, 2)},
          {"negative count", WithWord(owned, 0, -1)},
          {"a name past the body", WithWord(owned, 12, 9)},
          {"a name of -1 bytes", WithWord(owned, 12, -1)}}},
        {"card bought",
         Wealth(),
         reader(ReadBoughtWealth),
         {{"short", Shorter(Wealth())}, {"over", Longer(Wealth())}}},
        {"potion bought",
         PotionBought(),
         reader(ReadPotionBought),
         {{"short", Shorter(PotionBought())},
          {"past the bound", Longer(PotionBought(), GameLS::ls::kPotionBoughtBound - 3)}}},
    };
}

TEST(LeagueReaders, ServerBodiesAreReadAndDamagedOnesRefused) {
    // The returned vector lives until the loop ends, so the references into it stay good. A new
    // reader is covered by adding a row to cases(), with no change here.
    for (const Case& c : cases()) {
        tabletest::ExpectReadAndRefused(c.reader, c.good, c.read, c.damaged);
    }
}

// The table above shows that a body is accepted; this shows that the values land in the right
// fields. The checks favour second and later entries, which come out wrong if the width of an
// earlier one is off.
TEST(LeagueReaders, RecordsReadWhereTheServerPutsThem) {
    LoginReply login;
    const Bytes loginCoach = Login(true);
    // ASSERT rather than EXPECT, since after a failed read the field checks below would only
    // report noise.
    ASSERT_TRUE(ReadLogin(loginCoach.data(), static_cast<int>(loginCoach.size()), login));
    EXPECT_TRUE(login.hasCoach);
    EXPECT_EQ(login.player.UserID, kOwn);
    EXPECT_EQ(login.player.ClubID, kOwnClub);
    // The player's record names the coach and the coach's own record repeats the number. The two
    // have to agree, which is why the cases above refuse a body with one and not the other.
    EXPECT_EQ(login.player.CoachID, 9);
    EXPECT_EQ(login.coach.CoachID, 9);
    EXPECT_STREQ(login.player.NickName, "P0");

    LeagueInfoReply info;
    const Bytes infoBody = LeagueInfo(2, 5);
    ASSERT_TRUE(ReadLeagueInfo(infoBody.data(), static_cast<int>(infoBody.size()), info));
    EXPECT_EQ(info.serverTime, kServerTime);
    EXPECT_FALSE(info.seasonOver);
    EXPECT_EQ(info.league.SeasonNumber, 11);  // the last block stays
    // Times are packed as decimal digits from year down to second. Fourteen digits don't fit in 32
    // bits, so the literals need the LL suffix.
    EXPECT_EQ(info.league.SeasonEnd.Get(), 20270101000000LL);
    // The matches start after both blocks, so finding all five shows that the reader stepped over
    // the first block too, although it keeps only the last.
    ASSERT_EQ(info.matches.size(), 5u);
    EXPECT_EQ(info.matches[2].MatchID, 3);
    EXPECT_EQ(info.matches[2].Start.Get(), 20261228130000LL);
    EXPECT_EQ(info.matches[2].End.Get(), 20261228140000LL);
    EXPECT_EQ(info.matches[2].HandHP, 10);

    StartPush start;
    const Bytes startBody = StartBody();
    ASSERT_TRUE(ReadStart(startBody.data(), static_cast<int>(startBody.size()), start));
    EXPECT_EQ(start.players[1].UserID, kOwn);
    EXPECT_EQ(start.coaches[2].CoachID, 32);
    EXPECT_EQ(start.start.TurnChair, 2);
    EXPECT_EQ(start.start.HP, 70);
    // Seventeen cards fill slots 0 to 16, and the next slot holds -1 for no card. The reader
    // therefore has to accept -1 in a hand while it refuses -2.
    EXPECT_EQ(start.start.Cards[16], 16);
    EXPECT_EQ(start.start.Cards[17], -1);

    RestoreReply restore;
    const Bytes restoreBody = Restore();
    ASSERT_TRUE(ReadRestore(restoreBody.data(), static_cast<int>(restoreBody.size()), restore));
    // The case of 21 held cards gives this same card to chair 2; here it is seen with its proper
    // owner.
    EXPECT_EQ(restore.table.Deck[20].Owner, 0);
    EXPECT_EQ(restore.table.Seats[1].Flash[0], 1);
    EXPECT_EQ(restore.table.Doublings, 1);
    EXPECT_EQ(restore.players[2].Chair, 2);
    EXPECT_EQ(restore.coaches[0].CoachID, 30);

    tagGAME_WIN_RESULT result{};
    const Bytes resultBody = Result();
    ASSERT_TRUE(ReadResult(resultBody.data(), static_cast<int>(resultBody.size()), result));
    EXPECT_EQ(result.BankerChair, 2);
    // The last chair's entry, and a negative one: a wrong array width or an unsigned read would
    // both show.
    EXPECT_EQ(result.Score[2], -24);
    EXPECT_EQ(result.ComboChange[2], -1);
    EXPECT_EQ(result.MatchRank, 4);
    // The first card of the second row, which is found only if the whole first row was counted at
    // its full width.
    EXPECT_EQ(result.Cards[1][0], 43);

    std::vector<tagGAME_CLUB_RANK> clubs;
    const Bytes clubBody = ClubRanks(2);
    ASSERT_TRUE(ReadClubRanks(clubBody.data(), static_cast<int>(clubBody.size()), clubs));
    ASSERT_EQ(clubs.size(), 3u);  // the own club first
    EXPECT_EQ(clubs[0].ClubID, kOwnClub);
    EXPECT_EQ(clubs[2].ClubID, 2);

    std::vector<tagGOODS_PARAM> goods;
    const Bytes goodsBody = GoodsList();
    ASSERT_TRUE(ReadGoodsList(goodsBody.data(), static_cast<int>(goodsBody.size()), goods));
    ASSERT_EQ(goods.size(), 2u);
    // The second entry can be reached only by stepping over the first one's name, whose length
    // varies from entry to entry.
    EXPECT_EQ(goods[1].GoodsCode, 2);
    EXPECT_EQ(goods[1].ResetScore, 800);
    EXPECT_EQ(goods[1].LimitScore, 1200);
}

// A season that is over carries no block; what follows is not read. An empty ranking is a ranking.
TEST(LeagueReaders, NoSeasonAndEmptyLists) {
    LeagueInfoReply info;
    const Bytes over = LeagueInfo(0, 0);
    ASSERT_TRUE(ReadLeagueInfo(over.data(), static_cast<int>(over.size()), info));
    // Zero blocks is how the server says that no season runs, so it counts as a good answer and
    // not as damage.
    EXPECT_TRUE(info.seasonOver);
    EXPECT_TRUE(info.matches.empty());
    // The lists start with one row, so that finding them empty proves the reader cleared them and
    // did not merely add nothing.
    std::vector<tagGAME_USER_RANK> users(1);
    // A null body of length zero is accepted here, while the login reader refuses an empty one. A
    // ranking has no count word, so no bytes simply means no rows.
    ASSERT_TRUE(ReadUserRanks(nullptr, 0, users));
    EXPECT_TRUE(users.empty());
    std::vector<tagREWARD_ITEM> rewards(1);
    ASSERT_TRUE(ReadRewardTable(nullptr, 0, rewards));
    EXPECT_TRUE(rewards.empty());
}

// Lists keep what their holders hold and read over the rest.
TEST(LeagueReaders, ListsStopAtTheirCapacity) {
    const Bytes info = LeagueInfo(1, kMaxMatches + 3);
    LeagueInfoReply r;
    // The read still has to succeed: the three surplus matches are stepped over, or their bytes
    // would count as an overlong body and be refused.
    ASSERT_TRUE(ReadLeagueInfo(info.data(), static_cast<int>(info.size()), r));
    EXPECT_EQ(r.matches.size(), static_cast<std::size_t>(kMaxMatches));
    const Bytes users = UserRanks(kMaxUserRankRows + 5);
    std::vector<tagGAME_USER_RANK> rows;
    ASSERT_TRUE(ReadUserRanks(users.data(), static_cast<int>(users.size()), rows));
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kMaxUserRankRows));
    const Bytes clubs = ClubRanks(kMaxClubRankRows + 5);
    std::vector<tagGAME_CLUB_RANK> clubRows;
    ASSERT_TRUE(ReadClubRanks(clubs.data(), static_cast<int>(clubs.size()), clubRows));
    // The own club is kept in front of the rows and is not counted against their limit, hence the
    // one more.
    EXPECT_EQ(clubRows.size(), static_cast<std::size_t>(kMaxClubRankRows + 1));
    // GoodsList makes a fixed two entries, so a longer body is put together here: a count, then
    // for each entry one word, the name and five words.
    Bytes goods;
    appendWord(goods, kMaxGoods + 2);
    for (int i = 0; i < kMaxGoods + 2; ++i) {
        appendWord(goods, 0);
        append(goods, Text("x"));
        // The third of the five words is the goods code. Giving it the entry's index makes it
        // possible to tell below which entries were kept.
        for (int w = 1; w <= 5; ++w) appendWord(goods, w == 3 ? i : 0);
    }
    std::vector<tagGOODS_PARAM> goodsRows;
    ASSERT_TRUE(ReadGoodsList(goods.data(), static_cast<int>(goods.size()), goodsRows));
    // ASSERT, because back() on an empty list is undefined.
    ASSERT_EQ(goodsRows.size(), static_cast<std::size_t>(kMaxGoods));
    // Entries are kept from the front: codes 0 to kMaxGoods - 1 stay and the two after them are
    // dropped.
    EXPECT_EQ(goodsRows.back().GoodsCode, kMaxGoods - 1);
}

}  // namespace

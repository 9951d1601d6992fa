// Tests of the Versus readers: the server's bodies read into their records, and every kind of damaged body
// refused with the record unchanged and one log line.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/modes/cb/core/CBReaders.h"
#include "tests/modes_cb/VersusBodies.h"
#include "tests/table/ReaderKit.h"

namespace {

using namespace GameCB;
using namespace cbtest;

// Feeds each reader a well-formed body and a set of copies with one damage each, then checks
// single fields of the good ones. An output record is marked before a read, and the overload of
// mark and marked for its type tells afterwards whether a refusal touched it. The table in cases()
// ties a body, its reader and its damages together, and one test runs it through the shared reader
// kit. The remaining tests cover what the table cannot show: where values land, optional parts,
// merged groups and capacities.
constexpr int kMark = 7777;

// A reader's output marked before the read, so that a refusal is seen to leave it as it was.
void mark(LoginReply& r) {
    // Marks one field of the player and the rest seconds, so that a partial write to either part
    // is noticed.
    r.player.UserID = kMark;
    r.restSeconds = kMark;
}
bool marked(const LoginReply& r) {
    // The two flags are not marked but must still be false: a reader that sets one before it finds
    // the damage has changed the record.
    return r.player.UserID == kMark && r.restSeconds == kMark && !r.hasCoach && !r.hasRest;
}
void mark(CoachListReply& r) {
    r.capacity = kMark;
}
bool marked(const CoachListReply& r) {
    // The list must still be empty as well, which catches coaches added before the body was
    // refused.
    return r.capacity == kMark && r.coaches.empty();
}
void mark(RewardTableReply& r) {
    r.level = kMark;
}
bool marked(const RewardTableReply& r) {
    return r.level == kMark && r.rows.empty();
}
// For lists of any row type the mark is a single default row. A reader that clears the list or
// adds to it before refusing changes the size from 1.
template <typename T>
void mark(std::vector<T>& r) {
    r.assign(1, T{});
}
template <typename T>
bool marked(const std::vector<T>& r) {
    return r.size() == 1;
}
void mark(tagS_ENTER_ROOM& r) {
    r.RoomID = kMark;
}
bool marked(const tagS_ENTER_ROOM& r) {
    return r.RoomID == kMark;
}
void mark(StartPush& r) {
    r.start.BaseScore = kMark;
}
bool marked(const StartPush& r) {
    // Checks both the table part and the player part, as the body fills both. The first player's
    // id relies on the record starting out zeroed.
    return r.start.BaseScore == kMark && r.players[0].UserID == 0;
}
void mark(RestoreReply& r) {
    r.table.BaseScore = kMark;
}
bool marked(const RestoreReply& r) {
    return r.table.BaseScore == kMark && r.players[0].UserID == 0;
}
void mark(tagGAME_WIN_RESULT& r) {
    r.Score[0] = kMark;
}
bool marked(const tagGAME_WIN_RESULT& r) {
    // The banker's chair is left at its initial zero by mark, so the good body's banker at chair 2
    // would show here if it had been stored before a refusal.
    return r.Score[0] == kMark && r.BankerChair == 0;
}
void mark(tagCALC_REWARD& r) {
    r.Param = kMark;
}
bool marked(const tagCALC_REWARD& r) {
    return r.Param == kMark;
}
void mark(tagADD_HELP_GOLD& r) {
    r.Times = kMark;
}
bool marked(const tagADD_HELP_GOLD& r) {
    return r.Times == kMark;
}
// For readers whose whole output is one number.
void mark(int& r) {
    r = kMark;
}
bool marked(const int& r) {
    return r == kMark;
}

using tabletest::ReadRun;

// Wraps mark and marked in lambdas because an overloaded name cannot be passed as a template
// argument by itself; inside the lambda the parameter type Out picks the overload. The optional
// kept pointer is handed on to the kit.
template <typename Out, typename Read>
ReadRun run(Read read, const Bytes& b, Out* kept = nullptr) {
    return tabletest::RunRead<Out>(
        read, b, [](Out& o) { mark(o); }, [](const Out& o) { return marked(o); }, kept);
}

// Deduces Out from the reader's own signature, so the table can name just the function. The
// returned callable hides that type, which lets readers with different outputs share one vector.
template <typename Out>
tabletest::ReadOf reader(bool (*read)(const void*, int, Out&)) {
    return [read](const Bytes& b) { return run<Out>(read, b); };
}

// One row of the table: good has to be accepted by read, and each labelled body in damaged has to
// be refused.
struct Case {
    const char* reader;
    Bytes good;
    tabletest::ReadOf read;
    tabletest::Damaged damaged;
};

// Byte offset 12 + 116 = 128 of the word that names the coach. Overwriting it makes the body
// disagree with whether a coach follows.
constexpr int kLoginCoach = 12 + 116;
// Byte offset 12 + 92 = 104 of the player's status, which decides whether rest seconds may follow.
constexpr int kLoginStatus = 12 + 92;
constexpr int kCoachCount = 12;  // in the coach list, after three words

// Ends a list in half a row. The list is taken by value, so the caller's good body stays whole.
// The size must be that of the row appended: for a room of 108 bytes, 108 are added and 54
// removed, leaving 54 that belong to no complete row.
template <typename F>
Bytes Partial(Bytes list, int size, F row) {
    append(list, row());
    list.resize(list.size() - static_cast<std::size_t>(size) / 2);
    return list;
}

// Each good body is built once and its damaged copies are derived from it, so a refusal can only
// come from the one change its label names.
std::vector<Case> cases() {
    // Neither seated nor with a coach. Four more bytes would be exactly one word of rest seconds,
    // yet they are refused because only a seated player's login may carry them.
    const Bytes login = Login(false);
    // The coach id and the coach record must agree in both directions: an id of 9 without a record
    // is refused, and so is a record under an id of 0.
    const Bytes loginCoach = Login(true);
    // Here the trailing seconds are valid only because of the status. Changing that word alone
    // turns the same bytes into a surplus.
    const Bytes loginRest = Login(true, 0x2000, true);
    const Bytes rooms = RoomList(3);
    // Carries two coaches. A count of 3 would read past the end of the body, and -1 must not slip
    // through a check against an upper limit only.
    const Bytes coaches = CoachList(2);
    // The row count at byte 4 is tested in the same two ways, with 100 and with -1.
    const Bytes rewards = RewardTable();
    // This body, the result and the award may be longer than what is read, up to a bound. Adding
    // bound - size + 1 bytes makes a body exactly one byte too long.
    const Bytes enter = EnterRoom();
    const Bytes ranks = Ranking(3);
    // Chairs run from 0 to 2 and cards from 0 to 53, so 3 and 54 are the first values out of
    // range. A hand place may be -1 when empty, which is why -2 is the low value refused. The hand
    // starts at byte 48 of its block in four-byte words, so 48 + 4 * 19 is its twentieth place.
    const Bytes start = StartBody();
    // Player records take 156 bytes with the chair at 132, and deck entries take 28 with the owner
    // at 20, so entry 5's owner lies at 5 * 28 + 20 = 160 from the deck's start. The case of 21
    // cards at chair 2 needs two changes, in entries 34 and 20; each value is in range by itself,
    // and only counting the cards per chair shows the damage.
    const Bytes restore = Restore();
    // The banker must be a real chair, so -1 is refused here as well as 3. The cards left over
    // follow the same limit of 53 as a hand.
    const Bytes result = Result();
    const Bytes award = Award();
    return {
        {"login",
         login,
         reader(ReadLogin),
         {{"short", Shorter(login)},
          {"over", Longer(login)},
          {"a word of rest seconds while not seated", Longer(login, 4)},
          {"naming a coach it does not carry", WithWord(login, kLoginCoach, 9)},
          {"empty", Bytes{}}}},
        {"login with the coach",
         loginCoach,
         reader(ReadLogin),
         {{"short", Shorter(loginCoach)},
          {"over", Longer(loginCoach)},
          {"carrying a coach it does not name", WithWord(loginCoach, kLoginCoach, 0)}}},
        {"login seated with the rest seconds",
         loginRest,
         reader(ReadLogin),
         {{"short", Shorter(loginRest)},
          {"over", Longer(loginRest)},
          {"not seated", WithWord(loginRest, kLoginStatus, 0x4000)}}},
        {"room list",
         rooms,
         reader(ReadRoomList),
         {{"short", Shorter(rooms)},
          {"over", Longer(rooms)},
          {"a partial room at the end", Partial(rooms, 108, [] { return Room(99, 1, 1); })}}},
        {"coach list",
         coaches,
         reader(ReadCoachList),
         {{"short", Shorter(coaches)},
          {"over", Longer(coaches)},
          {"count beyond the body", WithWord(coaches, kCoachCount, 3)},
          {"negative count", WithWord(coaches, kCoachCount, -1)}}},
        {"reward table",
         rewards,
         reader(ReadRewardTable),
         {{"short", Shorter(rewards)},
          {"over", Longer(rewards)},
          {"rows beyond the body", WithWord(rewards, 4, 100)},
          {"negative rows", WithWord(rewards, 4, -1)}}},
        {"enter room",
         enter,
         reader(ReadEnterRoom),
         {{"short", Shorter(enter)},
          {"past the bound", Longer(enter, cb::kEnterRoomBound - enter.size() + 1)}}},
        {"ranking",
         ranks,
         reader(ReadRanking),
         {{"short", Shorter(ranks)},
          {"over", Longer(ranks)},
          {"a partial row at the end", Partial(ranks, 64, [] { return RankRow(1, 1); })}}},
        {"start",
         start,
         reader(ReadStart),
         {{"short", Shorter(start)},
          {"over", Longer(start)},
          {"the turn at chair 3", WithWord(start, kStartBlock + 24, 3)},
          {"a player at chair 3", WithWord(start, kStartPlayers + 156 + 132, 3)},
          {"a player at chair -1", WithWord(start, kStartPlayers + 132, -1)},
          {"card 54 in the hand", WithWord(start, kStartBlock + 48, 54)},
          {"card -2 in the hand", WithWord(start, kStartBlock + 48 + 4 * 19, -2)},
          {"luck card 54", WithWord(start, kStartBlock + 220, 54)}}},
        {"restore",
         restore,
         reader(ReadRestore),
         {{"short", Shorter(restore)},
          {"over", Longer(restore)},
          {"turn at chair 3", WithWord(restore, 24, 3)},
          {"banker at chair 3", WithWord(restore, 20, 3)},
          {"last play at chair 3", WithWord(restore, 240, 3)},
          {"a player at chair 3", WithWord(restore, kRestorePlayers + 2 * 156 + 132, 3)},
          {"card 54 in the own hand", WithWord(restore, 48, 54)},
          {"card 54 at the bottom", WithWord(restore, 136, 54)},
          {"card 54 in the last play", WithWord(restore, 244 + 16, 54)},
          {"a last play of 21 cards", WithWord(restore, 244 + 12, 21)},
          {"a last play of -1 cards", WithWord(restore, 244 + 12, -1)},
          {"card 54 in the deck", WithWord(restore, kTableDeck + 28 * 5, 54)},
          {"an empty place held", WithWord(restore, kTableDeck + 28 * 5, -1)},
          {"a held card at chair 3", WithWord(restore, kTableDeck + 28 * 5 + 20, 3)},
          {"21 cards held at chair 2",
           WithWord(WithWord(restore, kTableDeck + 28 * 34 + 16, 2), kTableDeck + 28 * 20 + 20, 2)}}},
        {"result",
         result,
         reader(ReadResult),
         {{"short", Shorter(result)},
          {"past the bound", Longer(result, cb::kResultBound - result.size() + 1)},
          {"banker at chair 3", WithWord(result, 16, 3)},
          {"banker at chair -1", WithWord(result, 16, -1)},
          {"card 54 left", WithWord(result, 500, 54)}}},
        {"award",
         award,
         reader(ReadAward),
         {{"short", Shorter(award)}, {"past the bound", Longer(award, cb::kAwardBound - award.size() + 1)}}},
        {"room close",
         RoomClose(),
         reader(ReadRoomClose),
         {{"short", Shorter(RoomClose())}, {"over", Longer(RoomClose())}, {"empty", Bytes{}}}},
        {"relief", Relief(), reader(ReadRelief), {{"short", Shorter(Relief())}, {"over", Longer(Relief())}}},
        {"potion bought",
         PotionBought(),
         reader(ReadPotionBought),
         {{"short", Shorter(PotionBought())},
          {"past the bound", Longer(PotionBought(), cb::kPotionBoughtBound - 3)}}},
    };
}

// The kit gets the reader's name with each case, so that a failure can be traced to its row of the
// table.
TEST(VersusReaders, ServerBodiesAreReadAndDamagedOnesRefused) {
    for (const Case& c : cases()) {
        tabletest::ExpectReadAndRefused(c.reader, c.good, c.read, c.damaged);
    }
}

// Being accepted does not prove that values land in the right fields. Fields from different parts
// of each record are checked, since a wrong size or offset early in a body would shift what
// follows it.
TEST(VersusReaders, RecordsReadWhereTheServerPutsThem) {
    LoginReply login;
    const Bytes loginBody = Login(true, 0x2000, true);
    ASSERT_TRUE(ReadLogin(loginBody.data(), static_cast<int>(loginBody.size()), login));
    EXPECT_EQ(login.help.Threshold, 1000);
    EXPECT_EQ(login.help.Most, 3);
    EXPECT_EQ(login.player.UserID, kOwn);
    EXPECT_EQ(login.player.HelpCount, 1);
    EXPECT_TRUE(login.hasCoach);
    EXPECT_EQ(login.coach.CoachID, 9);
    EXPECT_TRUE(login.hasRest);
    EXPECT_EQ(login.restSeconds, 17);
    EXPECT_STREQ(login.player.NickName, "P0");

    std::vector<tagROOM_INFO> rooms;
    const Bytes roomBody = RoomList(2);
    ASSERT_TRUE(ReadRoomList(roomBody.data(), static_cast<int>(roomBody.size()), rooms));
    // Must hold before the second room is indexed. That room is the one checked because it is
    // wrong if the row size is.
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1].RoomID, 11);
    EXPECT_EQ(rooms[1].Deposit, 2000);
    EXPECT_EQ(rooms[1].HandHP, 100);
    EXPECT_EQ(rooms[1].HandCost, 2);
    EXPECT_EQ(rooms[1].WindowEnd, -1);
    EXPECT_EQ(rooms[1].MinPlayers, 3);

    StartPush start;
    const Bytes startBody = StartBody();
    ASSERT_TRUE(ReadStart(startBody.data(), static_cast<int>(startBody.size()), start));
    EXPECT_EQ(start.players[1].UserID, kOwn);
    EXPECT_EQ(start.players[1].Status, 0x8000);
    EXPECT_EQ(start.coaches[2].CoachID, 32);
    EXPECT_EQ(start.start.TurnChair, 2);
    EXPECT_EQ(start.start.HP, 700);
    // The hand holds cards 0 to 16 in its first seventeen places, and the next place is empty.
    EXPECT_EQ(start.start.Cards[16], 16);
    EXPECT_EQ(start.start.Cards[17], -1);

    RestoreReply restore;
    const Bytes restoreBody = Restore();
    ASSERT_TRUE(ReadRestore(restoreBody.data(), static_cast<int>(restoreBody.size()), restore));
    // Values from the deck, the seats, the flags, the players and the coaches are sampled, so each
    // of these parts must start at the right byte.
    EXPECT_EQ(restore.table.Deck[20].Owner, 0);
    EXPECT_EQ(restore.table.Seats[1].Flash[0], 1);
    EXPECT_EQ(restore.table.ChairFlags[2], 0x08);
    EXPECT_EQ(restore.table.Multiple, 2);
    EXPECT_EQ(restore.players[2].Chair, 2);
    EXPECT_EQ(restore.coaches[0].CoachID, 30);

    tagGAME_WIN_RESULT result{};
    const Bytes resultBody = Result();
    ASSERT_TRUE(ReadResult(resultBody.data(), static_cast<int>(resultBody.size()), result));
    EXPECT_EQ(result.BankerChair, 2);
    // Negative scores must keep their sign through the read.
    EXPECT_EQ(result.Score[2], -24);
    EXPECT_EQ(result.G[2], -1);
    EXPECT_EQ(result.Cards[1][0], 43);

    tagCALC_REWARD award{};
    const Bytes awardBody = Award();
    ASSERT_TRUE(ReadAward(awardBody.data(), static_cast<int>(awardBody.size()), award));
    EXPECT_EQ(award.Flags, 16);
    EXPECT_EQ(award.Param, 2);
    EXPECT_EQ(award.Exp, 25);

    std::vector<tagRANK_INFO> ranks;
    const Bytes rankBody = Ranking(3);
    ASSERT_TRUE(ReadRanking(rankBody.data(), static_cast<int>(rankBody.size()), ranks));
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[0].UserID, kOwn);
    // A rank of -1 is accepted and kept as it is, not treated as damage.
    EXPECT_EQ(ranks[0].Rank, -1);
    EXPECT_STREQ(ranks[2].NickName, "U9002");
}

// A seated player's login may leave the rest seconds out: they are then not read, and say so.
TEST(VersusReaders, SeatedLoginWithoutRestSeconds) {
    LoginReply login;
    // A value left from before the read. Whether the body carried seconds is told by hasRest and
    // not by this number.
    login.restSeconds = 12;
    const Bytes body = Login(false, 0x2000, false);
    ASSERT_TRUE(ReadLogin(body.data(), static_cast<int>(body.size()), login));
    EXPECT_FALSE(login.hasRest);
    EXPECT_FALSE(login.hasCoach);
    EXPECT_EQ(login.player.Status, 0x2000);
}

// Every row of both groups, under the level of the last row read.
TEST(VersusReaders, RewardGroupsMakeOneList) {
    RewardTableReply r;
    const Bytes body = RewardTable(3);
    ASSERT_TRUE(ReadRewardTable(body.data(), static_cast<int>(body.size()), r));
    EXPECT_EQ(r.level, 3);
    // The rows of the second group follow those of the first in the same list, so the indexes
    // below run across both groups.
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[2].Kind, 64);
    EXPECT_EQ(r.rows[2].SubKind, 30);
    EXPECT_EQ(r.rows[3].Kind, 8);
}

// Rooms that are not open are left out of the list as it is read; lists keep what their holders hold.
TEST(VersusReaders, ListsDropClosedRoomsAndStopAtTheirCapacity) {
    // Only the third room, with an open value of 2, is kept; 0 and -1 both count as not open. The
    // body is still accepted, since a closed room is no damage.
    Bytes body = Room(1, 1, 100, 0);
    append(body, Room(2, 1, 100, -1));
    append(body, Room(3, 1, 100, 2));
    std::vector<tagROOM_INFO> rooms;
    ASSERT_TRUE(ReadRoomList(body.data(), static_cast<int>(body.size()), rooms));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].RoomID, 3);

    // Four rooms more than the limit, read into a list that still holds room 3. The read succeeds
    // and the surplus is dropped, unlike a damaged body, which is refused whole.
    const Bytes many = RoomList(kMaxRoomsRead + 4);
    ASSERT_TRUE(ReadRoomList(many.data(), static_cast<int>(many.size()), rooms));
    EXPECT_EQ(rooms.size(), static_cast<std::size_t>(kMaxRoomsRead));
    const Bytes ranks = Ranking(kMaxRankRows + 5);
    std::vector<tagRANK_INFO> rows;
    ASSERT_TRUE(ReadRanking(ranks.data(), static_cast<int>(ranks.size()), rows));
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kMaxRankRows));
    // The count in the body matches what it carries, so the two coaches over the limit are dropped
    // and not taken for a wrong count.
    const Bytes coaches = CoachList(kMaxCoaches + 2);
    CoachListReply list;
    ASSERT_TRUE(ReadCoachList(coaches.data(), static_cast<int>(coaches.size()), list));
    EXPECT_EQ(list.coaches.size(), static_cast<std::size_t>(kMaxCoaches));
    EXPECT_EQ(list.maxCapacity, 5);
}

}  // namespace

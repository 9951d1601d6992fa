// Tests of the League's ranking dialogs on a recording host: the match information with its reward rows and
// result rankings, the in-match ranking, the season dialog, and the club-title tip of the player bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/modes/ls/room/CDlgGameRank.h"
#include "game/modes/ls/room/CDlgLeagueReward.h"
#include "game/modes/ls/room/CDlgMatchInfo.h"
#include "game/modes/ls/room/CMatchUserRankTip.h"
#include "game/modes/ls/table/CLayerPlayerInfoEx.h"
#include "game/modes/ls/table/CSprClubTitleTip.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/modes_ls/LeagueDialogsFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace GameLS;
using Row = std::vector<std::string>;

// Feeds hand-made reward and ranking rows to the League's dialogs and reads back what their cells
// and tips show. A typical test stacks a dialog, checks which request it put to the recording
// table, passes rows to an Update method as the reply would, and then compares the cells. Choosing
// a tab sends that tab's request, so the tab is chosen before its rows are given. Most lists have
// the player's own row at the head and again at its rank, and the golden tests compare whole
// frames.
tagMATCH_INFO match(int status) {
    tagMATCH_INFO m{};
    m.MatchID = 77;
    m.RankGames = 10;
    m.Status = status;
    m.Start.Set(20261228100000LL);
    m.End.Set(20261228110000LL);
    return m;
}

// The bound is the last rank of a group. Its first rank is not stored but follows from the row
// before, so the order of the rewards matters.
tagREWARD_ITEM rankReward(int bound, int diamond, int teleFee = 0, int coach = 0) {
    tagREWARD_ITEM r{};
    r.Kind = kRewardRank;
    r.Param = bound;
    r.Diamond = diamond;
    r.Gold = 1000;
    r.TeleFee = teleFee;
    r.Coach = coach;
    return r;
}

tagMATCH_USER_RANK matchUser(int rank, const char* name, int club) {
    tagMATCH_USER_RANK u{};
    u.Rank = rank;
    // Copies at most one byte less than the array, and the struct starts zeroed, so the name is
    // terminated even when cut.
    std::strncpy(u.NickName, name, sizeof u.NickName - 1);
    u.ClubID = club;
    // Makes the score tell the rank: rank 1 has 999 and rank 2 has 998.
    u.Score = 1000 - rank;
    // The leading 5 is the coach id that a tip later asks for as "coach 5".
    u.Coach = {5, 101, 3, 0};
    u.Award.Gold = 500;
    u.Award.Diamond = 20;
    return u;
}

class LeagueDialogs : public lsdialogs::LeagueDialogsFixture {
protected:
    template <typename D>
    Row cellRow(D* dlg, unsigned int i) {
        // A row that has no cell comes back empty.
        return row(dlg->GetTableView()->cellAtIndex(i));
    }
    // The status decides the tabs: 2, a match being played, has the rewards only, while 3, a
    // finished one, adds the two rankings and asks for the clubs when stacked.
    CDlgMatchInfo* matchInfo(int status, const std::vector<tagREWARD_ITEM>& rewards) {
        const tagMATCH_INFO m = match(status);
        CDlgMatchInfo* dlg =
            CDlgMatchInfo::create("我", &m, rewards.data(), static_cast<int>(rewards.size()));
        stack(dlg);
        return dlg;
    }
    std::vector<tagREWARD_ITEM> rewards() {
        // Bounds 1, 2, 3 and 10 give three single ranks and one group, ranks 4 to 10. Only the
        // first reward has both a phone credit and a coach.
        std::vector<tagREWARD_ITEM> r = {rankReward(1, 100, 50, 1), rankReward(2, 60, 20), rankReward(3, 30),
                                         rankReward(10, 10)};
        tagREWARD_ITEM base{};
        base.Kind = kRewardBase;
        // For the base reward this is a number of games to play, not a rank, and the row's text
        // says 5局.
        base.Param = 5;
        base.Gold = 200;
        r.push_back(base);
        return r;
    }
};

TEST_F(LeagueDialogs, RewardRowsAreLabelledByTheirRankBounds) {
    CDlgMatchInfo* dlg = matchInfo(2, rewards());
    // A playing match shows only its rewards, and asks the room for nothing.
    EXPECT_EQ(dlg->GetTabCount(), 1);
    EXPECT_EQ(dlg->GetTab(), CDlgMatchInfo::kTabReward);
    EXPECT_TRUE(table->asked.empty());
    const char* const labels[] = {"第1名", "第2名", "第3名", "第4-10名", "基础奖"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The label is checked from the method and again in the cell, so a cell filled from the
        // wrong index is noticed too.
        EXPECT_EQ(dlg->RewardLabel(i), labels[i]);
        ASSERT_FALSE(cellRow(dlg, i).empty());
        EXPECT_EQ(cellRow(dlg, i)[0], labels[i]);
    }
    EXPECT_EQ(text(dlg->GetTableView()->cellAtIndex(4)), "基础奖打满5局即可获得");

    // The rows beyond the badges: a tip for a phone credit or a coach, none for the others.
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(0));
    // The first reward has a phone credit of 50 and a coach, so its tip holds both sentences.
    EXPECT_EQ(text(dlg->getChildByTag(CDlgMatchInfo::kTagRewardTip)), "50元话费奖励随机获得一名教练");
    EXPECT_EQ(dlg->getChildByTag(CDlgMatchInfo::kTagRewardTip)->getContentSize().height, 96);
    // Unhighlighting removes the tip from the dialog, and it does so without being given a cell.
    dlg->tableCellUnhighlight(dlg->GetTableView(), nullptr);
    EXPECT_EQ(dlg->getChildByTag(CDlgMatchInfo::kTagRewardTip), nullptr);
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(2));
    EXPECT_EQ(dlg->getChildByTag(CDlgMatchInfo::kTagRewardTip), nullptr);
}

TEST_F(LeagueDialogs, AGroupOfAHundredRankRewardsKeepsItsBaseReward) {
    std::vector<tagREWARD_ITEM> r;
    // All 150 are rank rewards with no base reward among them, and the dialog keeps 101.
    for (int i = 1; i <= 150; ++i) r.push_back(rankReward(i, i));
    EXPECT_EQ(matchInfo(2, r)->GetRewardCount(), 101);
}

TEST_F(LeagueDialogs, MatchClubRowsNumberTheOwnClubAtTheHeadAndMedalTheFirstThree) {
    CDlgMatchInfo* dlg = matchInfo(3, rewards());
    EXPECT_EQ(dlg->GetTabCount(), 3);
    // Stacking the finished match has already asked for the club ranking, once, with the match's
    // id.
    EXPECT_EQ(table->asked, (std::vector<std::string>{"match clubs 77"}));
    // The own club (3) heads the list and stands again at its rank.
    const tagMATCH_CLUB_RANK clubs[] = {{2, kClub, 10, 8, 900}, {1, 1, 12, 9, 1000}, {2, kClub, 10, 8, 900},
                                        {3, 2, 9, 7, 800},      {4, 4, 8, 6, 700},   {-1, 5, 1, 0, 0}};
    dlg->UpdateMatchClubRank(clubs, 6);
    // The head row shows its rank as a number even for ranks 1 to 3. The same club further down,
    // at index 2, gets the medal.
    EXPECT_EQ(cellRow(dlg, 0), (Row{"2", "朱雀", "10", "8", "900"}));
    EXPECT_TRUE(yellow(dlg->GetTableView()->cellAtIndex(0)));
    EXPECT_EQ(cellRow(dlg, 1), (Row{"medal 1", "青龙", "12", "9", "1000"}));
    EXPECT_FALSE(yellow(dlg->GetTableView()->cellAtIndex(1)));
    EXPECT_EQ(cellRow(dlg, 2)[0], "medal 2");
    EXPECT_TRUE(yellow(dlg->GetTableView()->cellAtIndex(2)));
    EXPECT_EQ(cellRow(dlg, 3)[0], "medal 3");
    // From rank 4 on the number is written, and a rank of -1 is shown as "--".
    EXPECT_EQ(cellRow(dlg, 4)[0], "4");
    EXPECT_EQ(cellRow(dlg, 5)[0], "--");
}

TEST_F(LeagueDialogs, MatchUserRowsFindThePlayerByNicknameAndKeepAHundredAndOne) {
    CDlgMatchInfo* dlg = matchInfo(3, rewards());
    // Comes before the rows are given, since the table view shows the list of the chosen tab.
    dlg->SetSelectTab(CDlgMatchInfo::kTabUser);
    EXPECT_EQ(table->asked.back(), "match users 77");
    std::vector<tagMATCH_USER_RANK> users = {matchUser(1, "我", kClub), matchUser(1, "我", kClub),
                                             matchUser(2, "小明", 1), matchUser(-1, "小红", 2)};
    dlg->UpdateMatchUserRank(users.data(), static_cast<int>(users.size()));
    // These rows carry no user id, so the own one is recognised by the nickname the dialog was
    // created with.
    EXPECT_EQ(cellRow(dlg, 0), (Row{"1", "我", "朱雀", "999"}));
    EXPECT_TRUE(yellow(dlg->GetTableView()->cellAtIndex(0)));
    EXPECT_EQ(cellRow(dlg, 1)[0], "medal 1");
    EXPECT_EQ(cellRow(dlg, 2), (Row{"medal 2", "小明", "青龙", "998"}));
    EXPECT_FALSE(yellow(dlg->GetTableView()->cellAtIndex(2)));
    EXPECT_EQ(cellRow(dlg, 3)[0], "--");

    // The player's tip: his name, club and award, with the coach asked of the room.
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(2));
    // The tip stays a child of the dialog after it closes, so this pointer can still be used below
    // to check that it is hidden.
    auto* tip = dynamic_cast<CMatchUserRankTip*>(dlg->getChildByTag(CDlgMatchInfo::kTagUserTip));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(text(tip->getChildByTag(CMatchUserRankTip::kTagNickName)), "小明");
    EXPECT_EQ(text(tip->getChildByTag(CMatchUserRankTip::kTagClub)), "青龙");
    // The row holds only the coach's short data, so showing the tip asks for the rest by id.
    EXPECT_EQ(table->asked.back(), "coach 5");
    // A touch hides this tip, while the reward tip of the first test is removed.
    dlg->tableCellTouched(dlg->GetTableView(), nullptr);
    EXPECT_FALSE(tip->isVisible());

    users.assign(150, matchUser(5, "别人", 1));
    dlg->UpdateMatchUserRank(users.data(), 150);
    // One head row and a hundred ranks: the rest of the 150 are dropped, and the table view counts
    // the same.
    EXPECT_EQ(dlg->GetUserCount(), 101);
    EXPECT_EQ(dlg->numberOfCellsInTableView(dlg->GetTableView()), 101u);
}

TEST_F(LeagueDialogs, GoldenMatchInformationOfAPlayingMatch) {
    matchInfo(2, rewards());
    ddztest::expectGoldenFrame("modes_ls", "match_info");
}

// Declared early because a golden test above the definition uses it. The default for coach may
// stand only once, so the definition leaves it out.
tagGAME_USER_RANK gameUserRow(int userId, int rank, const char* gbkName, int coach = 0);

// A finished match's user ranking with a player's tip held open.
TEST_F(LeagueDialogs, GoldenFinishedMatchWithAPlayersTip) {
    CDlgMatchInfo* dlg = matchInfo(3, rewards());
    dlg->SetSelectTab(CDlgMatchInfo::kTabUser);
    std::vector<tagMATCH_USER_RANK> users = {matchUser(4, "我", kClub), matchUser(1, "小明", 1),
                                             matchUser(2, "小红", 2), matchUser(3, "小刚", 4),
                                             matchUser(4, "我", kClub)};
    // Set on the row at index 1, the one highlighted below, so the picture shows these awards in
    // the tip.
    users[1].Award.TeleFee = 50;
    users[1].Award.CoachTempQuarlity = 3;
    dlg->UpdateMatchUserRank(users.data(), static_cast<int>(users.size()));
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(1));
    const tagCOACH_INFO whole = coach({coachtest::kEveryMode, coachtest::kLargeTalent}, 5);
    // Comes after the highlight, as the coach's full data would arrive in answer to the request
    // the tip makes.
    dlg->UpdateMatchUserRankTip(&whole);
    steps(2);
    ddztest::expectGoldenFrame("modes_ls", "match_result_tip");
}

// The ranking at the table, with the time left.
TEST_F(LeagueDialogs, GoldenInMatchRanking) {
    CDlgGameRank* dlg = CDlgGameRank::create();
    stack(dlg);
    const char* const zhang = "\xD5\xC5\xC8\xFD";  // 张三 in GBK
    // Ranks count from 0 here, so the own player's 3 is fourth place. His row is again both at the
    // head and at its rank.
    const tagGAME_USER_RANK users[] = {gameUserRow(kUser, 3, zhang), gameUserRow(7, 0, zhang, 9),
                                       gameUserRow(8, 1, zhang, 9), gameUserRow(9, 2, zhang),
                                       gameUserRow(kUser, 3, zhang)};
    dlg->UpdateUserRank(users, 5);
    // 1800 seconds, half an hour left.
    dlg->SetRewardSec(1800);
    steps(2);
    ddztest::expectGoldenFrame("modes_ls", "in_match_ranking");
}

tagGAME_USER_RANK gameUserRow(int userId, int rank, const char* gbkName, int coach) {
    tagGAME_USER_RANK u{};
    u.UserID = userId;
    u.Rank = rank;
    // Ties the score to the rank as in matchUser: rank 4 gives 496.
    u.Score = 500 - rank;
    std::strncpy(u.NickName, gbkName, sizeof u.NickName - 1);
    // The same club for each row and, in the tests, the same name, so the user id is what marks
    // the own player.
    u.ClubID = 1;
    u.CoachID = coach;
    u.CoachAvatarID = 101;
    return u;
}

TEST_F(LeagueDialogs, InMatchRanksCountFromZeroAndTheNamesComeFromGbk) {
    CDlgGameRank* dlg = CDlgGameRank::create();
    stack(dlg);
    // Opening the dialog asks for the user ranking without a tab being chosen.
    EXPECT_EQ(table->asked, (std::vector<std::string>{"game users"}));
    // -1 means that no reply has come yet, as opposed to 0 for an empty list. The table view shows
    // no cells for it.
    EXPECT_EQ(dlg->GetUserCount(), -1);
    EXPECT_EQ(dlg->numberOfCellsInTableView(dlg->GetTableView()), 0u);
    const char* const zhang = "\xD5\xC5\xC8\xFD";  // 张三 in GBK
    const tagGAME_USER_RANK users[] = {gameUserRow(kUser, 4, zhang), gameUserRow(7, 0, zhang, 9),
                                       gameUserRow(8, 2, zhang),     gameUserRow(kUser, 4, zhang),
                                       gameUserRow(9, 5, zhang),     gameUserRow(10, -1, zhang)};
    dlg->UpdateUserRank(users, 6);
    // The stored rank 4 is written as 5, and the GBK bytes of the name have become readable UTF-8
    // text.
    EXPECT_EQ(cellRow(dlg, 0), (Row{"5", "张三", "青龙", "496"}));
    EXPECT_TRUE(yellow(dlg->GetTableView()->cellAtIndex(0)));
    // Ranks 0 and 2 get medals 1 and 3. One is added only to real ranks, so -1 still reads "--"
    // and not 0.
    EXPECT_EQ(cellRow(dlg, 1)[0], "medal 1");
    EXPECT_EQ(cellRow(dlg, 2)[0], "medal 3");
    EXPECT_EQ(cellRow(dlg, 3)[0], "5");
    EXPECT_EQ(cellRow(dlg, 4)[0], "6");
    EXPECT_EQ(cellRow(dlg, 5)[0], "--");

    // Only a row with a coach has a tip, and it asks the table for the whole coach.
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(0));
    // The own row was made with coach 0, which means none, so no tip opens and no request is sent.
    EXPECT_EQ(dlg->GetCoachTip(), nullptr);
    dlg->tableCellHighlight(dlg->GetTableView(), dlg->GetTableView()->cellAtIndex(1));
    ASSERT_NE(dlg->GetCoachTip(), nullptr);
    EXPECT_EQ(table->asked.back(), "coach 9");
    dlg->tableCellUnhighlight(dlg->GetTableView(), nullptr);
    // Here closing drops the tip altogether, so a pointer to it must be fetched anew after each
    // highlight.
    EXPECT_EQ(dlg->GetCoachTip(), nullptr);

    // The cap of 101 rows holds here as well.
    std::vector<tagGAME_USER_RANK> many(150, gameUserRow(11, 20, zhang));
    dlg->UpdateUserRank(many.data(), 150);
    EXPECT_EQ(dlg->numberOfCellsInTableView(dlg->GetTableView()), 101u);

    dlg->SetSelectTab(CDlgGameRank::kTabClub);
    EXPECT_EQ(table->asked.back(), "game clubs");
    // The club list has its own count, still -1 after the request, although the users have been
    // received.
    EXPECT_EQ(dlg->GetClubCount(), -1);
    tagGAME_CLUB_RANK clubs[2] = {{kClub, 1, 0, 300, {}}, {1, 0, 0, 400, {}}};
    // Four GBK bytes and the terminator, written into the name that the initialiser left empty.
    std::strcpy(clubs[0].Name, "\xD6\xEC\xC8\xB8");  // 朱雀
    dlg->UpdateClubRank(clubs, 2);
    // Club ranks count from 0 too: 1 is written as 2 in the head row, and rank 0 below gets medal
    // 1.
    EXPECT_EQ(cellRow(dlg, 0), (Row{"2", "朱雀", "朱雀", "300"}));
    EXPECT_EQ(cellRow(dlg, 1)[0], "medal 1");

    // A time already past is shown as zero, not as a negative one.
    dlg->SetRewardSec(-3);
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameRank::kTagEndTime)), "结束时间:00 : 00 : 00");
    // 3725.5 seconds are 1 hour, 2 minutes and 5.5 seconds, and the half second is dropped. The
    // match card rounds up instead.
    dlg->SetRewardSec(3725.5f);
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameRank::kTagEndTime)), "结束时间:01 : 02 : 05");
}

TEST_F(LeagueDialogs, SeasonDialogTabsAskTheRoomAndRewardTitlesPassToFigures) {
    CDlgLeagueReward* dlg = CDlgLeagueReward::create("我");
    stack(dlg);
    EXPECT_EQ(dlg->GetTabCount(), 3);
    // Stacking has already asked for the clubs, so going back to tab 0 asks a second time: a tab's
    // request is sent on each choice, not only on the first.
    for (int tab : {1, 2, 0}) dlg->SetSelectTab(tab);
    EXPECT_EQ(table->asked,
              (std::vector<std::string>{"season clubs", "season users", "season rewards", "season clubs"}));
    EXPECT_EQ(CDlgLeagueReward::RewardTitle(0), "一等奖");
    // The index counts from 0. Titles are spelled in Chinese numerals up to twenty, and from index
    // 20 on they use figures.
    EXPECT_EQ(CDlgLeagueReward::RewardTitle(19), "二十等奖");
    EXPECT_EQ(CDlgLeagueReward::RewardTitle(20), "21等奖");
    EXPECT_EQ(CDlgLeagueReward::RewardTitle(21), "22等奖");

    dlg->SetSelectTab(CDlgLeagueReward::kTabReward);
    std::vector<tagLEAGUE_REWARD> rewards;
    // The second value is the last rank of the group: 1, 2, then 10, 15 and so on up to 105.
    for (int i = 0; i < 22; ++i) rewards.push_back({i, i < 2 ? i + 1 : 5 * i, 10, 100, 0, 0, 0, 5});
    dlg->UpdateLeagueReward(rewards.data(), static_cast<int>(rewards.size()));
    EXPECT_EQ(dlg->numberOfCellsInTableView(dlg->GetTableView()), 22u);
    EXPECT_EQ(cellRow(dlg, 0), (Row{"一等奖", "1"}));
    EXPECT_EQ(cellRow(dlg, 1), (Row{"二等奖", "2"}));
    // The group starts one after the bound before it: after 2 comes 3, up to 10. For index 21 the
    // bound before is 100, hence 101-105.
    EXPECT_EQ(cellRow(dlg, 2), (Row{"三等奖", "3-10"}));
    EXPECT_EQ(dlg->RewardRange(21), "101-105");
    // A third of the list a row.
    EXPECT_FLOAT_EQ(dlg->tableCellSizeForIndex(dlg->GetTableView(), 0).height,
                    dlg->GetTableView()->getViewSize().height / 3);

    dlg->SetSelectTab(CDlgLeagueReward::kTabUser);
    std::vector<tagLEAGUE_USER_RANK> users(150);
    // Ranks count from 1 here, and no own row is put at the head. The first row is another
    // player's and gets its medal.
    for (int i = 0; i < 150; ++i) users[i] = {i + 1, 1, "别人", 1, 3, 100};
    // Makes the second row the player's own by nickname and club, so the yellow colour has to
    // follow the row's data and not its place.
    std::strcpy(users[1].NickName, "我");
    users[1].ClubID = kClub;
    dlg->UpdateLeagueUserRank(users.data(), 150);
    EXPECT_EQ(dlg->GetUserCount(), 101);
    EXPECT_EQ(cellRow(dlg, 0), (Row{"medal 1", "别人", "青龙", "3", "100"}));
    EXPECT_EQ(cellRow(dlg, 1)[0], "medal 2");
    EXPECT_TRUE(yellow(dlg->GetTableView()->cellAtIndex(1)));
    EXPECT_FALSE(yellow(dlg->GetTableView()->cellAtIndex(0)));
}

TEST_F(LeagueDialogs, GoldenSeasonClubRanking) {
    CDlgLeagueReward* dlg = CDlgLeagueReward::create("我");
    stack(dlg);
    const tagLEAGUE_CLUB_RANK clubs[] = {{4, kClub, 30, 25, 4200, 0}, {1, 1, 40, 38, 9800, 0},
                                         {2, 2, 35, 30, 7600, 0},     {3, 4, 33, 20, 5100, 0},
                                         {4, kClub, 30, 25, 4200, 0}, {5, 5, 12, 9, 1300, 0}};
    // The own club is fourth, so it stands at the head and again below rank 3.
    dlg->UpdateLeagueClubRank(clubs, 6);
    steps(2);
    ddztest::expectGoldenFrame("modes_ls", "season_clubs");
}

TEST_F(LeagueDialogs, GoldenSeasonRewardsKeepEachRowsSixRewardsInsideIt) {
    CDlgLeagueReward* dlg = CDlgLeagueReward::create("我");
    stack(dlg);
    dlg->SetSelectTab(CDlgLeagueReward::kTabReward);
    // Every reward kind the row shows: three rows of two, the tallest a row gets.
    const tagLEAGUE_REWARD rewards[] = {{0, 1, 500, 50000, 100, 1000, 100, 200},
                                        {1, 3, 300, 30000, 50, 500, 50, 100},
                                        {2, 10, 100, 10000, 20, 200, 0, 50}};
    dlg->UpdateLeagueReward(rewards, 3);
    steps(2);
    // The height of row 0 serves for all three rows.
    const float height = dlg->tableCellSizeForIndex(dlg->GetTableView(), 0).height;
    for (unsigned int i = 0; i < 3; ++i) {
        MyTableViewCell* cell = dlg->GetTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        for (eng::Node* child : cell->getChildren()) {
            // The bounding box is in the cell's own coordinates, so it can be compared with 0 and
            // the row height directly.
            const eng::Rect box = child->boundingBox();
            EXPECT_GE(box.getMinY(), 0) << "row " << i;
            EXPECT_LE(box.getMaxY(), height) << "row " << i;
        }
    }
    ddztest::expectGoldenFrame("modes_ls", "season_rewards");
}

TEST_F(LeagueDialogs, GoldenClubTitleTipOfAnUnrankedAndOfARankedPlayer) {
    // The table's own bar, made by the League's part maker.
    auto* bar = dynamic_cast<CLayerPlayerInfoEx*>(table->GetPlayerInfo());
    // The cast succeeds only if the table was given the League's bar and not the plain one.
    ASSERT_NE(bar, nullptr);
    const tagMATCH_INFO m = match(2);
    tagS_GET_USER_RANK rank{};
    // Not ranked yet, so the tip says how many games are missing instead of a place.
    rank.ClubRank = -1;
    tagREWARD_ITEM title{};
    title.Kind = kRewardClubTitle;
    // Appears in the ranked text as the club places to reach, 前8名.
    title.Param = 8;
    // Four games played and two won. It precedes the tip because the unranked text quotes the
    // games played, next to the 10 that match() requires.
    bar->UpdateBout(4, 2);
    bar->UpdateUserRank(kClub, &m, &rank, title);
    EXPECT_TRUE(
        shows(bar->getChildByTag(CLayerPlayerInfoEx::kTagClubTitle), "g_ls_game_club_title_null.png"));
    bar->ShowTip();
    CSprClubTitleTip* tip = bar->GetTitleTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(text(tip->getChildByTag(CSprClubTitleTip::kTagText)), "打满10局进入排名当前已完成4局");
    eng::Node* back = tip->getChildByTag(CSprClubTitleTip::kTagBack);
    // The background shrinks for the short unranked text and must return to full width for the
    // longer one below.
    EXPECT_FLOAT_EQ(back->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(back->getScaleY(), 0.7f);

    // Ranked while the tip shows: it is written again.
    rank.ClubRank = 0;
    rank.ClubTitle = 5;
    // The tip gives 250 as 2倍, a whole number without the fraction.
    rank.Contribution = 250;
    // The open tip is updated in place, so the pointers to it and to its background stay in use.
    // Rank 0 reads as first place, and title 5 selects the picture with that number.
    bar->UpdateUserRank(kClub, &m, &rank, title);
    EXPECT_TRUE(shows(bar->getChildByTag(CLayerPlayerInfoEx::kTagClubTitle), "g_ls_game_club_title5.png"));
    EXPECT_EQ(
        text(tip->getChildByTag(CSprClubTitleTip::kTagText)),
        "您现在是朱雀排名第1名:【替补】选手您对朱雀的贡献将是其他选手的2倍--(请再接再厉进入俱乐部前8名！)");
    EXPECT_FLOAT_EQ(back->getScaleX(), 1);
    steps(2);
    ddztest::expectGoldenFrame("modes_ls", "player_bar_title_tip");
    bar->HideTip();
    // Hidden, not removed, so the pointer may still be read.
    EXPECT_FALSE(tip->isVisible());
    // The figures set by UpdateBout have come through both rank updates unchanged.
    EXPECT_EQ(bar->GetNumber(CLayerPlayerInfoEx::kTagPlayed)->GetText(), "4");
    EXPECT_EQ(bar->GetNumber(CLayerPlayerInfoEx::kTagWon)->GetText(), "2");
}

}  // namespace

// The worth ranking over the test web service: 100 rows with the user's own highlighted, the rank medals
// and when the own row writes its rank out, clubs with and without a logo, shortened nicknames, and a failed
// answer that keeps the list.
#include <json/writer.h>

#include "engine/text/LabelTTF.h"
#include "game/session/UserTop.h"
#include "tests/lobby/HelpFixture.h"

namespace halltest {
namespace {

class Ranking : public HelpTest {
protected:
    // 100 rows by rank; the rows a test names replace the generated ones at their index.
    void scriptRows(const std::vector<std::pair<int, Json::Value>>& special) {
        Json::Value rows(Json::arrayValue);
        for (int i = 0; i < 100; ++i) {
            Json::Value row;
            row["Rank"] = i + 1;
            row["UserID"] = 5000 + i;
            row["UserName"] = "玩家" + std::to_string(i + 1);
            row["ClubID"] = 3;
            row["Price"] = 100000 - i * 10;
            row["PriceID"] = 1 + i % 13;
            rows.append(row);
        }
        for (const auto& s : special) rows[s.first] = s.second;
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        writer["emitUTF8"] = true;
        web->script("/Other/GetPriceRank", "\"data\": " + Json::writeString(writer, rows));
    }
    static Json::Value row(int rank, int userId, const std::string& name, int club) {
        Json::Value r;
        r["Rank"] = rank;
        r["UserID"] = userId;
        r["UserName"] = name;
        r["ClubID"] = club;
        r["Price"] = 777;
        r["PriceID"] = 4;
        return r;
    }
    TopLayer* openRanking(MainScene* hall) {
        hall->menuTop(hall);
        advance(0.5f);
        settle();
        return topLayer<TopLayer>(hall);
    }
    // One row as the table builds it, whether or not it is in view.
    static MyTableViewCell* rowAt(TopLayer* top, unsigned int index) {
        return static_cast<MyTableViewDataSource*>(top)->tableCellAtIndex(top->GetTableView(), index);
    }
    static std::string label(eng::Node* cell, int tag) {
        auto* l = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(tag));
        return l ? l->getString() : "<none>";
    }
    static eng::Color3B colour(eng::Node* cell) {
        auto* l = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(TopLayer::kTagRowName));
        return l ? l->getColor() : eng::Color3B(0, 0, 0);
    }
};

TEST_F(Ranking, HundredRowsWithTheOwnRowHighlightedAndItsRankWrittenOutWhenFirst) {
    // The user (1001) put first by the service at rank 3; the rank-1 and rank-3 players after it; a club
    // the names lack; names over and at twelve GBK bytes.
    scriptRows({{0, row(3, 1001, "我自己", 3)},
                {1, row(1, 5001, "首富", 3)},
                {2, row(3, 5003, "探花郎", 0)},
                {3, row(4, 5004, "一二三四五六七", 99)},
                {4, row(5, 5005, "abcdefghijklm", 3)},
                {5, row(6, 5006, "一二三四五六", 3)},
                {99, row(3, 1001, "我自己", 3)}});
    MainScene* hall = hallOfUser();
    TopLayer* top = openRanking(hall);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getEntranceKind(), CTopLayer::kEntrancePop);
    EXPECT_FALSE(top->IsLoadingIconVisible());
    EXPECT_EQ(top->numberOfCellsInTableView(top->GetTableView()), 100u);
    EXPECT_EQ(hits("/Other/GetPriceRank"), 1);

    const eng::Color3B white(255, 255, 255);
    struct Case {
        unsigned int index;
        bool medal;
        const char* rank;  // the written rank, "<none>" with a medal
        const char* name;
        const char* club;
        bool logo;
        bool own;
    } const cases[] = {
        {0, false, "3", "我自己", "北京", true, true},
        {1, true, "<none>", "首富", "北京", true, false},
        {2, true, "<none>", "探花郎", "--", false, false},
        {3, false, "4", "一二三四五...", "--", false, false},
        {4, false, "5", "abcdefghij...", "北京", true, false},
        {5, false, "6", "一二三四五六", "北京", true, false},
        {50, false, "51", "玩家51", "北京", true, false},
        // Not first: the own row keeps its medal, and stays highlighted.
        {99, true, "<none>", "我自己", "北京", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        MyTableViewCell* cell = rowAt(top, c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getChildByTag(TopLayer::kTagRowMedal) != nullptr, c.medal);
        EXPECT_EQ(label(cell, TopLayer::kTagRowRank), c.rank);
        EXPECT_EQ(label(cell, TopLayer::kTagRowName), c.name);
        EXPECT_EQ(label(cell, TopLayer::kTagRowClub), c.club);
        EXPECT_EQ(cell->getChildByTag(TopLayer::kTagRowLogo) != nullptr, c.logo);
        EXPECT_EQ(colour(cell), c.own ? TopLayer::kOwnRow : white);
        if (auto* rank = dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(TopLayer::kTagRowRank))) {
            EXPECT_EQ(rank->getColor(), c.own ? TopLayer::kOwnRow : white);
        }
        EXPECT_EQ(label(cell, TopLayer::kTagRowPrice),
                  c.index < 6 || c.index == 99 ? "777" : std::to_string(100000 - c.index * 10));
    }
    // The medal is the rank's own picture.
    auto* medal = dynamic_cast<eng::Sprite*>(rowAt(top, 1)->getChildByTag(TopLayer::kTagRowMedal));
    ASSERT_NE(medal, nullptr);
    EXPECT_TRUE(medal->isFrameDisplayed(
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("rank_order_1.png")));
}

TEST_F(Ranking, NamesAreCutBetweenGbkCharactersToTwelveBytes) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"abcdefghijkl", "abcdefghijkl"},
        {"abcdefghijklm", "abcdefghij..."},
        {"一二三四五六", "一二三四五六"},
        {"一二三四五六七", "一二三四五..."},
        // Ten bytes would split the sixth character: one byte less.
        {"a一二三四五六", "a一二三四..."},
    };
    for (const auto& c : cases) EXPECT_EQ(TopLayer::shownName(c.name), c.shown) << c.name;
}

TEST_F(Ranking, AFailedAnswerKeepsTheListAndHidesTheLoadingIcon) {
    scriptRows({});
    MainScene* hall = hallOfUser();
    TopLayer* top = openRanking(hall);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->numberOfCellsInTableView(top->GetTableView()), 100u);
    web->script("/Other/GetPriceRank", "\"mode\": \"fail\"");
    UserTop::instance()->getPriceTopList(1);
    settle();
    EXPECT_EQ(top->numberOfCellsInTableView(top->GetTableView()), 100u);
    EXPECT_FALSE(top->IsLoadingIconVisible());

    // A first answer that fails shows no rows.
    hall->CloseAllLayer(true);
    advance(0.5f);
    top = openRanking(hall);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->numberOfCellsInTableView(top->GetTableView()), 0u);
    EXPECT_EQ(top->getTopInfo(0), nullptr);
    EXPECT_FALSE(top->IsLoadingIconVisible());
}

}  // namespace
}  // namespace halltest

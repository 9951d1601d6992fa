// Tests of the League match card on a clock the test sets: its status frames and countdowns, and a strip of
// three cards as the room shows them.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/room/CMatchItem.h"
#include "game/modes/ls/room/CSprLeagueTitle.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/modes_ls/LeagueDialogsFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace GameLS;

// Runs the match card on a clock whose time and status are plain fields, and checks the frame,
// text and colour it shows. A test sets the clock first and then creates the card or calls
// UpdateState, because the card reads the clock through the pointer given to create. The match is
// the same in each test, from 10:00 to 11:00, so the expected countdowns follow from the clock
// alone.
class FakeClock : public IMatchClock {
public:
    float GetCurSec() const override { return now; }
    // Ignores the match and returns the set value, so a test must keep status and now in agreement
    // itself.
    int GetMatchStatus(const tagMATCH_INFO&) const override { return status; }
    float now = 0;
    int status = 0;
};

// Seconds since midnight, the unit of FakeClock::now, for the same two hours that match() sets.
constexpr float kStart = 10 * 3600, kEnd = 11 * 3600;

tagMATCH_INFO match() {
    tagMATCH_INFO m{};
    m.MatchID = 5;
    // The last six digits are the time of day, here 10:00:00.
    m.Start.Set(20261228100000LL);
    m.End.Set(20261228110000LL);
    return m;
}

class LeagueMatchCard : public lsdialogs::LeagueDialogsFixture {
protected:
    CMatchItem* card(float x = 640) {
        const tagMATCH_INFO m = match();
        CMatchItem* item = CMatchItem::create(&m, 30, &clock);
        // EXPECT and a return instead of ASSERT, which works only in functions returning void.
        // Callers check for null themselves.
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        item->setPosition(x, 360);
        table->addChild(item, 5);
        return item;
    }
    static std::string countdown(CMatchItem* item) {
        return text(item->getChildByTag(CMatchItem::kTagCountdown));
    }
    static eng::Color3B colour(CMatchItem* item) {
        return item->getChildByTag(CMatchItem::kTagCountdown)->getColor();
    }
    FakeClock clock;
};

TEST_F(LeagueMatchCard, TheStateFollowsTheClock) {
    // The times before the start show rounding up: 1.5 seconds left read as 00 : 00 : 02. One
    // second into the match 3599 seconds are left, hence 00 : 59 : 59.
    struct Step {
        int status;
        float now;
        const char* frame;
        const char* shown;
        eng::Color3B colour;
    } sequence[] = {
        {1, kStart - 90, "g_ls_room_match_not_start.png", "00 : 01 : 30后开始", {255, 255, 255}},
        {1, kStart - 1.5f, "g_ls_room_match_not_start.png", "00 : 00 : 02后开始", {255, 255, 255}},
        {2, kStart + 1, "g_ls_room_match_playing.png", "00 : 59 : 59后结束", {0, 255, 30}},
        {3, kEnd + 1, "g_ls_room_match_over.png", "(已结束)", {105, 105, 105}},
    };
    CMatchItem* item = nullptr;
    for (const Step& s : sequence) {
        SCOPED_TRACE(s.shown);
        clock.status = s.status;
        clock.now = s.now;
        // Only the first step creates the card. The later ones update the same card, so each also
        // checks that the look of the previous status is replaced.
        if (!item) {
            item = card();
            ASSERT_NE(item, nullptr);
        } else {
            item->UpdateState();
        }
        EXPECT_EQ(item->GetShownStatus(), s.status);
        EXPECT_TRUE(shows(item, s.frame));
        EXPECT_EQ(countdown(item), s.shown);
        EXPECT_EQ(colour(item), s.colour);
    }
    EXPECT_EQ(text(item->getChildByTag(CMatchItem::kTagPrize)), "赢30话费");
    EXPECT_EQ(text(item->getChildByTag(CMatchItem::kTagWindow)), "10:00 - 11:00");
}

// No UpdateState here: create alone must apply the status.
TEST_F(LeagueMatchCard, ACardOfAMatchAlreadyOverIsGreyAtOnce) {
    clock.status = 3;
    clock.now = kEnd + 100;
    CMatchItem* item = card();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(shows(item, "g_ls_room_match_over.png"));
    EXPECT_EQ(countdown(item), "(已结束)");
    EXPECT_EQ(colour(item), eng::Color3B(105, 105, 105));
}

// Three cells of the room's strip, (1280 - 230) / 3 points apart: an ended match, the playing one and the
// next, under the season banner.
TEST_F(LeagueMatchCard, GoldenStripOfThreeCards) {
    // With a width of 1280 a cell is 350 wide, and the cards stand at x 290, 640 and 990.
    const float cell = (VisibleRect::getVisibleRect().size.width - 230) / 3;
    const float left = VisibleRect::center().x - cell;
    struct Card {
        int status;
        float now;
    } cards[] = {{3, kEnd + 1}, {2, kStart + 600}, {1, kStart - 3725}};
    for (int i = 0; i < 3; ++i) {
        // The three cards share one clock, so it is set anew before each is created. The
        // countdowns start from 3000 seconds to the end and 3725 seconds to the start.
        clock.status = cards[i].status;
        clock.now = cards[i].now;
        CMatchItem* item = card(left + cell * i);
        ASSERT_NE(item, nullptr);
        item->setPositionY(VisibleRect::center().y - 120);
    }
    CSprLeagueTitle* title = CSprLeagueTitle::create(11);
    ASSERT_NE(title, nullptr);
    // With the anchor at the lower left corner, the position below names the banner's left edge,
    // not its middle.
    title->setAnchorPoint(eng::Point(0, 0));
    title->setPosition(VisibleRect::left().x, VisibleRect::center().y + 110);
    table->addChild(title, 5);
    steps(2);
    ddztest::expectGoldenFrame("modes_ls", "match_strip");
}

}  // namespace

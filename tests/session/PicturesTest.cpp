// Coach heads, quality frames and club logos: accepted ids, missing pictures, empty sprites.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "game/session/Club.h"
#include "game/session/Coach.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/ScratchDir.h"

namespace {

using sessiontest::kPng;

// Gives each test a scratch search root holding two picture files, a coach head for id 101 and a
// club logo for id 7, so other accepted ids stand for pictures that are missing. Files and sheet
// frames come from the same bytes, which is why the tests expect a width of 2 or a height of 3
// from both sources.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir((root_ + "/image").c_str(), 0700);
        ::mkdir((root_ + "/image/coach").c_str(), 0700);
        ::mkdir((root_ + "/image/club").c_str(), 0700);
        // Each stream is a temporary, so its file is flushed and closed at the end of the
        // statement, before a test can look it up.
        for (const char* file : {"/image/coach/101.jpg", "/image/club/7.jpg"})
            std::ofstream(root_ + file, std::ios::binary)
                .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        // The search path belongs to a singleton and outlives the test, so TearDown sets it back
        // to an empty list.
        eng::FileUtils::getInstance().setSearchPaths({root_});
        // The sheet frames the coach pictures use, made from the same small picture.
        eng::Texture2D* texture =
            eng::Texture2D::createWithImageData(std::vector<unsigned char>(kPng, kPng + sizeof kPng));
        ASSERT_NE(texture, nullptr);
        // All three names share one texture, so tests can check which sprites get built but not
        // tell these frames apart by size.
        for (const char* name : {"coachhead_0.jpg", "coachquality_2.png", "coachquality_xiyou.png"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 2, 3)), name);
        }
    }
    void TearDown() override {
        // The frame cache goes before the pool is drained, and the scratch directory, a fixture
        // member, lasts until both steps are done.
        eng::SpriteFrameCache::destroyInstance();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance().setSearchPaths({});
    }
    // Must stay declared before root_, because members are initialised in declaration order and
    // root_ reads its path.
    ddztest::ScratchDir scratch_{"ddz_pic"};
    const std::string root_ = scratch_.path();
};

TEST_F(Pictures, AcceptedAvatarIdsAndQualityWords) {
    // The pairs sit on both sides of the range edges: 100 and 101, 118 and 119, 222 and 223, 1204
    // and 1205. Moving a range means moving its pair.
    const std::pair<int, bool> ids[] = {{100, false}, {101, true},  {118, true},  {119, false},
                                        {201, true},  {222, true},  {223, false}, {1101, true},
                                        {1150, true}, {1204, true}, {1205, false}};
    for (const auto& id : ids) EXPECT_EQ(Coach::existsAvatar(id.first), id.second) << id.first;
    EXPECT_EQ(Coach::instance()->getAvatarIdList().size(), 48u);
    // A quality without a word gives "--" instead of a null string, so the result can be used
    // without a check.
    EXPECT_EQ(Coach::getQualityName(0)->getString(), "--");
    EXPECT_EQ(Coach::instance()->getColorName(6)->getString(), "--");
    EXPECT_EQ(Coach::getQualityName(5)->getString(), "\xE4\xBC\xA0\xE5\xA5\x87");     // 传奇
    EXPECT_EQ(Coach::getTalentTypeName(9)->getString(), "\xE7\xBB\xBC\xE5\x90\x88");  // 综合
    EXPECT_EQ(Coach::getColor(1).b, 255);
    EXPECT_EQ(Coach::getColor(0).g, 255);
    EXPECT_EQ(Coach::getColor(4).g, 0);
}

TEST_F(Pictures, HeadsBindOnlyPicturesThatExist) {
    eng::Sprite* holder = eng::Sprite::create();
    Coach::instance()->bindCoachAvatar(101, holder);
    ASSERT_NE(holder->getChildByTag(1), nullptr);
    // Binding also resizes the holder to the picture, here 2 wide, besides adding the child with
    // tag 1.
    EXPECT_EQ(holder->getContentSize().width, 2);
    eng::Sprite* other = eng::Sprite::create();
    Coach::instance()->bindCoachAvatar(1150, other);  // accepted id without a picture
    // 99 fails the id check itself, while 1150 passes it and fails only for want of a file.
    // Neither may add a child.
    Coach::instance()->bindCoachAvatar(99, other);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    eng::Sprite* grey = Coach::instance()->getAvaterSprite(101, true);
    EXPECT_EQ(grey->getColor().r, 128);
    // A missing picture and a refused id both give an empty sprite of width 0, not null, so
    // callers may chain on the result.
    EXPECT_EQ(Coach::instance()->getAvaterSprite(1150, false)->getContentSize().width, 0);
    EXPECT_EQ(Coach::instance()->getAvaterSprite(5, false)->getContentSize().width, 0);
    // Quality sprites differ from heads here: a quality of -1 gives null, so these callers have to
    // check.
    EXPECT_EQ(Coach::instance()->getQualitySprite(-1, 1), nullptr);
    EXPECT_EQ(Coach::instance()->getQualitySprite9(-1, 1), nullptr);
    eng::Node* framed = Coach::instance()->getAvaterSpriteEx(101, 2, 2);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getChildrenCount(), 2u);  // the rare mark and the head behind
    // With quality -1 the call still returns a node as wide as the head, although getQualitySprite
    // gives null for that quality.
    EXPECT_EQ(Coach::instance()->getAvaterSpriteEx(101, -1, 1)->getContentSize().width, 2);
    // Id 0 is a case of its own: it yields a sprite of the picture's size with one child, where
    // the refused id 5 yields an empty one.
    eng::Sprite* defaultHead = Coach::instance()->getAvaterSprite(0, true);
    ASSERT_EQ(defaultHead->getChildrenCount(), 1u);
    EXPECT_EQ(defaultHead->getContentSize().height, 3);
}

TEST_F(Pictures, ClubLogos) {
    // 0 and 36 lie just outside the accepted logo ids 1 to 35.
    EXPECT_EQ(Club::instance()->getClubLogoSprite(0)->getContentSize().width, 0);
    EXPECT_EQ(Club::instance()->getClubLogoSprite(36)->getContentSize().width, 0);
    EXPECT_EQ(Club::instance()->getClubLogoSprite(8)->getContentSize().width, 0);  // in range, no picture
    EXPECT_EQ(Club::instance()->getClubLogoSprite(7)->getContentSize().width, 2);
    eng::Sprite* holder = eng::Sprite::create();
    // The holder is reused on purpose: the refused id leaves it at 0 children, so the one counted
    // later comes from logo 7.
    Club::instance()->bindClubLogoSprite(36, holder);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    Club::instance()->bindClubLogoSprite(7, holder);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

// The conversions of coach records of the game protocol and of talent texts.
TEST(CoachRecords, ConversionAndTalentText) {
    Json::Value catalogue(Json::arrayValue);
    for (int id : {11, 12}) {
        Json::Value t;
        t["ID"] = id;
        // The two talents differ in type so that the game type filter further down keeps one and
        // drops the other.
        t["TalentType"] = id == 11 ? 1 : 7;
        t["TalentName"] = "t";
        t["DetailExp2"] = "+{X} and {X}";
        Json::Value stars(Json::arrayValue);
        for (int v : {1, 2, 3, 4, 5, 6, 7}) stars.append(v * 10);
        t["StarValue"] = stars;
        catalogue.append(t);
    }
    Coach::instance()->setAllTalentList(catalogue);
    // The lookup takes a position counted from 1, not a TalentID: of two entries, 2 is the last,
    // while 0 and 3 give null. StarValue[4] is the fifth value, 5 * 10 = 50.
    EXPECT_EQ(Coach::instance()->getTalentInfoByCache(2)->StarValue[4], 50);
    EXPECT_EQ(Coach::instance()->getTalentInfoByCache(3), nullptr);
    EXPECT_EQ(Coach::instance()->getTalentInfoByCache(0), nullptr);

    tagCOACH_INFO record;
    // The zero fill also ends CoachName, since only its 4 bytes are copied below, without a
    // terminator.
    std::memset(&record, 0, sizeof record);
    record.CoachID = 9;
    record.Quality = 4;
    std::memcpy(record.CoachName, "\xBD\xCC\xC1\xB7", 4);  // 教练 in GBK
    // The values are id, sort and star. Star 3 selects the third StarValue, 30, and both {X} marks
    // are replaced by it.
    record.Talents[0] = {11, 1, 3};
    record.Talents[1] = {99, 2, 1};  // not in the catalogue: left out
    record.Talents[2] = {12, 3, 0};
    // An id of 0 ends the list, so the filled slot after it is not read and two talents remain, 11
    // and 12.
    record.Talents[3] = {0, 0, 0};
    record.Talents[4] = {11, 5, 5};  // after the end of the list
    CCoachInfo* coach = ConvertCoachInfo(&record);
    EXPECT_STREQ(coach->CoachName, "\xE6\x95\x99\xE7\xBB\x83");
    ASSERT_EQ(coach->TalentList->count(), 2u);
    EXPECT_EQ(coach->GetTalentInfoByIndex(0)->getDetail(), "+30 and 30");
    EXPECT_EQ(coach->GetTalentInfoByIndex(1)->getDetail(), "+10 and 10");  // no star learned yet
    EXPECT_EQ(coach->GetTalentInfoByIndex(2), nullptr);
    // Talent 12 has type 7 and counts for this game type, while talent 11 has type 1 and does not.
    // GAME_TYPE_NONE filters nothing out here.
    EXPECT_EQ(coach->GetTalentCount(GAME_TYPE_CB), 1);
    EXPECT_EQ(coach->GetTalentCount(GAME_TYPE_NONE), 2);
    EXPECT_EQ(coach->GetTalentInfoByID(12)->TalentSort, 3);
    // With the end mark in the first slot the list is empty, even though the third slot still
    // holds talent 12.
    record.Talents[0].TalentID = 0;
    EXPECT_EQ(ConvertCoachInfo(&record)->TalentList->count(), 0u);
    EXPECT_EQ(ConvertTalentInfo(0, 1, 1), nullptr);
    EXPECT_TRUE(IsTalentValid(4, GAME_TYPE_NONE));
    EXPECT_TRUE(IsTalentValid(7, GAME_TYPE_CB));
    EXPECT_TRUE(IsTalentValid(2, GAME_TYPE_CB));
    EXPECT_FALSE(IsTalentValid(1, GAME_TYPE_CB));
    CTalentInfo* plain = CTalentInfo::create();
    std::strcpy(plain->DetailExp2, "no mark");
    EXPECT_EQ(plain->getDetail(), "no mark");
    eng::AutoreleasePool::current().drain();
}

}  // namespace

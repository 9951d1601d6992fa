// Photographs of the profile over the hall (with a cup's tip and with the worth title's tip) and of the
// portrait carousel in both modes. The goldens guard against change; they were looked at by eye, which
// alone proves them right.
#include "game/session/Club.h"
#include "game/ui/CCMyMenu.h"
#include "tests/lobby/ProfileFixture.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

class ProfileGolden : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Json::Value names(Json::arrayValue);
        Json::Value club;
        club["ClubID"] = 3;
        club["Name"] = "北京俱乐部";
        names.append(club);
        Club::instance()->setClubNameList(names);
        Json::Value levels(Json::arrayValue);
        Json::Value three;
        three["ID"] = 3;
        three["Exp"] = 200;
        levels.append(three);
        UserManage::instance()->setLevelList(levels);
        Json::Value prices(Json::arrayValue);
        Json::Value next;
        next["ID"] = 3;
        next["PriceRank"] = 100;
        next["PriceTitle"] = "大富豪";
        next["Type"] = 2;
        prices.append(next);
        UserManage::instance()->setPriceConfig(prices);
    }
    RoleLayer* profile() {
        MainScene* h = hall();
        cups(6);
        roleInfo(1, 1);
        RoleLayer* layer = openProfile(h);
        advance(0.5f);
        return layer;
    }
    void expectGolden(const std::string& name) { ddztest::expectGoldenFrame("lobby", name); }
};

TEST_F(ProfileGolden, TheProfileWithACupsTip) {
    RoleLayer* layer = profile();
    ASSERT_NE(layer, nullptr);
    layer->onShowCup(layer->getCupMenu()->getChildByTag(RoleLayer::kTagCupFirst + 1));
    ASSERT_NE(layer->getChildByTag(RoleLayer::kTagCupTip), nullptr);
    expectGolden("profile");
}

TEST_F(ProfileGolden, TheProfileWithTheWorthTitlesTip) {
    RoleLayer* layer = profile();
    ASSERT_NE(layer, nullptr);
    layer->onShowInfo(nullptr);
    expectGolden("profile_worth_tip");
}

TEST_F(ProfileGolden, TheCarouselChangingTheRole) {
    logIn();
    user(2);
    ASSERT_NE(runCarousel(), nullptr);
    advance(1);
    expectGolden("carousel_change");
}

TEST_F(ProfileGolden, TheCarouselCreatingTheRole) {
    logIn();
    user(0);
    ok("/User/RandomNickName", "{\"NickName\":\"随机名\"}");
    ASSERT_NE(runCarousel(), nullptr);
    advance(1);
    expectGolden("carousel_create");
}

}  // namespace
}  // namespace halltest

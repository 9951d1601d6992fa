// Tests of the seat head and the seat information tip.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/table/dialogs/CMenuPlayer.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/ui/widgets/NumberLabel.h"
#include "tests/table_dialogs/DialogsFixture.h"

namespace {

using SeatHead = dialogstest::DialogsFixture;

// Checks two widgets by looking at the nodes they build: CMenuPlayer, the head at a seat, and
// CPlayerInfoTip, the tip with a player's details. A head keeps its role picture and its offline
// and computer marks as children of its normal image, and its kind decides which of them appear
// and whether the picture is mirrored. The tip is refilled by UpdatePlayerInfo, whose last
// argument chooses between a coach and a wealth section. The tests call the setters in varying
// order and then look children up by tag, so they depend on state left by earlier calls.
CMenuPlayer* head(int kind) {
    CMenuPlayer* h = CMenuPlayer::create(kind, nullptr, nullptr, nullptr);
    // EXPECT_NE, because ASSERT_NE can't be used in a function that returns a value.
    EXPECT_NE(h, nullptr);
    return h;
}

// Null means either that the head has no normal image or that the image has no such child.
eng::Node* child(CMenuPlayer* h, int tag) {
    return h->getNormalImage() ? h->getNormalImage()->getChildByTag(tag) : nullptr;
}

TEST_F(SeatHead, OwnSeatIgnoresTheMarks) {
    CMenuPlayer* own = head(CMenuPlayer::kKindOwn);
    own->SetOffline(true);
    own->SetComputer(true);
    EXPECT_EQ(child(own, CMenuPlayer::kTagOffline), nullptr);
    EXPECT_EQ(child(own, CMenuPlayer::kTagComputer), nullptr);

    // The own seat shows the whole role picture instead of the framed head.
    own->SetPlayerAvatar(5);
    // On the own seat the normal image is itself the role picture, so no role child is looked for
    // under it.
    EXPECT_TRUE(shows(own->getNormalImage(), "role_5.png"));
    EXPECT_FLOAT_EQ(own->getScale(), CMenuPlayer::kOwnScale);
    EXPECT_EQ(child(own, CMenuPlayer::kTagRole), nullptr);
}

TEST_F(SeatHead, SameAvatarBuildsOnce) {
    CMenuPlayer* left = head(CMenuPlayer::kKindLeft);
    left->SetPlayerAvatar(5);
    eng::Node* first = child(left, CMenuPlayer::kTagRole);
    ASSERT_NE(first, nullptr);
    left->SetPlayerAvatar(5);
    // The same node after the second call shows that an unchanged avatar is not rebuilt, and the
    // count below rules out a second picture beside it.
    EXPECT_EQ(child(left, CMenuPlayer::kTagRole), first);
    int roles = 0;
    for (eng::Node* n : left->getNormalImage()->getChildren()) roles += n->getTag() == CMenuPlayer::kTagRole;
    EXPECT_EQ(roles, 1);
}

TEST_F(SeatHead, RightSeatMirroredOnlyWithARealAvatar) {
    // Mirroring is a negative x scale with the y scale left positive. It needs both the right seat
    // and an avatar other than 0; either one alone keeps the picture as it is.
    struct Case {
        int kind, avatar;
        float scaleX;
        const char* frame;
    } cases[] = {
        {CMenuPlayer::kKindRight, 5, -CMenuPlayer::kHeadScale, "role_5_head.png"},
        {CMenuPlayer::kKindLeft, 5, CMenuPlayer::kHeadScale, "role_5_head.png"},
        {CMenuPlayer::kKindRight, 0, CMenuPlayer::kHeadScale, "role_0_head.png"},
        {CMenuPlayer::kKindLeft, 0, CMenuPlayer::kHeadScale, "role_0_head.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " avatar " << c.avatar);
        CMenuPlayer* h = head(c.kind);
        h->SetPlayerAvatar(c.avatar);
        auto* role = dynamic_cast<eng::Sprite*>(child(h, CMenuPlayer::kTagRole));
        ASSERT_NE(role, nullptr);
        EXPECT_TRUE(shows(role, c.frame));
        EXPECT_FLOAT_EQ(role->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(role->getScaleY(), CMenuPlayer::kHeadScale);
        // Only the upper part of the picture shows: as high as it is wide, plus 10.
        EXPECT_FLOAT_EQ(role->getTextureRect().size.height, role->getTextureRect().size.width + 10);
    }
}

TEST_F(SeatHead, ComputerMarkHidesTheRoleAndSurvivesANewAvatar) {
    CMenuPlayer* right = head(CMenuPlayer::kKindRight);
    // Set before any avatar is given: the head already has a role child, which the computer mark
    // hides. The offline mark hides nothing and shows beside it.
    right->SetComputer(true);
    right->SetOffline(true);
    ASSERT_NE(child(right, CMenuPlayer::kTagComputer), nullptr);
    EXPECT_FALSE(child(right, CMenuPlayer::kTagRole)->isVisible());
    EXPECT_TRUE(child(right, CMenuPlayer::kTagOffline)->isVisible());

    // A new avatar must not bring the role back into view while the computer mark is on.
    right->SetPlayerAvatar(7);
    EXPECT_FALSE(child(right, CMenuPlayer::kTagRole)->isVisible());
    EXPECT_TRUE(child(right, CMenuPlayer::kTagComputer)->isVisible());

    right->SetComputer(false);
    right->SetOffline(false);
    EXPECT_TRUE(child(right, CMenuPlayer::kTagRole)->isVisible());
    // Switching a mark off hides its node but keeps it as a child, unlike on the own seat, where
    // it isn't created at all.
    EXPECT_FALSE(child(right, CMenuPlayer::kTagComputer)->isVisible());
    EXPECT_FALSE(child(right, CMenuPlayer::kTagOffline)->isVisible());
}

class InfoTip : public dialogstest::DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        tip = CPlayerInfoTip::create();
        ASSERT_NE(tip, nullptr);
        // The tip is given to no parent, so the fixture holds a reference of its own until
        // TearDown releases it.
        tip->retain();
    }
    void TearDown() override {
        tip->release();
        DialogsFixture::TearDown();
    }
    std::string name() const {
        auto* l = dynamic_cast<eng::LabelTTF*>(tip->getChildByTag(CPlayerInfoTip::kTagName));
        return l ? l->getString() : "<none>";
    }
    CPlayerInfoTip* tip = nullptr;
};

TEST_F(InfoTip, WorthTitleOutsideThePicturesKeepsTheBadge) {
    eng::Node* worth = tip->getChildByTag(CPlayerInfoTip::kTagWorth);
    tip->UpdatePlayerInfo("a", 3, 0, 13);
    EXPECT_TRUE(shows(worth, "worthtitle_13.png"));
    // Title 13 has a picture, while 0, 14 and -1 have none. For those the badge keeps the last
    // valid title instead of going blank.
    for (int title : {0, 14, -1}) {
        tip->UpdatePlayerInfo("a", 3, 0, title);
        EXPECT_TRUE(shows(worth, "worthtitle_13.png")) << title;
    }
    auto* level = dynamic_cast<NumberLabel*>(tip->getChildByTag(CPlayerInfoTip::kTagLevel));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "3");
}

TEST_F(InfoTip, NameFieldWithoutTerminatorIsReadToItsEnd) {
    // A full 32-byte field followed by bytes that belong to something else.
    char record[48];
    std::memset(record, 'A', 32);
    std::memset(record + 32, 'Z', sizeof record - 32);
    tip->UpdatePlayerInfo(record, 1, 0, 0);
    // The name is cut to ten letters and three dots, and nothing of the Z bytes may show.
    EXPECT_EQ(name(), "AAAAAAAAAA...");

    const char gbk[] = "\xD5\xC5\xC8\xFD";  // 张三
    tip->UpdatePlayerInfo(gbk, 1, 0, 0);
    // The four GBK bytes are two characters, which the label returns as UTF-8; at that length
    // nothing is cut.
    EXPECT_EQ(name(), "张三");
    // A null name empties the label, so the name from the call before does not linger.
    tip->UpdatePlayerInfo(static_cast<const char*>(nullptr), 1, 0, 0);
    EXPECT_EQ(name(), "");
}

TEST_F(InfoTip, WealthAndCoachVariantsReplaceEachOther) {
    tagWEALTH wealth{};
    wealth.Diamond = 12;
    wealth.Gold = 3400;
    wealth.Medal = 5;
    tagCOACH_INFO c = coach({coachtest::kEveryMode});

    tip->UpdatePlayerInfo("a", 1, 0, 0, &c);
    ASSERT_NE(dynamic_cast<CSprCoachTip*>(tip->getChildByTag(CPlayerInfoTip::kTagCoachTip)), nullptr);
    EXPECT_EQ(tip->getChildByTag(CPlayerInfoTip::kTagWealthBack), nullptr);
    eng::Node* back = tip->getChildByTag(CPlayerInfoTip::kTagBack);
    // The background is stretched to fit, so its visible height is the scale times the content
    // height.
    EXPECT_FLOAT_EQ(back->getScaleY() * back->getContentSize().height, CPlayerInfoTip::kCoachHeight);

    tip->UpdatePlayerInfo("a", 1, 0, 0, &wealth);
    EXPECT_EQ(tip->getChildByTag(CPlayerInfoTip::kTagCoachTip), nullptr);
    // Relies on the tags from kTagWealthBack to kTagGold being consecutive, with a child for each
    // one.
    for (int tag = CPlayerInfoTip::kTagWealthBack; tag <= CPlayerInfoTip::kTagGold; ++tag)
        EXPECT_NE(tip->getChildByTag(tag), nullptr) << tag;
    EXPECT_FLOAT_EQ(back->getScaleY() * back->getContentSize().height, CPlayerInfoTip::kWealthHeight);

    // Back to the coach, because the change has to work both ways: no wealth node may remain.
    tip->UpdatePlayerInfo("a", 1, 0, 0, &c);
    for (int tag = CPlayerInfoTip::kTagWealthBack; tag <= CPlayerInfoTip::kTagGold; ++tag)
        EXPECT_EQ(tip->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(tip->getChildByTag(CPlayerInfoTip::kTagCoachTip), nullptr);
}

}  // namespace

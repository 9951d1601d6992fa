// The Challenge server's texts where the player sees them: every record that carries a name or a
// description, read from the server's own bodies (GBK on the wire), shows it as Chinese.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/core/TZReaders.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/table/CDlgUnlockSkill.h"
#include "game/modes/tz/table/CDlgUseSkill.h"
#include "game/modes/tz/table/CTabSkill.h"
#include "game/platform/Charset.h"
#include "game/session/Global.h"
#include "game/table/coach/CMenuCoachBoard.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "tests/modes_tz/ChallengeSeeds.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace {

using namespace GameTZ;

// Every text of a node and its children, in tree order.
std::vector<std::string> texts(eng::Node* node) {
    std::vector<std::string> out;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        if (auto* label = dynamic_cast<eng::LabelTTF*>(n)) out.push_back(label->getString());
        for (eng::Node* child : n->getChildren()) walk(child);
    };
    if (node) walk(node);
    return out;
}

bool shows(eng::Node* node, const std::string& text) {
    for (const std::string& t : texts(node))
        if (t == text) return true;
    return false;
}

// The ranking's opener; the tabs it is asked for do not matter here.
class RankHost : public uitest::Root {
public:
    static RankHost* create() { return eng::createAutoreleased<RankHost>(); }
    void Asked(float) {}
};

class ServerTexts : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* sheet : {"g_common.plist", "g_game.plist", "g_tz_game.plist", "g_tz_room.plist",
                                  "g_tz_skill.plist", "frame.plist", "top.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        root = runRoot(uitest::Root::create());
    }
    static LoginReply login(const char* seed) {
        const tztest::Bytes body = tztest::Body(seed);
        LoginReply reply;
        EXPECT_TRUE(ReadLogin(body.data(), static_cast<int>(body.size()), reply)) << seed;
        return reply;
    }
    // The skills of the Challenge server's skill list, in the room's upgrade dialog on the root.
    CDlgUnlockSkill* upgradeDialog(std::vector<tagSKILL_INFO>& skills) {
        const tztest::Bytes body = tztest::Body("reply_3002_10_skills");
        EXPECT_TRUE(ReadSkillList(body.data(), static_cast<int>(body.size()), skills));
        EXPECT_EQ(skills.size(), 5u);
        CDlgUnlockSkill* dlg = CDlgUnlockSkill::create();
        if (!dlg || skills.size() != 5u) return nullptr;
        dlg->SetRoom(&room, nullptr);
        root->addChild(dlg);
        dlg->SetSkillInfo(skills.data(), static_cast<int>(skills.size()));
        return dlg;
    }
    uitest::Root* root = nullptr;
    CRoomDataEx room;
};

// The player record of the login: the own name in the player tip of the table.
TEST_F(ServerTexts, ThePlayersNameShowsInThePlayerTip) {
    const LoginReply reply = login("reply_2000_10_login");
    CPlayerInfoTip* tip = CPlayerInfoTip::create();
    ASSERT_NE(tip, nullptr);
    root->addChild(tip);
    tip->UpdatePlayerInfo(reply.player.NickName, 3, 0, 1);
    auto* name = dynamic_cast<eng::LabelTTF*>(tip->getChildByTag(CPlayerInfoTip::kTagName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "挑战者");
}

// The skill bases of the login: the chosen skill's description is the skill choice's hint.
TEST_F(ServerTexts, TheSkillBasesDescriptionIsTheHintOfTheSkillChoice) {
    CRoomDataEx room;
    room.m_SkillBases = login("reply_2000_10_login").skills;
    ASSERT_EQ(room.m_SkillBases.size(), 5u);
    CDlgUseSkill* dlg = CDlgUseSkill::create(&room, nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    root->addChild(dlg);
    tagPLAYER_INFO player{};
    for (int& uses : player.SkillCount) uses = 1;
    dlg->SetSkillIDs(&player);
    const char* const descriptions[] = {"从手牌中去掉一张牌", "认输扣除的体力翻倍", "认输不扣体力",
                                        "亮出底牌并换一手新牌", "用一张手牌换一张新牌"};
    for (int id = 1; id <= 5; ++id) {
        dlg->OnTabSelect(dlg->GetTab(id));
        EXPECT_EQ(dlg->GetHint(), descriptions[id - 1]) << "skill " << id;
    }
}

// The skill list of the room: a pressed tab's tip shows the skill's name and description.
TEST_F(ServerTexts, TheSkillsNameAndDescriptionShowInItsTip) {
    std::vector<tagSKILL_INFO> skills;
    CDlgUnlockSkill* dlg = upgradeDialog(skills);
    ASSERT_NE(dlg, nullptr);
    const char* const names[] = {"弃牌", "加倍", "免输", "换牌", "换一张"};
    for (int i = 0; i < 5; ++i) {
        dlg->OnBtnSkillDown(dlg->GetTab(i));
        eng::Node* tip = dlg->getChildByTag(CDlgUnlockSkill::kTagTip);
        ASSERT_NE(tip, nullptr) << "skill " << i + 1;
        EXPECT_TRUE(shows(tip, names[i])) << "skill " << i + 1;
        EXPECT_TRUE(shows(tip, Charset::convertText(1, skills[i].Description, sizeof skills[i].Description)));
        dlg->OnBtnSkillUp(dlg->GetTab(i));
    }
    dlg->OnBtnSkillDown(dlg->GetTab(0));
    EXPECT_TRUE(shows(dlg->getChildByTag(CDlgUnlockSkill::kTagTip), "从手牌中去掉一张牌"));
}

// The server's skills in the upgrade dialog as the player sees them while holding the first skill's card:
// its tip with the name and the description; letting go takes the tip away.
TEST_F(ServerTexts, GoldenSkillTipWhileACardIsHeld) {
    Global::instance()->UserInfo->LevelID = 2;
    Global::instance()->UserInfo->Gold = 20000;
    std::vector<tagSKILL_INFO> skills;
    CDlgUnlockSkill* dlg = upgradeDialog(skills);
    ASSERT_NE(dlg, nullptr);
    director->step(0);
    CTabSkill* tab = dlg->GetTab(0);
    const eng::Point at = tab->convertToWorldSpace(
        eng::Point(tab->getContentSize().width / 2, tab->getContentSize().height / 2));
    director->injectTouchBegan(0, at);
    director->step(0);
    ASSERT_NE(dlg->getChildByTag(CDlgUnlockSkill::kTagTip), nullptr) << "a held card shows its tip";
    ddztest::expectGoldenFrame("modes_tz", "skill_tip");
    director->injectTouchEnded(0, at);
    director->step(0);
    EXPECT_EQ(dlg->getChildByTag(CDlgUnlockSkill::kTagTip), nullptr);
}

// The ranking rows: each row's nickname.
TEST_F(ServerTexts, TheRankRowsNicknameShowsInItsRow) {
    const tztest::Bytes body = tztest::Body("reply_2002_10_rank_rows");
    RankRowsReply reply;
    ASSERT_TRUE(ReadRankRows(body.data(), static_cast<int>(body.size()), true, reply));
    ASSERT_FALSE(reply.rows.empty());
    RankHost* host = RankHost::create();
    root->addChild(host);
    CDlgGameRank* dialog =
        CDlgGameRank::create(host, schedule_selector(RankHost::Asked), schedule_selector(RankHost::Asked));
    ASSERT_NE(dialog, nullptr);
    host->AddTopLayer(dialog, 0, nullptr, true);
    director->step(0);
    dialog->SetGameRank(0, reply.rows.data(), static_cast<int>(reply.rows.size()));
    std::vector<std::string> shown;
    for (unsigned i = 0; i < reply.rows.size(); ++i) {
        MyTableViewCell* cell =
            static_cast<CDlgBaseRank*>(dialog)->tableCellAtIndex(dialog->GetTableView(), i);
        for (const std::string& t : texts(cell)) shown.push_back(t);
    }
    for (const char* name : {"雀神", "牌王", "新手", "挑战者"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name;
}

// The coach records: the login's coach and the coach list's coach on the coach board.
TEST_F(ServerTexts, TheCoachsNameShowsOnTheCoachBoard) {
    const LoginReply reply = login("reply_2000_10_login_coach");
    ASSERT_TRUE(reply.hasCoach);
    const tztest::Bytes body = tztest::Body("reply_2001_10_coaches");
    CoachListReply list;
    ASSERT_TRUE(ReadCoachList(body.data(), static_cast<int>(body.size()), list));
    ASSERT_FALSE(list.coaches.empty());
    const tagCOACH_INFO* const coaches[] = {&reply.coach, &list.coaches[0]};
    for (const tagCOACH_INFO* coach : coaches) {
        CMenuCoachBoard* board = CMenuCoachBoard::create(nullptr, nullptr);
        ASSERT_NE(board, nullptr);
        root->addChild(board);
        board->SetCoachInfo(coach);
        EXPECT_TRUE(shows(board, "新手教练"));
    }
}

}  // namespace

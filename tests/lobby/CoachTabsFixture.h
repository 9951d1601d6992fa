// Fixture of the coach screen's merge, strengthen and draw tab tests: the hall of a logged-in user with
// the screen stacked over it, the coach service's answers queued on the fake transport (or posted as the
// service posts them), and helpers to reach the tabs, the list items, the slots and the dialogs.
#pragma once

#include <json/value.h>
#include <json/writer.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/coach/CaochMoveInfo.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/coach/CoachWidgets.h"
#include "game/session/Coach.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/Shop.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {

// A coach object as the web service sends it.
struct CoachRow {
    int id;
    int quality = 2;
    int rare = 1;
    int flag = 0;
    int stars = 2;
    int joinMedal = 40;
    int powerCount = 1;
    int powerMedal = 40;
    int avatar = 0;  // 0: avatar 100 + id
};

inline Json::Value coachObject(const CoachRow& row) {
    Json::Value c(Json::objectValue);
    c["CoachID"] = row.id;
    c["GameFlag"] = row.flag;
    c["AvatarID"] = row.avatar ? row.avatar : 100 + row.id;
    c["Quality"] = row.quality;
    c["Rare"] = row.rare;
    c["RpRecover"] = 10;
    c["RpDouble"] = 20;
    c["SellMedal"] = 30;
    c["TotalLearnStar"] = row.stars;
    c["BaseRpRecover"] = 20;
    c["PowerRpRecover"] = 2;
    c["QualityRpRecover"] = 4;
    c["BaseRpDouble"] = 10;
    c["PowerRpDouble"] = 3;
    c["QualityRpDouble"] = 5;
    c["PowerCount"] = row.powerCount;
    c["PowerMedal"] = row.powerMedal;
    c["JoinMedal"] = row.joinMedal;
    c["CoachName"] = "教练" + std::to_string(row.id);
    c["CreateTime"] = "2015-03-01 10:00:00";
    c["TalentList"] = Json::Value(Json::arrayValue);
    return c;
}

inline std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

class CoachTabsTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        prepareModeEntry();
        Json::Value user(Json::objectValue);
        user["Sign"] = "ticket-abc+/=";
        user["UserID"] = 1001;
        user["NickName"] = "玩家一";
        user["LevelID"] = 3;
        user["Gold"] = 2000;
        user["Medal"] = 300;
        user["ClubID"] = 3;
        user["IfSigninToday"] = 1;
        // Both guides of the screen behind: the tests reach each tab by its own button.
        user["TriggerStatus"] = 2 | 4 | 8;
        ASSERT_TRUE(Global::instance()->LogIn(user));
        Global::instance()->FirstEntry = false;
        Coach::instance()->PowerMaxCount = 5;
        Shop::instance()->CoachDrawID = 2;
        Shop::instance()->CoachDrawPrice = 40;
        hall = runHall();
        ASSERT_NE(hall, nullptr);
        advance(0.6f);
    }
    void TearDown() override {
        Shop::instance()->CoachDrawID = 0;
        Shop::instance()->CoachDrawPrice = 0;
        HallTest::TearDown();
    }

    // The envelope of a successful answer on that path, or a refusal.
    void answer(const std::string& path, const Json::Value& data) {
        http->queueAnswer(
            200,
            "{\"Success\":1,\"MsgNo\":0,\"Message\":\"\",\"Compress\":0,\"Data\":" + jsonText(data) + "}",
            path);
    }
    void refuse(const std::string& path, const std::string& message) {
        http->queueAnswer(200, "{\"Success\":-1,\"MsgNo\":7,\"Message\":\"" + message + "\"}", path);
    }
    int requests(const std::string& path) const {
        int n = 0;
        for (const auto& request : http->requests()) n += request.url.find(path) != std::string::npos;
        return n;
    }
    std::string lastRequest(const std::string& path) const {
        std::string found;
        for (const auto& request : http->requests())
            if (request.url.find(path) != std::string::npos) found = request.url;
        return found;
    }

    // The screen stacked over the hall as its coach button stacks it, loaded with these coaches.
    CoachLayer* open(const std::vector<CoachRow>& coaches, int capacity = 10, int maxCapacity = 30) {
        Json::Value room(Json::objectValue);
        room["IncreasePrice"] = 50;
        room["Capacity"] = capacity;
        room["MaxCapacity"] = maxCapacity;
        answer("/Coach/GetCapacityInfo", room);
        Json::Value list(Json::arrayValue);
        for (const CoachRow& row : coaches) list.append(coachObject(row));
        answer("/Coach/GetCoachList", list);
        CoachLayer* layer = CoachLayer::create();
        if (!layer) return nullptr;
        hall->AddTopLayer(layer, CTopLayer::kEntranceSlide,
                          callfunc_selector(MainScene::closeCallbackNextAction), true);
        advance(1);
        screen = layer;
        return layer;
    }
    // Presses a tab's button.
    void tab(int tag) {
        tap(centreOf(screen->getTabItem(tag)));
        advance(0.1f);
    }
    MenuCoach* item(int coachId) const {
        for (eng::Node* child : screen->getListMenu()->getChildren()) {
            auto* coach = dynamic_cast<MenuCoach*>(child);
            if (coach && coach->getCoachInfo() && coach->getCoachInfo()->CoachID == coachId) return coach;
        }
        return nullptr;
    }
    // Presses the coach's list item.
    void choose(int coachId) {
        MenuCoach* target = item(coachId);
        ASSERT_NE(target, nullptr) << "coach " << coachId;
        tap(centreOf(target));
        advance(0.1f);
    }
    // The coach in a slot of the tab's page, 0 for an empty slot.
    int inSlot(int tab, int slot) const {
        CaochMoveInfo* move = tab == CoachLayer::kTabMerge ? screen->getJoinCaochMoveInfo(slot)
                                                           : screen->getStrengCaochMoveInfo(slot);
        CoachItem* card = move ? move->getSlotItem() : nullptr;
        return card && card->getCoachInfo() ? card->getCoachInfo()->CoachID : 0;
    }
    CoachItem* card(int tab, int slot) const {
        CaochMoveInfo* move = tab == CoachLayer::kTabMerge ? screen->getJoinCaochMoveInfo(slot)
                                                           : screen->getStrengCaochMoveInfo(slot);
        return move ? move->getSlotItem() : nullptr;
    }
    std::vector<int> listIds() const {
        std::vector<int> ids;
        for (CCoachInfo* coach : screen->getCoachList()) ids.push_back(coach->CoachID);
        return ids;
    }
    // The screen's dialog text, "<none>" without one.
    std::string dialog() const { return dialogText(screen); }
    void closeDialog() {
        if (auto* open = dynamic_cast<CTopLayer*>(screen->getChildByTag(ui::kTagMustDialog)))
            open->CloseLayer();
        advance(0.3f);
    }
    // Presses the OK of the screen's dialog.
    void confirm() {
        auto* open = dynamic_cast<InfoDialog*>(screen->getChildByTag(ui::kTagMustDialog));
        ASSERT_NE(open, nullptr);
        open->onPositiveClick(nullptr);
        advance(0.3f);
    }
    GuideLayer* guide() const {
        return screen->getStack().empty() ? nullptr : dynamic_cast<GuideLayer*>(screen->getStack().back());
    }
    // Posts a purchase answer as the shop service posts it to the screen.
    static void postBought(const CoachRow* row, const char* failure = nullptr) {
        CCoachInfo* coach = row ? ReadCoachInfo(coachObject(*row)) : nullptr;
        HttpCallBackInfo* info = HttpCallBackInfo::create(failure == nullptr, failure ? failure : "", coach);
        eng::NotificationCenter::getInstance().postNotification("CoachLayer::buyCoachSuccessCallback", info);
    }

    MainScene* hall = nullptr;
    CoachLayer* screen = nullptr;
};

}  // namespace halltest

// Global's traffic with the web service: version check, global parameters, heartbeat, login state.
#include <cstring>

#include "engine/services/HttpResponse.h"
#include "engine/services/UserDefault.h"
#include "game/session/AccountService.h"
#include "game/session/Club.h"
#include "game/session/Coach.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/Shop.h"
#include "game/session/UserManage.h"
#include "game/session/WebService.h"

// Builds the session's request addresses and turns the replies into stored state. Global
// parameters and the all-info request go through HTTP_Request with a type tag, which comes back to
// HTTP_DataReceived and selects the branch there. The version check has its own completion method,
// and the heartbeat expects no answer. Logging in checks the record before anything is written;
// logging out replaces the user record and empties the user's queues. UserInfo, Ticket and Logined
// are the state shared by these steps, and the all-info request depends on a login having filled
// them.
void Global::getVersion(int channelID, int versionID) {
    web::get(web::format("%s/Other/CheckChannelVersion?channelID=%d&versionID=%d", web::address().c_str(),
                         channelID, versionID),
             this, &Global::getVersionCompleted);
}

void Global::getVersionCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    // Reported in addition to the answer below, so the start scene still gets its callback.
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    // The start scene only asks whether there is a version to offer: a failure carries no text.
    web::answer(
        {"StartScene::getVersionCallback"}, result, message, nullptr,
        [&] {
            // The payload retains info through setData, so it lives as long as the
            // HttpCallBackInfo that carries it.
            VersionInfo* info = VersionInfo::create();
            info->UpdateStatus = jsr::getInt(data, "UpdateStatus", 1);
            // Without this section the channel fields keep the values VersionInfo was created
            // with.
            if (jsr::present(data, "ChannelInfo")) {
                const Json::Value& channel = jsr::member(data, "ChannelInfo");
                info->IfCanSelfUpdate = jsr::getBool(channel, "IfCanSelfUpdate");
                info->SelfUpdateUrl = jsr::getText(channel, "SelfUpdateUrl");
                info->IfCanAlert = jsr::getInt(channel, "IfCanAlert");
                info->IfCanOpenApp = jsr::getInt(channel, "IfCanOpenApp");
                info->IfCanOpenPage = jsr::getInt(channel, "IfCanOpenPage");
                info->ChannelMainPage = jsr::getText(channel, "ChannelMainPage");
                info->IfCanDiffUpdate = jsr::getInt(channel, "IfCanDiffUpdate");
                info->IfAuditing = jsr::getInt(channel, "IfAuditing");
                info->DiffUpdateUrl = jsr::getText(channel, "DiffUpdateUrl");
                info->UpdateLog = jsr::getText(channel, "UpdateLog");
                info->ApkMd5 = jsr::getText(channel, "ApkMd5");
            }
            return HttpCallBackInfo::create(true, "", info);
        },
        web::Refusal::kKey);
}

// The formatted address is a temporary that lasts until the end of the whole call statement, so
// its c_str() may be used only during HTTP_Request.
void Global::HTTP_GetGlobalParam() {
    HTTP_Request(tagHTTP_REQUEST{kRequestGlobalParam, 0},
                 web::format("%s/Other/GetGlobalParam", web::address().c_str()).c_str());
}

void Global::HTTP_GetUserAllInfo() {
    // A negative FirstRechargeStatus marks it as not yet known. Once a reply has stored 0 or more,
    // further calls send nothing for this user record.
    if (!Logined || UserInfo->UserID == 0 || UserInfo->FirstRechargeStatus >= 0) return;
    HTTP_Request(
        tagHTTP_REQUEST{kRequestUserAllInfo, 0},
        web::format("%s/User/GetUserAllInfo?sign=%s", web::address().c_str(), web::sign().c_str()).c_str());
}

// There is no login check: the id sent is whatever UserInfo holds at that moment.
void Global::sendHeartBeat(int gameStatus) {
    web::getAndForget(web::format("%s/Other/HeartBeatNew?userID=%d&loginFrom=2&gameStatus=%d",
                                  web::address().c_str(), UserInfo->UserID, gameStatus));
}

// Receives the payload after HTTP_Received has unpacked it; a type that matches neither request is
// ignored.
void Global::HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* value) {
    if (!tag || !value) return;
    const Json::Value& data = *value;
    if (tag->type == kRequestGlobalParam) {
        // Each section is optional and handed to its owner only when present, so a partial reply
        // leaves the other tables as they were.
        if (jsr::present(data, "CoachConfig"))
            Coach::instance()->setGlobalParam(jsr::member(data, "CoachConfig"));
        if (jsr::present(data, "TalentList"))
            Coach::instance()->setAllTalentList(jsr::member(data, "TalentList"));
        if (jsr::present(data, "PriceConfig"))
            UserManage::instance()->setPriceConfig(jsr::member(data, "PriceConfig"));
        if (jsr::present(data, "LevelList"))
            UserManage::instance()->setLevelList(jsr::member(data, "LevelList"));
        if (jsr::present(data, "SkillLevelList"))
            UserManage::instance()->setSkillLevelList(jsr::member(data, "SkillLevelList"));
        if (jsr::present(data, "ClubList")) Club::instance()->setClubNameList(jsr::member(data, "ClubList"));
        if (jsr::present(data, "ActList")) SetActList(jsr::member(data, "ActList"));
        if (jsr::present(data, "NoShowPropList"))
            Shop::instance()->SetUnsellGoodsList(jsr::member(data, "NoShowPropList"));
        // Records that a reply was processed, not that every section was in it.
        ParamLoaded = true;
    } else if (tag->type == kRequestUserAllInfo) {
        int status = jsr::getInt(data, "FirstRechargeStatus");
        // Compared with the stored value first, so listeners hear only of a change and not of each
        // repeated reply.
        if (status != UserInfo->FirstRechargeStatus) {
            UserInfo->FirstRechargeStatus = status;
            web::post("GLOBAL_OB_FirstPay");
        }
    }
}

// Replaces the whole list instead of merging, so activities absent from the new reply disappear.
void Global::SetActList(const Json::Value& list) {
    // The array gives up its references here. A CActInfo obtained earlier from GetActInfo survives
    // the reload only if the holder retained it.
    ActList->removeAllObjects();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i) {
        const Json::Value& item = list[i];
        CActInfo* act = CActInfo::create();
        act->ActTypeID = jsr::getInt(item, "ActTypeID");
        act->Title = jsr::getText(item, "Title");
        act->Content = jsr::getText(item, "Content");
        act->BeginTime = jsr::getText(item, "BeginTime");
        act->EndTime = jsr::getText(item, "EndTime");
        // Any positive number counts as started.
        act->IsStart = jsr::getInt(item, "IsStart") > 0;
        // Awards are optional; an activity without them keeps the amounts CActInfo was created
        // with.
        if (jsr::present(item, "AwardInfo")) {
            const Json::Value& award = jsr::member(item, "AwardInfo");
            act->Award[REWARD_DIAMOND] = jsr::getInt(award, "Diamond");
            act->Award[REWARD_MEDAL] = jsr::getInt(award, "Medal");
            act->Award[REWARD_GOLD] = jsr::getInt(award, "Gold");
            act->Award[REWARD_EXP] = jsr::getInt(award, "Exp");
            act->Award[REWARD_PRICE] = jsr::getInt(award, "Price");
            act->Award[REWARD_TELEFEE] = jsr::getInt(award, "TeleFee");
            if (jsr::present(award, "CoachInfo")) {
                const Json::Value& coach = jsr::member(award, "CoachInfo");
                // Unlike the other award slots, this one holds the coach's id and not an amount.
                // The same id goes into Coach, which adds the rarity, quality and avatar.
                act->Award[REWARD_COACH] = jsr::getInt(coach, "CoachID");
                act->Coach.CoachID = act->Award[REWARD_COACH];
                act->Coach.Rare = jsr::getInt(coach, "CoachRare");
                act->Coach.Quality = jsr::getInt(coach, "CoachQuarlity");
                act->Coach.AvatarID = jsr::getInt(coach, "CoachAvatarID");
            }
        }
        ActList->addObject(act);
    }
}

bool Global::LogIn(const Json::Value& user) {
    // A record without the ticket or the user would log in nobody: the session stays as it is.
    account::UserRecord checked;
    // All checks happen before the first write, so a refused record cannot leave the session half
    // changed.
    if (!account::readUserRecord(user, checked)) return false;
    LogIn(checked, user);
    return true;
}

// Only the ticket and user id come from the checked record; the other fields are read from the
// JSON. They are assigned directly, with no broadcasts, so even a higher level posts no level-up
// notice. Screens that are already showing must be refreshed by other means.
void Global::LogIn(const account::UserRecord& checked, const Json::Value& user) {
    Ticket = checked.Sign;
    eng::UserDefault::getInstance().setStringForKey("Ticket", Ticket);
    Logined = true;
    UserInfo->UserID = checked.UserID;
    UserInfo->NickName = jsr::getText(user, "NickName");
    UserInfo->AvatarID = jsr::getInt(user, "AvatarID");
    UserInfo->GameStatus = jsr::getInt(user, "GameStatus");
    UserInfo->TriggerStatus = jsr::getInt(user, "TriggerStatus");
    UserInfo->LevelID = jsr::getInt(user, "LevelID");
    UserInfo->LevelName = jsr::getText(user, "LevelName");
    UserInfo->Diamond = jsr::getInt(user, "Diamond");
    UserInfo->Gold = jsr::getInt(user, "Gold");
    UserInfo->Medal = jsr::getInt(user, "Medal");
    UserInfo->Exp = jsr::getInt(user, "Exp");
    UserInfo->ClubID = jsr::getInt(user, "ClubID");
    UserInfo->Price = jsr::getInt(user, "Price");
    UserInfo->PriceID = jsr::getInt(user, "PriceID");
    UserInfo->IfSigninToday = jsr::getInt(user, "IfSigninToday");
    // Turns "signed in today" into "still to do": 0 gives 1, any other number gives 0.
    SigninPending = UserInfo->IfSigninToday == 0 ? 1 : 0;
    // Kept when the reply omits it, because a name already stored in AccountInfo would otherwise
    // be blanked.
    if (jsr::present(user, "AccountName")) AccountInfo->AccountName = jsr::getText(user, "AccountName");
}

// Ends the user's session in memory only: the tables, ActList and AccountInfo are left alone, so
// the account name is still there for the next login.
void Global::LogOut() {
    CupList->removeAllObjects();
    ChatList->removeAllObjects();
    Ticket.clear();
    Logined = false;
    // A fresh record replaces the old one, so UserInfo is never left null for the session getters.
    // Raw pointers taken from the old record are invalid from here on.
    UserInfo.reset(new ::UserInfo());
    std::memset(&TaskInfo, 0, sizeof TaskInfo);
    TaskGoPending = false;
}

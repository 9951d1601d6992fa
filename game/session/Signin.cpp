// The daily sign-in service.
#include "game/session/Signin.h"

#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

// Sends the sign-in and the panel request and turns their replies into answers for the sign-in
// screen. A successful sign-in also changes the shared state in Global and has the main scene told
// of it, while the panel's reply becomes a SigninInfo with its list of awards.
void Signin::signin() {
    web::get(web::format("%s/Other/Signin?sign=%s", web::address().c_str(), web::sign().c_str()), this,
             &Signin::signinCompleted);
}

void Signin::getSigninPanel(int noAnswer) {
    std::string url =
        web::format("%s/Other/GetSigninPanel?sign=%s", web::address().c_str(), web::sign().c_str());
    // With any other value the request is sent without a completion, so no SigninInfo is built and
    // no callback follows.
    if (noAnswer == 0) {
        web::get(url, this, &Signin::getSigninPanelCompleted);
    } else {
        web::getAndForget(url);
    }
}

void Signin::signinCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    web::answer({"SigninLayer::signinCallback"}, result, message, "Signin_Failure", [&] {
        // Cleared before the post below, so that a listener which counts its tips anew no longer
        // finds the sign-in pending.
        Global::instance()->SigninPending = 0;
        web::post("MainScene::getTipCountCallback");
        Global::instance()->UpdateWealthLevel(data);
        return HttpCallBackInfo::create(true, web::text("Signin_Success"));
    });
}

void Signin::getSigninPanelCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    web::answer({"SigninLayer::getSigninPanelCallback"}, result, message, "Signin_GetPlane_Failure", [&] {
        Global::instance()->UserInfo->IfSigninToday = 1;
        SigninInfo* info = SigninInfo::create();
        info->LevelID = jsr::getInt(data, "LevelID");
        info->ContinueDay = jsr::getInt(data, "ContinueDay");
        info->IfSignToday = jsr::getInt(data, "IfSignToday");
        info->Salary = jsr::getInt(data, "Salary");
        const Json::Value& awards = jsr::member(data, "ContinueAwardList");
        // A reply without awards runs this loop zero times; the screen then gets an empty list,
        // not a null one.
        for (Json::ArrayIndex i = 0; i < jsr::arraySize(awards); ++i) {
            SigninAwardInfo* award = SigninAwardInfo::create();
            award->AddDiamond = jsr::getInt(awards[i], "AddDiamond");
            award->AddPrice = jsr::getInt(awards[i], "AddPrice");
            award->AddMedal = jsr::getInt(awards[i], "AddMedal");
            // The list's reference keeps the autoreleased award alive together with info.
            info->ContinueAwardList->addObject(award);
        }
        return HttpCallBackInfo::create(true, "", info);
    });
}

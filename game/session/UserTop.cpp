// The worth ranking service.
#include "game/session/UserTop.h"

#include "engine/base/Array.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

void UserTop::getPriceTopList(int type) {
    web::get(web::format("%s/Other/GetPriceRank?sign=%s&top=%d&type=%d", web::address().c_str(),
                         web::sign().c_str(), 100, type),
             this, &UserTop::getPriceTopListCompleted, type);
}

void UserTop::getPriceTopListCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    if (result == web::kNoResponse) return;
    if (result == 1) web::postTicketFailure();
    if (result != 100) {
        web::post("TopLayer::getUserTopCallback", HttpCallBackInfo::create(false, ""));
        return;
    }
    eng::Array* rows = eng::Array::create();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(data); ++i) {
        const Json::Value& e = data[i];
        UserTopInfo* row = UserTopInfo::create();
        row->Rank = jsr::getInt(e, "Rank");
        row->UserID = jsr::getInt(e, "UserID");
        row->UserName = jsr::getText(e, "UserName");
        row->ClubID = jsr::getInt(e, "ClubID");
        row->Price = jsr::getInt(e, "Price");
        row->PriceID = jsr::getInt(e, "PriceID");
        rows->addObject(row);
    }
    web::post("TopLayer::getUserTopCallback",
              HttpCallBackInfo::create(true, "", rows, static_cast<int>(web::userDataOf(response))));
}

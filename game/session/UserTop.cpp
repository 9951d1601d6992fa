// The worth ranking service.
#include "game/session/UserTop.h"

#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

// Asks the ranking service for its top 100 rows and posts the answer as a list. The type goes into
// the query and also rides as the request's user data, from which postList takes the number of the
// posted record, so nothing is remembered here between the two calls.
void UserTop::getPriceTopList(int type) {
    web::get(web::format("%s/Other/GetPriceRank?sign=%s&top=%d&type=%d", web::address().c_str(),
                         web::sign().c_str(), 100, type),
             this, &UserTop::getPriceTopListCompleted, type);
}

void UserTop::getPriceTopListCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    web::postList(response, "TopLayer::getUserTopCallback", [](const Json::Value& e) -> eng::Ref* {
        UserTopInfo* row = UserTopInfo::create();
        row->Rank = jsr::getInt(e, "Rank");
        row->UserID = jsr::getInt(e, "UserID");
        row->UserName = jsr::getText(e, "UserName");
        row->ClubID = jsr::getInt(e, "ClubID");
        row->Price = jsr::getInt(e, "Price");
        row->PriceID = jsr::getInt(e, "PriceID");
        return row;
    });
}

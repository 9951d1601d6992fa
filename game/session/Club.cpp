// The club data service.
#include "game/session/Club.h"

#include "game/platform/Charset.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

// Keeps a cache of club names and runs the club requests to the web service. setClubNameList fills
// the cache, and getClubName answers from it without a request. Each request method builds an
// address with the session sign and gives web::get a completion method to receive the reply. The
// list and detail replies become ClubInfo or ClubMemberInfo objects, which are posted under the
// callback names of the screens. Joining a club also updates the user held by Global.
Club::Club() : names_(eng::Array::create()) {
    // The cache must outlive this constructor, so the array is retained here and released in the
    // destructor.
    names_->retain();
}

Club::~Club() {
    names_->release();
}

void Club::setClubNameList(const Json::Value& list) {
    // A null list keeps the old names. An empty array is not null, so it clears the cache.
    if (list.isNull()) return;
    names_->removeAllObjects();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i) {
        ClubInfo* club = ClubInfo::create();
        club->ClubID = jsr::getInt(list[i], "ClubID");
        club->Name = jsr::getText(list[i], "Name");
        names_->addObject(club);
    }
}

std::string Club::getClubName(int clubId) const {
    for (eng::Ref* ref : *names_) {
        auto* club = dynamic_cast<ClubInfo*>(ref);
        if (!club || club->ClubID != clubId) continue;
        return withoutClubWord(club->Name);
    }
    return "--";
}

std::string Club::withoutClubWord(const std::string& text) {
    const std::string word = Charset::convertText(1, "\xBE\xE3\xC0\xD6\xB2\xBF", 16);
    std::string name = text;
    // An empty word would be found at once and erasing it would remove nothing, so the loop below
    // would never end.
    if (word.empty()) return name;
    // The search goes on from the cut, not from the start. With XY as the word, aXYXYb becomes ab,
    // but XXYY becomes XY, because the newly joined match begins before the cut.
    for (std::size_t at = name.find(word); at != std::string::npos; at = name.find(word, at))
        name.erase(at, word.size());
    return name;
}

void Club::getClubList() {
    web::get(web::format("%s/Club/GetClubList?pageIndex=1&pageSize=100&sign=%s", web::address().c_str(),
                         web::sign().c_str()),
             this, &Club::getClubListCompleted);
}

void Club::getClubInfo(int clubId) {
    web::get(web::format("%s/Club/GetClubInfo?sign=%s&clubID=%d", web::address().c_str(), web::sign().c_str(),
                         clubId),
             this, &Club::getClubInfoCompleted);
}

// The tag is not part of the address. It travels with the request, in the place where addClub puts
// its club id.
void Club::getClubMemberList(int tag, int clubId, int sortType) {
    web::get(web::format("%s/Club/GetClubMemberList?sign=%s&clubID=%d&sortType=%d&pageIndex=1&pageSize=100",
                         web::address().c_str(), web::sign().c_str(), clubId, sortType),
             this, &Club::getClubMemberListCompleted, tag);
}

void Club::addClub(int clubId) {
    web::get(
        web::format("%s/Club/AddClub?sign=%s&clubID=%d", web::address().c_str(), web::sign().c_str(), clubId),
        this, &Club::addClubCompleted, clubId);
}

// Reads the fields that the list and the detail reply share. The callers fill in Logo or the
// league and detail fields themselves; what they leave out keeps its default.
static ClubInfo* readClub(const Json::Value& e) {
    ClubInfo* club = ClubInfo::create();
    club->ClubID = jsr::getInt(e, "ClubID");
    club->Name = jsr::getText(e, "Name");
    club->ProvinceID = jsr::getText(e, "ProvinceID");
    club->MemberCount = jsr::getInt(e, "MemberCount");
    club->IfAdd = jsr::getInt(e, "IfAdd");
    club->Sort = jsr::getInt(e, "Sort");
    return club;
}

void Club::getClubListCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    // The builder captures data by reference, and data lives in this call, so the builder must run
    // before web::answer returns.
    web::answer({"ClubSelectLayer::getClubListCallback", "ClubGuideScene::getClubListCallback"}, result,
                message, "Club_GetList_Failure", [&] {
                    eng::Array* clubs = eng::Array::create();
                    for (Json::ArrayIndex i = 0; i < jsr::arraySize(data); ++i) {
                        ClubInfo* club = readClub(data[i]);
                        club->Logo = jsr::getText(data[i], "Logo");
                        clubs->addObject(club);
                    }
                    return HttpCallBackInfo::create(true, "", clubs);
                });
}

void Club::getClubInfoCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    // Without a response nothing is posted, so the club screen gets no callback.
    if (result == web::kNoResponse) return;
    if (result == web::kResultSuccess) {
        ClubInfo* club = readClub(data);
        club->LeaguePoint = jsr::getInt(data, "LeaguePoint");
        club->LeagueRank = jsr::getInt(data, "LeagueRank");
        club->ClubLevel = jsr::getInt(data, "ClubLevel");
        club->Detail = jsr::getText(data, "Detail");
        club->QQ = jsr::getText(data, "QQ");
        web::post("ClubLayer::getClubInfoCallback", HttpCallBackInfo::create(true, "", club));
    } else if (result == web::kResultFailure) {
        web::post("ClubLayer::getClubInfoCallback", HttpCallBackInfo::create(false, ""));
    } else if (result == web::kResultInvalidTicket) {
        web::postTicketFailure();
    }
}

void Club::getClubMemberListCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    web::postList(response, "ClubLayer::getClubMemberListCallback", [](const Json::Value& e) -> eng::Ref* {
        ClubMemberInfo* member = ClubMemberInfo::create();
        member->Index = jsr::getInt(e, "Index");
        member->UserID = jsr::getInt(e, "UserID");
        member->NickName = jsr::getText(e, "NickName");
        member->LevelID = jsr::getInt(e, "LevelID");
        member->LeaguePoint = jsr::getInt(e, "LeaguePoint");
        member->Price = jsr::getInt(e, "Price");
        member->IsOnline = jsr::getInt(e, "IsOnline");
        member->SelfSort = jsr::getInt(e, "SelfSort");
        return member;
    });
}

void Club::addClubCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = web::readReply(response, data, message);
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    web::answer(
        {"ClubSelectLayer::addClubCallback", "MainScene::addClubCallback", "ClubGuideScene::addClubCallback",
         "ClubLayer::addClubCallback"},
        result, message, "Club_Add_Failure",
        [&] {
            Global::instance()->UpdateWealthLevel(data);
            // The club id is the one addClub sent along with the request; it is not read from the
            // reply.
            int clubId = static_cast<int>(web::userDataOf(response));
            Global::instance()->UserInfo->ClubID = clubId;
            return HttpCallBackInfo::create(true, "", nullptr, clubId);
        },
        web::Refusal::kMessage);
}

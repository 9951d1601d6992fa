// The coach data service.
#include "game/session/Coach.h"

#include "game/platform/Charset.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"
#include "game/session/WebService.h"

namespace {

// Built-in GBK texts, shown converted to UTF-8.
const char* const kQualityNames[] = {"\xC6\xD5\xCD\xA8", "\xD3\xC5\xD0\xE3", "\xD6\xF8\xC3\xFB",
                                     "\xD7\xBF\xD4\xBD", "\xB4\xAB\xC6\xE6"};
// Quality 1 to 5 is found at index 0 to 4, in the same order as kQualityNames. A new quality needs
// an entry in both tables and a wider range check in getQualityName and getColorName.
const char* const kColorNames[] = {"\xB0\xD7\xC9\xAB", "\xC2\xCC\xC9\xAB", "\xC0\xB6\xC9\xAB",
                                   "\xD7\xCF\xC9\xAB", "\xB3\xC8\xC9\xAB"};

eng::String* gbkText(const char* gbk) {
    return Charset::convert(1, gbk, 100);
}

// Steps 1 to 3 shared by every coach completion.
int readCoachReply(eng::HttpResponse* response, Json::Value& data, std::string& message) {
    int result = web::readReply(response, data, message);
    // An invalid ticket is announced here, once for all completions, but the result is still
    // returned. Callers therefore pass it on to web::answer like other results and must not post
    // the ticket failure again.
    if (result == web::kResultInvalidTicket) web::postTicketFailure();
    return result;
}

}  // namespace

// Builds the fixed list of avatar ids from four ranges: 18 + 22 + 4 + 4 = 48 ids, in ascending
// order. The talent array starts empty and is retained until the destructor releases it.
Coach::Coach() : talents_(eng::Array::create()) {
    talents_->retain();
    for (int id = 101; id <= 118; ++id) avatarIds_.push_back(id);
    for (int id = 201; id <= 222; ++id) avatarIds_.push_back(id);
    for (int id = 1101; id <= 1104; ++id) avatarIds_.push_back(id);
    for (int id = 1201; id <= 1204; ++id) avatarIds_.push_back(id);
}

Coach::~Coach() {
    talents_->release();
}

void Coach::setGlobalParam(const Json::Value& config) {
    // A null value keeps the present settings. Otherwise all three are overwritten, whether or not
    // the object holds their keys.
    if (config.isNull()) return;
    PowerMaxCount = jsr::getInt(config, "PowerMaxCount");
    PowerRpDouble = jsr::getInt(config, "PowerRpDouble");
    PowerRpRecover = jsr::getInt(config, "PowerRpRecover");
}

// Replaces the catalogue as a whole and keeps the order of the list, which getTalentInfoByCache
// relies on for its positions. Talents handed out earlier are no longer part of the catalogue
// afterwards, so look them up again.
void Coach::setAllTalentList(const Json::Value& list) {
    if (list.isNull()) return;
    talents_->removeAllObjects();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i) {
        const Json::Value& e = list[i];
        CTalentInfo* talent = CTalentInfo::create();
        talent->NeedGold = jsr::getInt(e, "NeedGold");
        talent->NeedLevel = jsr::getInt(e, "NeedLevel");
        talent->ID = jsr::getInt(e, "ID");
        // The size passed is the capacity of the field itself. This holds only while these text
        // fields are char arrays; for a pointer, sizeof would give the size of the pointer.
        jsr::copyText(talent->TalentName, sizeof talent->TalentName, jsr::getText(e, "TalentName"));
        talent->TalentType = jsr::getInt(e, "TalentType");
        jsr::copyText(talent->Detail, sizeof talent->Detail, jsr::getText(e, "Detail"));
        jsr::copyText(talent->DetailExp, sizeof talent->DetailExp, jsr::getText(e, "DetailExp"));
        jsr::copyText(talent->DetailExp2, sizeof talent->DetailExp2, jsr::getText(e, "DetailExp2"));
        const Json::Value& stars = jsr::member(e, "StarValue");
        // Writes at most indexes 0 to 4, however many values the reply holds. With three values
        // only 0 to 2 are set and the rest stay as the new talent had them.
        for (Json::ArrayIndex s = 0; s < jsr::arraySize(stars) && s < 5; ++s)
            talent->StarValue[s] = jsr::toInt(stars[s]);
        talents_->addObject(talent);
    }
}

// Searches the catalogue from the front and returns the first talent with this id. The result is
// null for an unknown id, so callers must check it; the catalogue keeps its own hold on the
// object.
CTalentInfo* Coach::getTalentInfoByTalentID(int id) {
    if (talents_->empty()) getAllTalentList();
    for (eng::Ref* ref : *talents_) {
        auto* talent = dynamic_cast<CTalentInfo*>(ref);
        if (talent && talent->ID == id) return talent;
    }
    return nullptr;
}

CTalentInfo* Coach::getTalentInfoByCache(int n) {
    if (talents_->empty()) getAllTalentList();
    // The test for n below 1 must come first: 0 would pass the comparison with the count and then
    // turn into a huge index. With 10 talents, 1 gives the first, 10 the last, and 0 or 11 give
    // null.
    if (n < 1 || static_cast<std::size_t>(n) > talents_->count()) return nullptr;
    return talents_->at<CTalentInfo>(static_cast<std::size_t>(n - 1));
}

// Quality 1 has no case of its own and shares white with values outside 2 to 5, so the colour
// alone does not tell an unknown quality from the lowest.
eng::Color3B Coach::getColor(int quality) {
    switch (quality) {
        case 2:
            return eng::Color3B(0, 255, 30);
        case 3:
            return eng::Color3B(0, 234, 255);
        case 4:
            return eng::Color3B(240, 0, 255);
        case 5:
            return eng::Color3B(255, 150, 0);
        default:
            return eng::Color3B(255, 255, 255);
    }
}

eng::String* Coach::getQualityName(int quality) {
    // The check guards the table access below: quality 0 would read index -1 and quality 6 index
    // 5, both outside the table.
    if (quality < 1 || quality > 5) return eng::String::create("--");
    return gbkText(kQualityNames[quality - 1]);
}

eng::String* Coach::getColorName(int quality) {
    if (quality < 1 || quality > 5) return eng::String::create("--");
    return gbkText(kColorNames[quality - 1]);
}

// Only 1, 2 and 4 have a text of their own. Type 3 and other values share the default text, so an
// unknown type still gets a name, not the "--" of the quality names.
eng::String* Coach::getTalentTypeName(int type) {
    switch (type) {
        case 1:
            return gbkText("\xCC\xF4\xD5\xBD\xC8\xFC");
        case 2:
            return gbkText("\xB6\xD4\xBF\xB9\xC8\xFC");
        case 4:
            return gbkText("\xC8\xAB\xB9\xFA\xC1\xAA\xC8\xFC");
        default:
            return gbkText("\xD7\xDB\xBA\xCF");
    }
}

// For example, 118 is accepted and 119 is not, while 1150 is accepted although getAvatarIdList
// does not contain it.
bool Coach::existsAvatar(int id) {
    return (id >= 101 && id <= 118) || (id >= 201 && id <= 222) || (id >= 1101 && id <= 1204);
}

void Coach::increaseCapacity() {
    web::get(web::format("%s/Coach/IncreaseCapacity?sign=%s", web::address().c_str(), web::sign().c_str()),
             this, &Coach::increaseCapacityCompleted);
}

void Coach::getCapacityInfo() {
    web::get(web::format("%s/Coach/GetCapacityInfo?sign=%s", web::address().c_str(), web::sign().c_str()),
             this, &Coach::getCapacityInfoCompleted);
}

void Coach::upgradeTalent(int coachId, int talentId) {
    web::get(web::format("%s/Coach/UpgradeTalent?sign=%s&coachID=%d&talentID=%d", web::address().c_str(),
                         web::sign().c_str(), coachId, talentId),
             this, &Coach::upgradeTalentCompleted);
}

// The service calls this action PowerCoach. The order of the ids matters: the first is the coach
// that is kept and described in the reply.
void Coach::strengCoach(int mainCoachId, int subCoachId) {
    web::get(web::format("%s/Coach/PowerCoach?sign=%s&mainCoachID=%d&subCoachID=%d", web::address().c_str(),
                         web::sign().c_str(), mainCoachId, subCoachId),
             this, &Coach::strengCoachCompleted);
}

// Takes three different roles in one request, the main coach and two others, which matches the
// three coaches that joinQuality looks for.
void Coach::joinCoach(int mainCoachId, int subCoachId1, int subCoachId2) {
    web::get(web::format("%s/Coach/JoinCoach?sign=%s&mainCoachID=%d&subCoachID1=%d&subCoachID2=%d",
                         web::address().c_str(), web::sign().c_str(), mainCoachId, subCoachId1, subCoachId2),
             this, &Coach::joinCoachCompleted);
}

void Coach::fireCoach(int coachId) {
    web::get(web::format("%s/Coach/FireCoach?sign=%s&coachID=%d", web::address().c_str(), web::sign().c_str(),
                         coachId),
             this, &Coach::fireCoachCompleted);
}

void Coach::getCoachInfo(int coachId) {
    web::get(web::format("%s/Coach/GetCoachInfo?sign=%s&coachID=%d", web::address().c_str(),
                         web::sign().c_str(), coachId),
             this, &Coach::getCoachInfoCompleted);
}

// The mode is not sent in the address. It travels with the request and getCoachListCompleted reads
// it back to decide who gets the answer.
void Coach::getCoachList(int mode) {
    web::get(web::format("%s/Coach/GetCoachList?sign=%s", web::address().c_str(), web::sign().c_str()), this,
             &Coach::getCoachListCompleted, mode);
}

void Coach::increaseCapacityCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readCoachReply(response, data, message);
    web::answer({"CoachLayer::increaseCapacityCallback"}, result, message, "Coach_AddCapacity_Failure", [&] {
        // The wealth and level are updated before the callback object is built, so a screen that
        // reads Global in its callback sees the new values.
        Global::instance()->UpdateWealthLevel(data);
        return HttpCallBackInfo::create(true, web::text("Coach_AddCapacity_Success"),
                                        eng::Integer::create(jsr::getInt(data, "Capacity")));
    });
}

void Coach::getCapacityInfoCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readCoachReply(response, data, message);
    const char* name = "CoachLayer::getCapacityInfoCallback";
    // The coach screen waits for this answer before it asks for its list: every outcome answers it,
    // a missing response too, so that the screen never waits for ever.
    if (result == web::kNoResponse) {
        // Uses the same failure text as a refused request and returns, so that web::answer does
        // not handle this outcome as well.
        web::post(name, HttpCallBackInfo::create(false, web::text("Coach_GetCapacity_Failure")));
        return;
    }
    web::answer({name}, result, message, "Coach_GetCapacity_Failure", [&] {
        CapacityInfo* info = CapacityInfo::create();
        info->IncreasePrice = jsr::getInt(data, "IncreasePrice");
        info->Capacity = jsr::getInt(data, "Capacity");
        info->MaxCapacity = jsr::getInt(data, "MaxCapacity");
        return HttpCallBackInfo::create(true, "", info);
    });
}

void Coach::upgradeTalentCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readCoachReply(response, data, message);
    web::answer({"LearnTalentLayer::upgradeTalentCallback"}, result, message, "Coach_UpgradeTalent_Failure",
                [&] {
                    Global::instance()->UpdateWealthLevel(data);
                    // The same reply object carries both the new wealth values and the talent, so
                    // data is read twice.
                    return HttpCallBackInfo::create(true, web::text("Coach_UpgradeTalent_Success"),
                                                    ReadTalentInfo(data));
                });
}

// Strengthening and joining both answer with the main coach as it is now.
static void answerWithCoach(eng::HttpResponse* response, const char* name, const char* failureKey) {
    Json::Value data;
    std::string message;
    int result = readCoachReply(response, data, message);
    // Only the callback name and the failure text differ between the two requests; a change made
    // here affects both.
    web::answer({name}, result, message, failureKey, [&] {
        Global::instance()->UpdateWealthLevel(data);
        return HttpCallBackInfo::create(true, "", ReadCoachInfo(data));
    });
}

void Coach::strengCoachCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    answerWithCoach(response, "CoachLayer::strengCoachCallback", "Coach_Power_Failure");
}

void Coach::joinCoachCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    answerWithCoach(response, "CoachLayer::joinCoachCallback", "Coach_Join_Failure");
}

void Coach::fireCoachCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readCoachReply(response, data, message);
    // The answer to fireCoach is posted under the name sellCoachCallback, so a listener has to
    // register with that name.
    web::answer({"CoachLayer::sellCoachCallback"}, result, message, "Coach_Fire_Failure", [&] {
        Global::instance()->UpdateWealthLevel(data);
        return HttpCallBackInfo::create(true, web::text("Coach_Fire_Success"));
    });
}

void Coach::getCoachInfoCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readCoachReply(response, data, message);
    web::answer({"CoachLayer::getCoachInfoCallback"}, result, message, nullptr,
                [&] { return HttpCallBackInfo::create(true, "", ReadCoachInfo(data)); });
}

int Coach::joinQuality(const eng::Array* coaches, int triggerStatus, int medal) {
    // Bit 2 of the status turns the check off whatever the other bits are: 2, 3 and 6 give 0 at
    // once, while 1 and 4 go on.
    if (!coaches || (triggerStatus & 2) != 0) return 0;
    // The arrays are indexed by the quality itself, so slot 0 stays unused. The filter below lets
    // only 1 to 4 through and so keeps the index inside.
    int count[5] = {};
    int joinMedal[5] = {};
    for (eng::Ref* ref : *coaches) {
        auto* coach = dynamic_cast<CCoachInfo*>(ref);
        if (!coach || coach->Quality < 1 || coach->Quality > 4 || coach->Rare != 1 || coach->GameFlag != 0)
            continue;
        ++count[coach->Quality];
        // Each coach overwrites the price of its quality, so the last one in the list decides.
        joinMedal[coach->Quality] = coach->JoinMedal;
    }
    // Goes upwards, so the lowest match wins. With three coaches each of quality 2 at 50 medals
    // and quality 3 at 20, a user with 30 medals gets 3, and one with 50 gets 2.
    for (int quality = 1; quality <= 4; ++quality)
        if (count[quality] >= 3 && joinMedal[quality] <= medal) return quality;
    return 0;
}

void Coach::getCoachListCompleted(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    std::string message;
    int result = readCoachReply(response, data, message);
    // Leaves before the list is read, so the join check works only on the data of a successful
    // reply.
    if (result != web::kResultSuccess) {
        web::answer({"CoachLayer::getCoachListCallback"}, result, message, nullptr);
        return;
    }
    eng::Array* coaches = eng::Array::create();
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(data); ++i) coaches->addObject(ReadCoachInfo(data[i]));
    const ::UserInfo* user = Global::instance()->UserInfo.get();
    int quality = joinQuality(coaches, user->TriggerStatus, user->Medal);
    // The join check wants only a yes: the trigger is posted when some quality qualifies, nothing
    // is posted otherwise, and the coach list is dropped.
    if (web::userDataOf(response) == 1) {
        if (quality != 0) web::post("MainScene::joinCoachTriggerCallback");
        return;
    }
    // The coach screen gets the list together with the join quality, where 0 means that no join is
    // possible.
    web::post("CoachLayer::getCoachListCallback", HttpCallBackInfo::create(true, "", coaches, quality));
}

// The session record: wealth and progress, tables, queues and Global's own HTTP requests.
#include "game/session/Global.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/services/HttpResponse.h"
#include "game/session/JsonRead.h"
#include "game/session/UserManage.h"
#include "game/session/WebService.h"

namespace {
// The defaults match Global's initial DesignSize, which is what makes both ratios 1 before
// setViewMetrics is called.
struct ViewMetrics {
    eng::Size frame{1280, 720};
    float scaleX = 1;
    float scaleY = 1;
};
// A function-local static is built at its first use, so the static scale methods can be called
// whatever the initialization order of other globals.
ViewMetrics& viewMetrics() {
    static ViewMetrics metrics;
    return metrics;
}
}  // namespace

Global::Global()
    : UserInfo(new ::UserInfo()),
      AccountInfo(new ::AccountInfo()),
      ActList(eng::Array::create()),
      CupList(eng::Array::create()),
      ChatList(eng::Array::create()),
      HelpTipList(eng::Array::create()) {
    // TaskInfo has no initializer in the class; LogOut clears it the same way.
    std::memset(&TaskInfo, 0, sizeof TaskInfo);
    NetworkState = SessionRecord_networkState();
    // Held for the life of the process, not by the frame's pool.
    ActList->retain();
    CupList->retain();
    ChatList->retain();
    HelpTipList->retain();
}

static ISessionRecord* sessionRecord() {
    return Global::instance();
}

// Hands over a function instead of the object, so installing does not itself call
// Global::instance().
void Global::installSessionRecord() {
    SessionRecord_install(&sessionRecord);
}

Global::~Global() {
    ActList->release();
    CupList->release();
    ChatList->release();
    HelpTipList->release();
}

// Overwrites with absolute values, where UpdateWealth adds differences. The level is stored
// directly, so no level-up notice is posted, and the broadcast follows only after the last field
// is in place.
void Global::SetWealth(const tagWEALTH* wealth) {
    if (!wealth) return;
    UserInfo->Diamond = wealth->Diamond;
    UserInfo->Gold = wealth->Gold;
    UserInfo->Medal = wealth->Medal;
    UserInfo->Exp = wealth->Exp;
    UserInfo->Price = wealth->Price;
    UserInfo->LevelID = wealth->LevelID;
    web::post("GLOBAL_OB_UpdateWealth");
}

tagWEALTH Global::GetWealth() const {
    tagWEALTH wealth;
    // Clears whatever the assignments below do not set, padding included.
    std::memset(&wealth, 0, sizeof wealth);
    wealth.Diamond = UserInfo->Diamond;
    wealth.Gold = UserInfo->Gold;
    wealth.Medal = UserInfo->Medal;
    wealth.Exp = UserInfo->Exp;
    wealth.Price = UserInfo->Price;
    wealth.LevelID = UserInfo->LevelID;
    return wealth;
}

// The arguments are differences, negative for a cost. One broadcast covers all three, and none is
// sent when nothing changes.
void Global::UpdateWealth(int dDiamond, int dGold, int dMedal) {
    if (dDiamond == 0 && dGold == 0 && dMedal == 0) return;
    UserInfo->Diamond += dDiamond;
    UserInfo->Gold += dGold;
    UserInfo->Medal += dMedal;
    web::post("GLOBAL_OB_UpdateWealth");
}

// Exp counts progress inside the current level, so each climb subtracts that level's requirement.
// At level 3 with 80, a gain of 150 makes 230; if level 3 needs 100 and level 4 needs 200, the
// user ends at level 4 with 130. A level missing from LevelList stops the climb and the remainder
// is stored.
void Global::UpdateExp(int dExp) {
    if (dExp <= 0 || UserInfo->LevelID == 0) return;
    // Added in 64 bits, since the sum of two ints may not fit an int.
    long long total = static_cast<long long>(UserInfo->Exp) + dExp;
    int level = UserInfo->LevelID;
    // A level table with a zero requirement would never end the climb: each step must move on. The
    // climb stays within 1..kMaxLevel, the levels the level-up notice can carry.
    for (std::size_t guard = 0; guard <= LevelList.size(); ++guard) {
        LevelInfo* info = getLevelInfoByLevelID(level);
        if (!info || total < info->Exp || level < 1 || level >= kMaxLevel) break;
        total -= info->Exp;
        level = info->ID + 1;
    }
    UserInfo->Exp = static_cast<int>(total);
    web::post("GLOBAL_OB_UpdateExp");
    // Several levels gained at once give one notice, from the first level to the last. It follows
    // the experience broadcast, which therefore goes out while LevelID still holds the old level.
    if (level > UserInfo->LevelID) storeLevel(level);
}

// Both levels travel in one integer: going from 12 to 13 sends 120013, split again by dividing by
// 10000 and taking the remainder. At kMaxLevel the sum is at most 99999999, which fits an int,
// while a new level of 10000 would spill into the old level's digits.
void Global::storeLevel(int newLevel) {
    int old = UserInfo->LevelID;
    UserInfo->LevelID = newLevel;
    web::post("GLOBAL_OB_LevelUp", eng::Integer::create(newLevel + old * 10000));
}

void Global::UpdatePrice(int dPrice) {
    if (dPrice == 0) return;
    UserInfo->Price += dPrice;
    web::post("GLOBAL_OB_UpdatePrice");
    UserManage::instance()->getUserWealth();
}

// Takes absolute values from a reply that may hold only some of the fields; what is absent keeps
// its stored value.
void Global::UpdateWealthLevel(const Json::Value& wealth) {
    if (jsr::isZeroOrNull(wealth) || !wealth.isObject()) return;
    // -1 stands for "no value", so a member that holds -1 is treated like a missing one.
    auto has = [&](const char* key) { return wealth.isMember(key) && jsr::getInt(wealth, key, -1) != -1; };
    bool changed = false;
    if (has("Diamond")) UserInfo->Diamond = jsr::getInt(wealth, "Diamond"), changed = true;
    if (has("Gold")) UserInfo->Gold = jsr::getInt(wealth, "Gold"), changed = true;
    if (has("Medal")) UserInfo->Medal = jsr::getInt(wealth, "Medal"), changed = true;
    if (has("Price")) UserInfo->Price = jsr::getInt(wealth, "Price");
    bool rose = false;
    if (has("PriceID")) {
        int id = jsr::getInt(wealth, "PriceID");
        // Compared before the new id is stored. A previous id of 0 means there was no title to
        // rise from, so the first one arrives without a notice.
        rose = UserInfo->PriceID > 0 && UserInfo->PriceID < id;
        UserInfo->PriceID = id;
    }
    // The wealth broadcast goes out once the title is stored too: the top bar redraws the whole record on
    // it, and a bar drawn before the title would keep the old one beside the notice of the new.
    if (changed) web::post("GLOBAL_OB_UpdateWealth");
    if (rose) web::post("GLOBAL_OB_UpdatePriceName");
    // A reply that carries no experience leaves it as it was: wiping it to 0 would lose progress.
    if (has("Exp")) UserInfo->Exp = jsr::getInt(wealth, "Exp");
    if (has("LevelID")) {
        int level = jsr::getInt(wealth, "LevelID");
        if (level > kMaxLevel)
            eng::log("Global: level %d refused", level);
        else if (UserInfo->LevelID > 0 && UserInfo->LevelID < level)
            storeLevel(level);
    }
    if (jsr::present(wealth, "LevelName")) UserInfo->LevelName = jsr::getText(wealth, "LevelName");
}

// The list owns the result: the pointer is valid only while that entry stays in LevelList. Callers
// must handle null for an unknown id.
LevelInfo* Global::getLevelInfoByLevelID(int id) const {
    for (const auto& info : LevelList)
        if (info->ID == id) return info.get();
    return nullptr;
}

PriceConfigInfo* Global::getPriceConfigInfoByID(int id) const {
    for (const auto& info : PriceConfigList)
        if (info->ID == id) return info.get();
    return nullptr;
}

// Matches the unlocking level exactly; a level between two entries gives null, not the nearest
// one.
SkillLevelInfo* Global::getSkillLevelInfoByLevelID(int level) const {
    for (const auto& info : SkillLevelList)
        if (info->UnLockLevel == level) return info.get();
    return nullptr;
}

// 0 means no level or no table entry for it, so a caller that divides by the result has to test it
// first.
int Global::getExpEnd() const {
    if (UserInfo->LevelID == 0) return 0;
    LevelInfo* info = getLevelInfoByLevelID(UserInfo->LevelID);
    return info ? info->Exp : 0;
}

// The array holds plain Ref pointers, so the cast both recovers the type and passes over entries
// of another class.
CActInfo* Global::GetActInfo(int actTypeID) const {
    for (eng::Ref* ref : *ActList) {
        auto* act = dynamic_cast<CActInfo*>(ref);
        if (act && act->ActTypeID == actTypeID) return act;
    }
    return nullptr;
}

// Gives -1 before the activity with type 1 begins, 0 while it runs and 1 when it is over or not
// listed. The argument is ignored, and today is taken from the device's local time.
int Global::GetAcStatus(int) {
    CActInfo* act = GetActInfo(1);
    if (!act) return 1;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[32];
    // Month and day are zero-padded so that text order equals calendar order: "09" sorts before
    // "10", but "9" would sort after it.
    std::snprintf(today, sizeof today, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    if (std::strcmp(today, act->BeginTime.c_str()) < 0) return -1;
    if (std::strcmp(today, act->EndTime.c_str()) > 0) return 1;
    return 0;
}

// Steps before reading, so with three tips the calls return entries 1, 2, 0, 1 and so on. The
// range test also brings the index back when the list has become shorter since the last call.
eng::Ref* Global::getHelpTip() {
    if (HelpTipList->count() == 0) return nullptr;
    ++HelpTipIndex;
    if (HelpTipIndex < 0 || static_cast<std::size_t>(HelpTipIndex) >= HelpTipList->count()) HelpTipIndex = 0;
    return HelpTipList->objectAtIndex(static_cast<std::size_t>(HelpTipIndex));
}

float Global::getScaleX() {
    const ViewMetrics& m = viewMetrics();
    float design = Singleton<Global>::instance()->DesignSize.width * m.scaleX;
    // A frame 2400 wide over a design width of 1280 scaled by 1.5 (1920) gives 1.25. The test
    // keeps a zero width or scale from dividing.
    return design > 0 ? m.frame.width / design : 1.0f;
}

float Global::getScaleY() {
    const ViewMetrics& m = viewMetrics();
    float design = Singleton<Global>::instance()->DesignSize.height * m.scaleY;
    return design > 0 ? m.frame.height / design : 1.0f;
}

void Global::setViewMetrics(eng::Size frameSize, float scaleX, float scaleY) {
    viewMetrics().frame = frameSize;
    viewMetrics().scaleX = scaleX;
    viewMetrics().scaleY = scaleY;
}

// The entry is queued before it is announced and stays queued until RemoveChatInfo, so a listener
// can remove it as soon as it is told.
void Global::InsertChatInfo(CMfChatInfo* info) {
    if (!info) return;
    ChatList->addObject(info);
    web::post("GLOBAL_OB_ChatInfo", info);
}

void Global::RemoveChatInfo(CMfChatInfo* info) {
    ChatList->removeObject(info);
}

// Announces the oldest entry without removing it; calling this again before RemoveChatInfo
// announces the same one.
void Global::ReadNextChatInfo() {
    if (ChatList->count() > 0) web::post("GLOBAL_OB_ChatInfo", ChatList->objectAtIndex(0));
}

// Same protocol as the chat queue: add, announce, then RemoveCupInfo before ReadNextCupInfo moves
// on.
void Global::InsertCupInfo(CMfCupInfo* info) {
    if (!info) return;
    CupList->addObject(info);
    web::post("GLOBAL_OB_CupInfo", info);
}

void Global::RemoveCupInfo(CMfCupInfo* info) {
    CupList->removeObject(info);
}

void Global::ReadNextCupInfo() {
    if (CupList->count() > 0) web::post("GLOBAL_OB_CupInfo", CupList->objectAtIndex(0));
}

// The tag rides in the request's tag text, so nothing needs freeing when no response comes.
void Global::HTTP_Request(tagHTTP_REQUEST tag, const char* url) {
    if (!url) return;
    web::get(url, this, &Global::HTTP_Received, 0, web::tagText(tag.type, tag.value));
}

void Global::HTTP_Received(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    tagHTTP_REQUEST tag{0, 0};
    // data and tag live on this stack frame, so a handler must copy what it wants to keep past the
    // call.
    if (web::readTaggedReply(response, data, tag.type, tag.value)) HTTP_DataReceived(&tag, &data);
}

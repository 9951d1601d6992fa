// Lobby records of coaches and talents.
#include "game/session/CCoachInfo.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

#include "game/platform/Charset.h"
#include "game/session/Coach.h"
#include "game/session/JsonRead.h"

// Builds coach and talent objects from two sources, the game protocol's tagCOACH_INFO and
// web-service JSON, and also packs a web coach into a protocol record. Talents from either source
// take their name, type and texts from the catalogue that Coach keeps, looked up by talent ID, so
// the ID must be known before the lookup. New objects are autoreleased, so whoever keeps one
// beyond the current use must retain it.
CTalentInfo* CTalentInfo::create() {
    return eng::createAutoreleased<CTalentInfo>();
}

// Copies member by member because the eng::Ref base carries reference-counting state that belongs
// to each object. A field added to the class must be added here too, or copies keep its default.
CTalentInfo* CTalentInfo::create(const CTalentInfo* from) {
    CTalentInfo* talent = create();
    if (!from) return talent;
    talent->ID = from->ID;
    std::memcpy(talent->TalentName, from->TalentName, sizeof talent->TalentName);
    talent->TalentSort = from->TalentSort;
    talent->Star = from->Star;
    talent->MaxStar = from->MaxStar;
    talent->Status = from->Status;
    talent->TalentType = from->TalentType;
    talent->NeedLevel = from->NeedLevel;
    talent->NeedGold = from->NeedGold;
    std::memcpy(talent->Detail, from->Detail, sizeof talent->Detail);
    std::memcpy(talent->StarValue, from->StarValue, sizeof talent->StarValue);
    std::memcpy(talent->DetailExp, from->DetailExp, sizeof talent->DetailExp);
    std::memcpy(talent->DetailExp2, from->DetailExp2, sizeof talent->DetailExp2);
    return talent;
}

std::string CTalentInfo::getDetail() const {
    // StarValue has five entries, so the star is held within 1 to 5 before it becomes an index:
    // Star 0 reads StarValue[0] and Star 7 reads StarValue[4].
    int star = Star < 1 ? 1 : (Star > 5 ? 5 : Star);
    const std::string value = std::to_string(StarValue[star - 1]);
    // The bounded length keeps the read inside the array even when its bytes contain no NUL.
    std::string text(DetailExp2, strnlen(DetailExp2, sizeof DetailExp2));
    const std::string mark = "{X}";
    // The search resumes behind the inserted number, so replaced text is not scanned again. With
    // value 12, "+{X}% and {X}" is first hit at 1, continues at 3 and ends as "+12% and 12".
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
    }
    return text;
}

CCoachInfo* CCoachInfo::create() {
    return eng::createAutoreleased<CCoachInfo>();
}

CCoachInfo::CCoachInfo() : TalentList(eng::Array::create()) {
    // Array::create hands out an autoreleased array; this reference keeps it alive as long as the
    // coach, and the destructor gives it back. Code that swaps the pointer must keep the two
    // balanced.
    TalentList->retain();
}

CCoachInfo::~CCoachInfo() {
    TalentList->release();
}

// Counts the entries that apply in the mode: talents of type 1, 4 and 7 give 2 for mode 1 and 3
// for mode 0. Entries that are not CTalentInfo are passed over.
int CCoachInfo::GetTalentCount(enGAME_TYPE mode) const {
    int count = 0;
    for (eng::Ref* ref : *TalentList) {
        auto* talent = dynamic_cast<CTalentInfo*>(ref);
        if (talent && IsTalentValid(talent->TalentType, mode)) ++count;
    }
    return count;
}

CTalentInfo* CCoachInfo::GetTalentInfoByIndex(int index) const {
    // Must come before the cast, which would turn -1 into a huge unsigned index.
    if (index < 0) return nullptr;
    return TalentList->at<CTalentInfo>(static_cast<std::size_t>(index));
}

// When two talents share an ID, the one earlier in the list is returned.
CTalentInfo* CCoachInfo::GetTalentInfoByID(int id) const {
    for (eng::Ref* ref : *TalentList) {
        auto* talent = dynamic_cast<CTalentInfo*>(ref);
        if (talent && talent->ID == id) return talent;
    }
    return nullptr;
}

// Mode 0 accepts talents of every type and type 7 fits every mode; otherwise the two must be
// equal. Type 4 passes for modes 4 and 0 but not for mode 1.
bool IsTalentValid(int type, enGAME_TYPE mode) {
    return mode == 0 || type == 7 || type == static_cast<int>(mode);
}

CTalentInfo* ConvertTalentInfo(int talentId, int talentSort, int star) {
    if (talentId < 1) return nullptr;
    CTalentInfo* entry = Coach::instance()->getTalentInfoByTalentID(talentId);
    if (!entry) return nullptr;
    // The catalogue entry is shared, so the sort and star of one coach's talent go into a copy and
    // leave the entry as it was.
    CTalentInfo* talent = CTalentInfo::create(entry);
    talent->TalentSort = talentSort;
    talent->Star = star;
    return talent;
}

// A null record yields an empty coach, not null. Members not assigned here, such as SellMedal and
// CreateTime, keep their defaults.
CCoachInfo* ConvertCoachInfo(const tagCOACH_INFO* record) {
    CCoachInfo* coach = CCoachInfo::create();
    if (!record) return coach;
    coach->CoachID = record->CoachID;
    coach->AvatarID = record->AvatarID;
    coach->Quality = record->Quality;
    coach->Rare = record->Rare;
    coach->GameFlag = record->GameFlag;
    coach->RpRecover = record->RpRecover;
    coach->RpDouble = record->RpDouble;
    // The protocol record holds the name in GBK; mode 1 converts the opposite way to the mode 0
    // used in ReadCoachRecord.
    jsr::copyText(coach->CoachName, sizeof coach->CoachName,
                  Charset::convertText(1, record->CoachName, sizeof record->CoachName));
    for (const tagCOACH_TALENT& slot : record->Talents) {
        // The first slot without a positive ID ends the list: IDs 12, 0, 15 give at most one
        // talent.
        if (slot.TalentID <= 0) break;
        CTalentInfo* talent = ConvertTalentInfo(slot.TalentID, slot.TalentSort, slot.Star);
        // IDs the catalogue lacks are skipped, so a position in TalentList need not match the slot
        // number in the record.
        if (talent) coach->TalentList->addObject(talent);
    }
    return coach;
}

// Fills only what describes the talent; star, level, gold and status stay as the reply gave them.
// Without a catalogue entry the texts remain empty and TalentType 0.
static void copyCatalogueTexts(CTalentInfo* talent) {
    CTalentInfo* entry = Coach::instance()->getTalentInfoByTalentID(talent->ID);
    if (!entry) return;
    std::memcpy(talent->TalentName, entry->TalentName, sizeof talent->TalentName);
    talent->TalentType = entry->TalentType;
    std::memcpy(talent->Detail, entry->Detail, sizeof talent->Detail);
    std::memcpy(talent->StarValue, entry->StarValue, sizeof talent->StarValue);
    std::memcpy(talent->DetailExp, entry->DetailExp, sizeof talent->DetailExp);
    std::memcpy(talent->DetailExp2, entry->DetailExp2, sizeof talent->DetailExp2);
}

CTalentInfo* ReadTalentInfo(const Json::Value& object) {
    CTalentInfo* talent = CTalentInfo::create();
    talent->NeedGold = jsr::getInt(object, "NeedGold");
    talent->NeedLevel = jsr::getInt(object, "NeedLevel");
    talent->ID = jsr::getInt(object, "TalentID");
    talent->Star = jsr::getInt(object, "Star");
    talent->MaxStar = jsr::getInt(object, "MaxStar");
    talent->TalentSort = jsr::getInt(object, "TalentSort");
    talent->Status = jsr::getInt(object, "Status");
    // Has to follow the reading of the ID, which is its lookup key. Unlike ConvertTalentInfo, an
    // unknown ID still returns a talent, with the reply's numbers.
    copyCatalogueTexts(talent);
    return talent;
}

// Adds to what the coach already holds without clearing it, so a second call on the same coach
// lengthens the list.
void ReadTalentList(CCoachInfo* coach, const Json::Value& object) {
    const Json::Value& list = jsr::member(object, "TalentList");
    for (Json::ArrayIndex i = 0; i < jsr::arraySize(list); ++i)
        coach->TalentList->addObject(ReadTalentInfo(list[i]));
}

CCoachInfo* ReadCoachInfo(const Json::Value& o) {
    CCoachInfo* coach = CCoachInfo::create();
    coach->CoachID = jsr::getInt(o, "CoachID");
    coach->GameFlag = jsr::getInt(o, "GameFlag");
    coach->AvatarID = jsr::getInt(o, "AvatarID");
    coach->Quality = jsr::getInt(o, "Quality");
    coach->Rare = jsr::getInt(o, "Rare");
    coach->RpRecover = jsr::getInt(o, "RpRecover");
    coach->RpDouble = jsr::getInt(o, "RpDouble");
    coach->SellMedal = jsr::getInt(o, "SellMedal");
    coach->TotalLearnStar = jsr::getInt(o, "TotalLearnStar");
    coach->BaseRpRecover = jsr::getInt(o, "BaseRpRecover");
    coach->PowerRpRecover = jsr::getInt(o, "PowerRpRecover");
    coach->QualityRpRecover = jsr::getInt(o, "QualityRpRecover");
    coach->BaseRpDouble = jsr::getInt(o, "BaseRpDouble");
    coach->PowerRpDouble = jsr::getInt(o, "PowerRpDouble");
    coach->QualityRpDouble = jsr::getInt(o, "QualityRpDouble");
    coach->PowerCount = jsr::getInt(o, "PowerCount");
    coach->PowerMedal = jsr::getInt(o, "PowerMedal");
    coach->JoinMedal = jsr::getInt(o, "JoinMedal");
    jsr::copyText(coach->CoachName, sizeof coach->CoachName, jsr::getText(o, "CoachName"));
    jsr::copyText(coach->CreateTime, sizeof coach->CreateTime, jsr::getText(o, "CreateTime"));
    ReadTalentList(coach, o);
    return coach;
}

bool ReadCoachRecord(const Json::Value& o, tagCOACH_INFO& out) {
    if (!o.isObject()) {
        eng::log("coach: the coach reply is not an object; no record is built");
        return false;
    }
    tagCOACH_INFO record;
    // Clearing the record leaves unused talent slots with TalentID 0, which is where
    // ConvertCoachInfo stops reading.
    std::memset(&record, 0, sizeof record);
    record.UserID = jsr::getInt(o, "UserID");
    record.CoachID = jsr::getInt(o, "CoachID");
    record.AvatarID = jsr::getInt(o, "AvatarID");
    record.Quality = jsr::getInt(o, "Quality");
    record.Rare = jsr::getInt(o, "Rare");
    record.GameFlag = jsr::getInt(o, "GameFlag");
    record.RpRecover = jsr::getInt(o, "RpRecover");
    record.RpDouble = jsr::getInt(o, "RpDouble");
    record.BaseRpRecover = jsr::getInt(o, "BaseRpRecover");
    record.PowerRpRecover = jsr::getInt(o, "PowerRpRecover");
    record.QualityRpRecover = jsr::getInt(o, "QualityRpRecover");
    record.BaseRpDouble = jsr::getInt(o, "BaseRpDouble");
    record.PowerRpDouble = jsr::getInt(o, "PowerRpDouble");
    record.QualityRpDouble = jsr::getInt(o, "QualityRpDouble");
    // Cut while still UTF-8, where a character boundary is known; GBK never takes more bytes.
    char name[sizeof record.CoachName];
    jsr::copyText(name, sizeof name, jsr::getText(o, "CoachName"));
    const std::string gbk = Charset::convertText(0, name, sizeof name);
    // At most one byte less than the field is copied, so the last byte keeps the zero from the
    // memset and ends the name.
    std::memcpy(record.CoachName, gbk.data(), std::min(gbk.size(), sizeof record.CoachName - 1));
    const Json::Value& list = jsr::member(o, "TalentList");
    const Json::ArrayIndex count = jsr::arraySize(list);
    const Json::ArrayIndex slots = sizeof record.Talents / sizeof record.Talents[0];
    if (count > slots)
        eng::log("coach: coach %d sends %u talents; the record holds %u, the rest are left out",
                 record.CoachID, count, slots);
    // Both limits are needed: nine talents sent for seven slots fill slots 0 to 6, while three
    // sent leave slots 3 to 6 zero.
    for (Json::ArrayIndex i = 0; i < count && i < slots; ++i) {
        record.Talents[i].TalentID = jsr::getInt(list[i], "TalentID");
        record.Talents[i].TalentSort = jsr::getInt(list[i], "TalentSort");
        record.Talents[i].Star = jsr::getInt(list[i], "Star");
    }
    // The caller's record is written only here, once the local one is complete.
    out = record;
    return true;
}

// Records of the session.
#include "game/session/SessionRecords.h"

#include <cstring>

// Creates session records and reads numbers out of the raw bytes of lobby messages.
// PriceConfigInfo is a plain struct made with new, so its caller owns it and must delete it; the
// other records are autoreleased and must be retained to be kept.
PriceConfigInfo* PriceConfigInfo::create(int id, int priceMin, int priceMax, int priceRank,
                                         const std::string& title, int awardCondition, int awardPrice,
                                         int type) {
    PriceConfigInfo* info = new PriceConfigInfo();
    info->ID = id;
    info->PriceMin = priceMin;
    info->PriceMax = priceMax;
    info->PriceRank = priceRank;
    info->PriceTitle = title;
    info->AwardCondition = awardCondition;
    info->AwardPrice = awardPrice;
    info->Type = type;
    return info;
}

CActInfo* CActInfo::create() {
    return eng::createAutoreleased<CActInfo>();
}

bool CActInfo::init() {
    // Coach has no initialiser in the class, so its bytes are zeroed here; this holds only while
    // its type stays plain data.
    std::memset(&Coach, 0, sizeof Coach);
    return true;
}

// Builds the value byte by byte, so neither alignment nor the host's byte order matters: 10 27 00
// 00 in hex gives 10000. The shifts are unsigned because a high top byte would overflow an int.
static int readLe32(const unsigned char* p) {
    return static_cast<int>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8 |
                            static_cast<unsigned>(p[2]) << 16 | static_cast<unsigned>(p[3]) << 24);
}

CMfChatInfo* CMfChatInfo::create() {
    return eng::createAutoreleased<CMfChatInfo>();
}
// Reads bytes 36 to 39, well inside the 308 of the record.
int CMfChatInfo::kind() const {
    return readLe32(Data + 36);
}

CMfCupInfo* CMfCupInfo::create() {
    return eng::createAutoreleased<CMfCupInfo>();
}
int CMfCupInfo::cupId() const {
    return readLe32(Data + 4);
}
int CMfCupInfo::price() const {
    return readLe32(Data + 8);
}

VersionInfo* VersionInfo::create() {
    return eng::createAutoreleased<VersionInfo>();
}

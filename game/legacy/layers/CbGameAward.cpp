// The legacy award panel and its reward lines, over the Versus ones.
#include "game/legacy/layers/CbGameAward.h"

#include "game/legacy/core/CbGameManage.h"

// Builds the award panel and its reward lines: the panel is constructed, then filled by one of two
// initialisers, which hand the session's current room to the shared panel.
CbGameAwardItem* CbGameAwardItem::create(int type, int count) {
    return eng::createAutoreleased<CbGameAwardItem>(type, count);
}

CbGameAward* CbGameAward::create(const ZP_CALC_REWARD& reward, bool notEnough) {
    // Ownership stays here until initialising succeeds; a failed panel is deleted, a built one
    // goes out autoreleased.
    CbGameAward* panel = new CbGameAward();
    const bool built = notEnough ? panel->init2() : panel->init(reward);
    if (!built) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool CbGameAward::init(const ZP_CALC_REWARD& reward) {
    const ZP_ROOM_INFO room = CbGameManage::instance()->getRoomInfo();
    return GameCB::CGameReward::init(&reward, &room);
}

bool CbGameAward::init2() {
    const ZP_ROOM_INFO room = CbGameManage::instance()->getRoomInfo();
    return GameCB::CGameReward::init2(&room);
}

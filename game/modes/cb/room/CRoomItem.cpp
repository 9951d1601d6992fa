// The Versus room card.
#include "game/modes/cb/room/CRoomItem.h"

#include <algorithm>
#include <cstdio>

#include "engine/text/LabelTTF.h"

namespace GameCB {

// Builds one card of the room list. create stores the room record before calling init, because
// init takes the picture from the room's level and the captions from its player count and deposit.
// SetDefault comes after init, since it places its mark by the size the picture gave the card.
CRoomItem* CRoomItem::create(int index, const tagROOM_INFO& room) {
    CRoomItem* item = new CRoomItem();
    item->m_tRoom = room;
    if (!item->init(index)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CRoomItem::init(int index) {
    m_nIndex = index;
    char frame[32];
    // The level is held within 1 and kRoomLevels, so level 0 takes g_cb_room1.png and a level past
    // the top takes the last picture.
    std::snprintf(frame, sizeof frame, "g_cb_room%d.png", std::max(1, std::min(m_tRoom.Level, kRoomLevels)));
    if (!eng::Sprite::init()) return false;
    // A missing picture shows the placeholder and logs its name; the captions still tell the room.
    setDisplayFrameWithName(frame);
    // A pressed card greys its captions with it.
    setCascadeColorEnabled(true);

    // Read after the picture is set, as both captions are centred on this width.
    const eng::Size size = getContentSize();
    char text[48];
    std::snprintf(text, sizeof text, "%d人在玩", m_tRoom.PlayerCount);
    eng::LabelTTF* players = eng::LabelTTF::create(text, "Arial", kFont);
    std::snprintf(text, sizeof text, "押金:%d", m_tRoom.Deposit);
    eng::LabelTTF* deposit = eng::LabelTTF::create(text, "Arial", kFont);
    if (!players || !deposit) return false;
    players->setColor(eng::Color3B(255, 255, 255));
    players->setPosition(size.width / 2, kPlayersY);
    addChild(players, 1, kTagPlayers);
    deposit->setColor(eng::Color3B(255, 255, 255));
    deposit->setPosition(size.width / 2, kPlayersY - kDepositBelow);
    addChild(deposit, 1, kTagDeposit);
    return true;
}

void CRoomItem::SetDefault() {
    if (getChildByTag(kTagDefault)) return;
    eng::Sprite* mark = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_cb_room_def.png");
    // The anchor is the mark's own lower right corner, the point that is pushed out past the card.
    mark->setAnchorPoint(eng::Point(1, 0));
    mark->setPosition(getContentSize().width + kDefaultOut, -kDefaultOut);
    addChild(mark, 2, kTagDefault);
}

}  // namespace GameCB

// The legacy room card.
#include "game/legacy/room/CbRoomItemSprite.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/core/CbGameManage.h"

// Builds a room's card from its record: the fee plate with the deposit at the bottom, the card
// picture above it and a line about the players on top. create hands back an autoreleased sprite,
// or null when init fails. init copies the record and lays the pieces out once, so a changed room
// needs a new card.
CbRoomItemSprite* CbRoomItemSprite::create(int position, ZP_ROOM_INFO room) {
    CbRoomItemSprite* item = new CbRoomItemSprite();
    if (!item->init(position, room)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

std::string CbRoomItemSprite::PlayersText(const ZP_ROOM_INFO& room, bool activeNow) {
    // Both conditions count: a room inside its time window but without the open flag still shows
    // its window, not its players.
    if (activeNow && (room.OpenFlags & GameCB::cb::kRoomOpen))
        return eng::boundedFormat("%d%s", room.PlayerCount, "人激战中...");
    return CbGameManage::getRoomTime2(room);
}

bool CbRoomItemSprite::init(int position, ZP_ROOM_INFO room) {
    if (!eng::Sprite::init()) return false;
    m_Room = room;
    // Position 12 takes picture 2. Negative positions are caught first, since % would keep their
    // sign and name a missing picture.
    const int picture = position < 0 ? 0 : position % kCardPictures;
    eng::Sprite* card =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(eng::boundedFormat("g_cb_r_item_%d.png", picture));
    eng::Sprite* plate = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_cb_r_fee_bg.png");
    const eng::Size cardSize = card->getContentSize();
    const eng::Size plateSize = plate->getContentSize();
    plate->setAnchorPoint(eng::Point(0.5f, 0));
    plate->setPosition(cardSize.width / 2, 0);
    addChild(plate, 0);
    card->setAnchorPoint(eng::Point(0, 0));
    // The card covers the plate's upper 20 units, and the content size below subtracts the same
    // overlap.
    card->setPosition(0, plateSize.height - kOverlap);
    addChild(card, 1);

    m_pDeposit = eng::LabelTTF::create(std::to_string(room.Deposit), "Arial", 34);
    if (!m_pDeposit) return false;
    m_pDeposit->setColor(eng::Color3B(244, 245, 5));
    m_pDeposit->setAnchorPoint(eng::Point(0, 0.5f));
    m_pDeposit->setPosition(176, 30);
    plate->addChild(m_pDeposit);
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    coin->setPosition(176 + 180, 30);
    plate->addChild(coin);

    eng::Sprite* numberPlate = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_cb_r_num_bg.png");
    numberPlate->setAnchorPoint(eng::Point(0.5f, 0));
    numberPlate->setPosition(cardSize.width / 2, 150);
    addChild(numberPlate, 2);
    const bool active = CbGameManage::instance()->isActive(room.WindowStart, room.WindowEnd);
    m_pPlayers = eng::LabelTTF::create(PlayersText(room, active), "Arial", 32);
    if (!m_pPlayers) return false;
    m_pPlayers->setPosition(cardSize.width / 2, 175);
    addChild(m_pPlayers, 3);

    setContentSize(eng::Size(cardSize.width, cardSize.height + plateSize.height - kOverlap));
    return true;
}

// One room card of the legacy room's list: the card by list position on its fee plate with the deposit, and
// the players fighting now, or the room's time window while it is shut.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/legacy/core/CbRecords.h"

namespace eng {
class LabelTTF;
}

class CbRoomItemSprite : public eng::Sprite {
public:
    // The generated cards: positions past the last picture take the pictures again from the first.
    static constexpr int kCardPictures = 10;
    static constexpr float kOverlap = 20;

    static CbRoomItemSprite* create(int position, ZP_ROOM_INFO room);
    virtual bool init(int position, ZP_ROOM_INFO room);

    // "%d人激战中..." while the room is open now, else its window "%02d:%02d--%02d:%02d".
    static std::string PlayersText(const ZP_ROOM_INFO& room, bool activeNow);

    const ZP_ROOM_INFO& getRoomInfo() const { return m_Room; }
    eng::LabelTTF* getDepositLabel() const { return m_pDeposit; }
    eng::LabelTTF* getPlayersLabel() const { return m_pPlayers; }
    using eng::Sprite::init;

private:
    ZP_ROOM_INFO m_Room{};
    eng::LabelTTF* m_pDeposit = nullptr;
    eng::LabelTTF* m_pPlayers = nullptr;
};

// The card of one Versus room in the room list: the level's picture, the players now and the deposit, and
// the default mark on the room a quick start enters.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/modes/cb/core/CBRecords.h"

namespace GameCB {

class CRoomItem : public eng::Sprite {
public:
    // Children by tag.
    enum { kTagPlayers = 3000, kTagDeposit = 3001, kTagDefault = 3002 };
    static constexpr float kPlayersY = 144, kDepositBelow = 40;
    static constexpr int kFont = 28;
    static constexpr float kDefaultOut = 2;  // the mark stands this far past the card's right and foot

    // The card at a place of the list; null when the sprite cannot be made.
    static CRoomItem* create(int index, const tagROOM_INFO& room);
    // The level's picture (levels outside 1..5 show the nearest) with its two captions.
    bool init(int index);
    // The default mark in the card's lower right corner (once).
    void SetDefault();

    const tagROOM_INFO& GetRoomInfo() const { return m_tRoom; }
    int GetIndex() const { return m_nIndex; }
    bool IsDefault() const { return getChildByTag(kTagDefault) != nullptr; }

    using eng::Sprite::init;

private:
    tagROOM_INFO m_tRoom{};
    int m_nIndex = 0;
};

}  // namespace GameCB

// Builds a computer player's knowledge of a hand from table events written in card notation.
#pragma once

#include <string>
#include <vector>

#include "game/rules/ai/LandlordsAI.h"
#include "tests/rules_ai/AiTestUtil.h"

namespace aitest {

class SeatBuilder {
public:
    // Deals the notation to chair me; the rest of the pack stays with the others.
    SeatBuilder(int me, const std::string& dealt) {
        ai.ResetMember();
        std::vector<int> ids = IdsOf(dealt, used);
        ai.InitMyCards(me, ids.data(), static_cast<int>(ids.size()));
    }
    SeatBuilder& Bid(int chair, int points) {
        ai.OnAuction(chair, points);
        return *this;
    }
    SeatBuilder& Banker(int chair, int bid, const std::string& bottom) {
        ai.InitBankerChair(chair, bid);
        bottomIds = IdsOf(bottom, used);
        ai.InitBottomCards(bottomIds.data(), static_cast<int>(bottomIds.size()));
        return *this;
    }
    // Another chair throws cards not yet placed anywhere.
    SeatBuilder& Throw(int chair, const std::string& cards) {
        std::vector<int> ids = IdsOf(cards, used);
        ai.OnThrowCards(chair, ids.data(), static_cast<int>(ids.size()));
        return *this;
    }
    // Another chair throws ids given exactly (a bottom card, for instance).
    SeatBuilder& ThrowIds(int chair, std::vector<int> ids) {
        ai.OnThrowCards(chair, ids.data(), static_cast<int>(ids.size()));
        return *this;
    }
    // This chair throws cards of its own hand.
    SeatBuilder& ThrowOwn(const std::string& cards) {
        int ids[20];
        const int n = SetOf(cards).PickIds(ai.HandIds(), 20, ids, 20);
        ai.OnThrowCards(ai.MyChair(), ids, n);
        return *this;
    }

    GameOffline::CLandlordsAI ai;
    bool used[54] = {};
    std::vector<int> bottomIds;
};

}  // namespace aitest

// The Challenge table's top bar: the shared bar with the skill card of the hand beside the bottom cards.
#pragma once

#include "game/table/CLayerGameInfo.h"

namespace eng {
class Sprite;
}

namespace GameTZ {

class CLayerGameInfoEx : public CLayerGameInfo {
public:
    enum { kTagSkillCard = 3000 };
    static constexpr float kCardX = 164, kCardY = 48, kCardScale = 0.22f, kFlight = 0.3f;

    static CLayerGameInfoEx* create();
    // The skill card of the hand: id below 1 hides it; from the zero point it stands in its place at
    // once, else it flies there from `from` (in the parent's space).
    void SetSkillCard(int id, const eng::Point& from);
    // The shared reset, then the card hides.
    void Reset() override;

    eng::Sprite* GetSkillCard() const { return m_pSkillCard; }

private:
    eng::Sprite* m_pSkillCard = nullptr;
};

}  // namespace GameTZ

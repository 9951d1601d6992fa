// The gold price plate under a skill in the room's upgrade dialog.
#pragma once

#include "engine/scene/Node.h"

class NumberLabel;

namespace GameTZ {

class CSprSkillCost : public eng::Node {
public:
    enum { kTagCost = 3000 };
    static CSprSkillCost* create();
    bool init() override;
    void SetCost(int gold);
    NumberLabel* GetCostLabel() const { return m_pCost; }

    using eng::Node::init;

private:
    NumberLabel* m_pCost = nullptr;
};

}  // namespace GameTZ

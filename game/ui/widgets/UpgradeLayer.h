// The level-up pop-up: the new level, its salary, the medals of the levels passed and the skills
// they unlocked; it closes on a touch or by itself on the third second.
#pragma once

#include "game/ui/BaseLayer.h"

class UpgradeLayer : public BaseLayer {
public:
    static constexpr int kCloseTicks = 3;
    static constexpr float kSkillStep = 88;

    static UpgradeLayer* create(int oldLevel, int newLevel);
    virtual bool init(int oldLevel, int newLevel);

    void onEnter() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    bool baseKeyBackClicked() override { return false; }

    // What the pop-up found for its levels (tests).
    int getMedalSum() const { return m_nMedalSum; }
    int getSkillCount() const { return m_nSkills; }
    bool hasLevel() const { return m_bHasLevel; }

    using BaseLayer::init;

protected:
    void tick(float dt);

    int m_nTicks = 0;
    int m_nMedalSum = 0;
    int m_nSkills = 0;
    bool m_bHasLevel = false;
};

// The worth-title pop-up: the title reached and what the next one asks; only its button closes it.
class UpPriceTitleLayer : public BaseLayer {
public:
    enum { kTagRequirement = 100, kTagNextTitle = 101 };

    static UpPriceTitleLayer* create(int titleId);
    virtual bool init(int titleId);
    void onKnow(eng::Ref* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    bool baseKeyBackClicked() override { return false; }

    using BaseLayer::init;
};

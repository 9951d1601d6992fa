// The legacy room's two views of the chosen coach: the framed portrait button and the figure with the coach's
// name, its two luck values and its talent icons.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/rules/CoachInfo.h"

namespace eng {
class LabelTTF;
class Scale9Sprite;
}  // namespace eng

// One talent icon: the picture of the talent in the game's talent frame.
class CbCoachTalentSprite : public eng::Sprite {
public:
    static CbCoachTalentSprite* create(int talentId);
    virtual bool init(int talentId);
    using eng::Sprite::init;
};

// The coach's name, luck recovery and luck doubling, and a row of up to seven talent icons.
class CbCoachSprite : public eng::Sprite {
public:
    // Talent icons are children 100 + slot.
    enum { kTagTalent0 = 100 };
    static constexpr int kTalentSlots = 7;
    static constexpr float kTalentScale = 0.7f, kTalentGap = 2;
    static constexpr float kWidth = 480, kHeight = 220;

    // The coach (null for none) is copied: the list it comes from may be replaced while it is shown.
    static CbCoachSprite* create(tagCOACH_INFO* coach);
    virtual bool init(tagCOACH_INFO* coach);
    // The same coach (by id) changes nothing; another one, or none, refills the texts and icons.
    virtual void setCoachInfo(tagCOACH_INFO* coach);

    // The coach shown, or null.
    const tagCOACH_INFO* getCoachInfo() const { return m_bCoach ? &m_Coach : nullptr; }
    eng::LabelTTF* getNameLabel() const { return m_pName; }
    eng::LabelTTF* getRpRecoverLabel() const { return m_pRpRecover; }
    eng::LabelTTF* getRpDoubleLabel() const { return m_pRpDouble; }
    using eng::Sprite::init;

private:
    void fill();

    tagCOACH_INFO m_Coach{};
    bool m_bCoach = false;
    eng::LabelTTF* m_pName = nullptr;
    eng::LabelTTF* m_pRpRecover = nullptr;
    eng::LabelTTF* m_pRpDouble = nullptr;
};

// The coach's portrait in its quality frame, with the rare frame over a rare coach.
class CbCoachBtnSprite : public eng::Sprite {
public:
    static constexpr float kWidth = 185, kHeight = 230;
    // The frames of a coach set after creation.
    static constexpr float kSetWidth = 190, kSetHeight = 235;
    static constexpr float kHeadScale = 1.55f, kPlateScale = 0.97f;
    static constexpr int kRare = 2;

    // The coach (null for none) is copied, as the figure's is.
    static CbCoachBtnSprite* create(tagCOACH_INFO* coach);
    virtual bool init(tagCOACH_INFO* coach);
    // Null changes nothing.
    virtual void setCoachInfo(tagCOACH_INFO* coach);

    const tagCOACH_INFO* getCoachInfo() const { return m_bCoach ? &m_Coach : nullptr; }
    eng::Scale9Sprite* getQualityFrame() const { return m_pQuality; }
    // Null until a rare coach is shown.
    eng::Scale9Sprite* getRareFrame() const { return m_pRare; }
    eng::Sprite* getHeadHolder() const { return m_pHead; }
    using eng::Sprite::init;

private:
    void bindHead();
    void fitHead();
    void showRare(const eng::Size& size);

    tagCOACH_INFO m_Coach{};
    bool m_bCoach = false;
    eng::Scale9Sprite* m_pQuality = nullptr;
    eng::Scale9Sprite* m_pRare = nullptr;
    eng::Sprite* m_pHead = nullptr;
};

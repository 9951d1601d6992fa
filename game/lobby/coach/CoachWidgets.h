// The coach screen's portraits and cells: the pressable list portrait, the plain portrait of slots,
// cards and tutorials, the add-coach and capacity cell, and the talent icon with its level.
#pragma once

#include "engine/scene/Sprite.h"
#include "engine/widgets/MenuItem.h"

namespace eng {
class LabelTTF;
}
class CCoachInfo;
class CTalentInfo;

// A coach in the list: its portrait as a button with a selection frame while pressed or selected,
// its avatar grey while disabled.
class MenuCoach : public eng::MenuItemSprite {
public:
    static MenuCoach* createEx(CCoachInfo* coach, eng::Ref* target, eng::SEL_MenuHandler selector);
    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler selector);

    // Changes the quality frame only: avatar, rarity frame and badge stay as built.
    void setCoachInfo(CCoachInfo* coach);
    void setSelect(bool select);
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    CCoachInfo* getCoachInfo() const { return m_pCoach; }
    bool isSelect() const { return m_bSelect; }
    bool isCoachEnabled() const { return m_bEnabled; }
    eng::Node* getSelectFrame() const { return m_pSelectFrame; }
    eng::Node* getQualityFrame() const { return m_pQualityFrame; }
    eng::Node* getRareFrame() const { return m_pRareFrame; }
    eng::Sprite* getAvatarHolder() const { return m_pAvatar; }

    using eng::MenuItemSprite::init;

protected:
    void showSelectFrame(bool show);

    CCoachInfo* m_pCoach = nullptr;  // not retained
    eng::Node* m_pRareFrame = nullptr;
    eng::Node* m_pSelectFrame = nullptr;
    eng::Node* m_pQualityFrame = nullptr;
    eng::Sprite* m_pAvatar = nullptr;
    bool m_bSelect = false;
    bool m_bEnabled = true;
};

// The same portrait as a plain sprite, with the selection frame when asked for.
class CoachItem : public eng::Sprite {
public:
    static CoachItem* create(CCoachInfo* coach, bool framed);
    virtual bool init(CCoachInfo* coach, bool framed);
    // Changes the quality frame only, as MenuCoach does.
    void setCoachInfo(CCoachInfo* coach);

    CCoachInfo* getCoachInfo() const { return m_pCoach; }
    eng::Node* getSelectFrame() const { return m_pSelectFrame; }
    eng::Node* getQualityFrame() const { return m_pQualityFrame; }
    eng::Node* getRareFrame() const { return m_pRareFrame; }
    eng::Sprite* getAvatarHolder() const { return m_pAvatar; }

    using eng::Sprite::init;

protected:
    CCoachInfo* m_pCoach = nullptr;  // not retained
    eng::Node* m_pRareFrame = nullptr;
    eng::Node* m_pSelectFrame = nullptr;
    eng::Node* m_pQualityFrame = nullptr;
    eng::Sprite* m_pAvatar = nullptr;
};

// The list's last cell: kind 1 increases the capacity, any other kind adds a coach.
class CoachAdd : public eng::Sprite {
public:
    enum { kIncreaseCapacity = 1, kAddCoach = 2 };
    static CoachAdd* create(int kind);
    virtual bool init(int kind);
    int getKind() const { return m_nKind; }
    eng::Sprite* getPicture() const { return m_pPicture; }

    using eng::Sprite::init;

protected:
    int m_nKind = 0;
    eng::Sprite* m_pPicture = nullptr;
};

// A talent's icon in its frame with the level it needs below; the lock picture without a talent.
class TalentInfoSprite : public eng::Sprite {
public:
    static TalentInfoSprite* create(CTalentInfo* talent);
    virtual bool init(CTalentInfo* talent);
    virtual void set(CTalentInfo* talent) { m_pTalent = talent; }

    CTalentInfo* getTalent() const { return m_pTalent; }
    eng::LabelTTF* getLevelLabel() const { return m_pLevel; }
    eng::Sprite* getIcon() const { return m_pIcon; }

    using eng::Sprite::init;

protected:
    CTalentInfo* m_pTalent = nullptr;  // not retained
    eng::LabelTTF* m_pLevel = nullptr;
    eng::Sprite* m_pIcon = nullptr;
};

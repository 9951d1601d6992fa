// One slot of the coach choice grid: an open or locked frame that may hold a coach button in its
// own menu.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/rules/CoachInfo.h"
#include "engine/widgets/MenuItem.h"

namespace eng {
class Menu;
}
class CMenuCoach;

class CCoachItem : public eng::Sprite {
public:
    enum { kTagLock = 2000 };

    static CCoachItem* create(bool locked);
    ~CCoachItem() override;

    virtual bool Init(bool locked);
    // The coach button takes this cell's tag; a second call replaces the coach. A null record
    // gives an empty coach.
    virtual void SetCoachInfo(const tagCOACH_INFO* coach, eng::Ref* target, eng::SEL_MenuHandler selector);
    // The coach's record, all zero while the cell holds none.
    tagCOACH_INFO GetCoachInfo() const;
    void SetSelect(bool select);
    void setTouchPriority(int priority);

    bool IsLocked() const { return getChildByTag(kTagLock) != nullptr; }
    CMenuCoach* GetCoachItem() const { return m_pCoach; }
    eng::Menu* GetMenu() const { return m_pMenu; }

    using eng::Sprite::init;

protected:
    CCoachItem() = default;

    eng::Menu* m_pMenu = nullptr;
    CMenuCoach* m_pCoach = nullptr;
};

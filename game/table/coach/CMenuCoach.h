// A coach head that is a button, drawn from the coach record of the game protocol.
#pragma once

#include "game/rules/CoachInfo.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

class CMenuCoach : public MyMenuItemSprite {
public:
    enum { kTagSelect = 2000 };

    // A null coach gives an all-zero record. With an up selector the down selector fires on the
    // press and the up selector on the release; without, the down selector fires on a tap.
    static CMenuCoach* create(const tagCOACH_INFO* coach, eng::Ref* target, eng::SEL_MenuHandler down,
                              eng::SEL_MenuHandler up = nullptr);
    ~CMenuCoach() override;

    // Sets up the item with no picture: the first SetCoachInfo gives it one.
    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler down, eng::SEL_MenuHandler up);
    // Copies the record (zero for null) and shows its coach's head.
    virtual void SetCoachInfo(const tagCOACH_INFO* coach);

    // The selection frame around the head.
    void SetSelect(bool select);
    const tagCOACH_INFO& GetCoachInfo() const { return m_coach; }

    using MyMenuItemSprite::init;

protected:
    CMenuCoach();
    // Builds the item from the copy taken at construction.
    static bool build(CMenuCoach* item, const tagCOACH_INFO* coach, eng::Ref* target,
                      eng::SEL_MenuHandler down, eng::SEL_MenuHandler up);

    tagCOACH_INFO m_coach;
};

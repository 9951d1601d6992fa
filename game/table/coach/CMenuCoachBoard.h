// The room's current-coach button: a board with the coach's head, name and a change hint.
#pragma once

#include "game/rules/CoachInfo.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

class CMenuCoachBoard : public MyMenuItemSprite {
public:
    enum { kTagHead = 3000, kTagName = 3001, kTagHint = 3002 };

    static CMenuCoachBoard* create(eng::Ref* target, eng::SEL_MenuHandler down,
                                   eng::SEL_MenuHandler up = nullptr);
    ~CMenuCoachBoard() override;

    // Only the head greys when disabled; the hint shows only while enabled.
    void setEnabled(bool enabled) override;
    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler down, eng::SEL_MenuHandler up);
    // Copies the record (zero for null).
    virtual void SetCoachInfo(const tagCOACH_INFO* coach);

    const tagCOACH_INFO& GetCoachInfo() const { return m_coach; }

    using MyMenuItemSprite::init;

protected:
    CMenuCoachBoard();

    tagCOACH_INFO m_coach;
};

// The information panel of a seat shown while its head is held: nickname, level, club and worth
// title, optionally with the player's wealth or coach below.
#pragma once

#include "engine/scene/Node.h"
#include "game/rules/CoachInfo.h"
#include "game/session/SessionTypes.h"

class CPlayerInfoTip : public eng::Node {
public:
    enum {
        kTagBack = 2000,
        kTagName = 2001,
        kTagLevel = 2002,
        kTagClub = 2003,
        kTagWorth = 2006,
        kTagWealthBack = 2007,
        kTagDiamondIcon = 2008,
        kTagDiamond = 2009,
        kTagMedalIcon = 2010,
        kTagMedal = 2011,
        kTagGoldIcon = 2012,
        kTagGold = 2013,
        kTagCoachTip = 2014,
    };
    static constexpr float kWidth = 554;
    static constexpr float kWealthHeight = 200;
    static constexpr float kCoachHeight = 320;
    // Bytes of a seat's name as the game protocol carries it; not always NUL-terminated.
    static constexpr unsigned kNameField = 32;
    static constexpr unsigned kNameShown = 12;

    static CPlayerInfoTip* create();

    bool init() override;
    // Takes away the wealth panel and the coach tip.
    virtual void RemoveExtra();
    // name: the seat's GBK name field, read to its first NUL or kNameField bytes; null shows none.
    virtual void UpdatePlayerInfo(const char* name, int level, int clubId, int worthTitle);
    virtual void UpdatePlayerInfo(const char* name, int level, int clubId, int worthTitle, tagWEALTH* wealth);
    virtual void UpdatePlayerInfo(const char* name, int level, int clubId, int worthTitle,
                                  tagCOACH_INFO* coach);

protected:
    CPlayerInfoTip() = default;
    void scaleBackTo(float height);
    void addWealthItem(const char* icon, int iconTag, float x, int numberTag, int value);
};

// The pop-up that describes a coach while its button is held: head, name, quality, luck figures
// and the talents that count in the mode.
#pragma once

#include "engine/scene/Node.h"
#include "game/rules/CoachInfo.h"
#include "game/session/SessionTypes.h"

class CSprCoachTip : public eng::Node {
public:
    enum {
        kTagHead = 2000,
        kTagName = 2001,
        kTagQuality = 2002,
        kTagRecover = 2003,
        kTagRecoverBonus = 2004,
        kTagDouble = 2005,
        kTagDoubleBonus = 2006,
        kTagTalentFrame0 = 2007,  // + slot
        kTagTalentIcon0 = 2015,   // + slot
        kTagQualityTitle = 2022,
    };
    static constexpr int kSlots = 7;
    static constexpr unsigned char kInvalidGrey = 100;

    // A null coach gives an all-zero record.
    static CSprCoachTip* create(const tagCOACH_INFO* coach, enGAME_TYPE type, bool framed);
    ~CSprCoachTip() override;

    virtual bool init(enGAME_TYPE type, bool framed);
    // Shows another coach, judging its talents for the National League (its ranking's tips).
    virtual void UpdateCoachInfo(const tagCOACH_INFO* coach);

    const tagCOACH_INFO& GetCoachInfo() const { return m_coach; }

    using eng::Node::init;

protected:
    CSprCoachTip();
    // filled false: the "--" forms of a record without a coach.
    void writeLabels(bool filled);
    void writeTalents(float top, enGAME_TYPE type);
    void placeBonus(int mainTag, int bonusTag);
    void setHead();

    tagCOACH_INFO m_coach;
};

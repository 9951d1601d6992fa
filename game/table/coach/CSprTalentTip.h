// The pop-up that describes a talent while its button is held: name, stars and what it does,
// greyed with a red mark when the talent does not count in the mode.
#pragma once

#include "engine/scene/Node.h"
#include "game/session/SessionTypes.h"

class CTalentInfo;

class CSprTalentTip : public eng::Node {
public:
    enum { kTagBack = 2000, kTagName = 2001, kTagInvalid = 2002, kTagStars = 2003, kTagDetail = 2004 };

    // A null talent is shown as an empty one.
    static CSprTalentTip* create(const CTalentInfo* talent, enGAME_TYPE type, bool framed);
    ~CSprTalentTip() override;

    virtual bool init(const CTalentInfo* talent, enGAME_TYPE type, bool framed);

    using eng::Node::init;

protected:
    CSprTalentTip() = default;
};

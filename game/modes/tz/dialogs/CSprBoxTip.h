// The tip of the treasure boxes: a bar of accumulated wins with a box at every multiple of the wins per
// box, the boxes reached lit.
#pragma once

#include "engine/scene/Node.h"

class CProcess;

namespace GameTZ {

class CSprBoxTip : public eng::Node {
public:
    enum { kTagBar = 3000, kTagBox0 = 3000, kTagNumber0 = 3101 };  // box and number of g wins: + g / perBox
    enum { kTagBack = 2000, kTagTitle = 2001, kTagText = 2002 };
    static constexpr float kHeight = 220;

    // perBox wins per box, boutCount the level's bouts. Null when the bar cannot be built.
    static CSprBoxTip* create(int perBox, int boutCount);
    bool init(int perBox, int boutCount);

    // The boxes up to the wins light and the bar shows the wins.
    void UpdateCurBout(int wins);

    int GetBarLength() const { return m_nLength; }
    int GetBoxCount() const { return m_nBoxes; }
    CProcess* GetBar() const;

    using eng::Node::init;

private:
    int m_nPerBox = 0;
    int m_nLength = 0;  // the bar's length in wins
    int m_nBoxes = 0;   // boxes along the bar
};

}  // namespace GameTZ

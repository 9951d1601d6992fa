// One playing card on the screen: the base frame with its face (or back) drawn by child sprites
// from the card id, and the marks the table switches on and off.
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {
class Touch;
}

class CCard : public eng::Sprite {
public:
    // Child tags other views test for.
    enum { kTagDark = 2000, kTagBanker = 2001, kTagBack = 2002, kTagBottomFlag = 2003 };
    // A face-down card whose face is hidden.
    static constexpr int kHiddenId = -1;

    // Id 0..53 or -1. Null when the card sheet is not loaded.
    static CCard* createWithID(int id);

    virtual void LoadResource();
    // Same id, anchor, position, scale, landlord mark and bottom-card flag; not the selection,
    // the dark overlay or the shown state.
    virtual CCard* copy();

    // The card's own unscaled size around its anchor point.
    bool containsTouchLocation(eng::Touch* touch) const;
    bool IsSelect() const { return m_bSelected; }
    void SetSelect(bool selected) { m_bSelected = selected; }
    void SetChairIndex(int chair) { m_nChairIndex = chair; }
    int GetChairIndex() const { return m_nChairIndex; }
    int GetCardID() const { return m_nCardID; }
    bool IsShow() const { return m_bShow; }
    void SetDark(bool dark);
    void SetBanker(bool banker);
    void SetShow(bool show);
    void SetCardFlag(bool flag);

protected:
    explicit CCard(int id) : m_nCardID(id) {}
    eng::Sprite* addFace(const char* frame, const eng::Point& anchor, const eng::Point& position);

    int m_nCardID;
    int m_nChairIndex = -1;
    bool m_bSelected = false;
    bool m_bShow = true;
};

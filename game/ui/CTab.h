// Tab buttons: the plain tab, the nine-slice text tab of the list dialogs and the potion tab.
#pragma once

#include "game/session/SessionTypes.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

// A picture button whose selection is set by its tab row; the plain tab shows no selection.
class CTab : public MyMenuItemSprite {
public:
    // Null when the normal frame is unknown; an empty selectedFrame means no pressed picture.
    static CTab* create(const char* normalFrame, const char* selectedFrame);
    void setSelected(bool selected) override;
    virtual bool Init(const char* normalFrame, const char* selectedFrame);
    virtual void SetUsing(int value);

    using MyMenuItemSprite::init;

protected:
    bool initPictures(eng::Node* normal, eng::Node* selected, eng::Node* disabled);
};

class CTabRank : public CTab {
public:
    // Three pictures of "tab_normal.png" / "tab_select.png" widened by widthScale, each carrying
    // the caption frame "<prefix>normal.png" or "<prefix>select.png".
    static CTabRank* create(const char* framePrefix, float widthScale);
    virtual bool Init(const char* framePrefix, float widthScale);
    // Selected: shows the select look and cannot be pressed again; unselected: enabled again.
    void setSelected(bool selected) override;
    using CTab::Init;
};

class CTabDrug : public CTab {
public:
    enum { kTagMark = 2000 };
    static CTabDrug* create(int drugIndex, const tagDRUG_INFO* info);
    virtual bool Init(const char* frameName);
    // A selection mark on the tab; the tab stays enabled, so it can be pressed again.
    void setSelected(bool selected) override;
    const tagDRUG_INFO& getDrugInfo() const { return m_tInfo; }
    using CTab::Init;

private:
    tagDRUG_INFO m_tInfo{0, 0};
};

// One coach placed in a slot of the merge or strengthen page: the card in the slot, the list item it
// hides, and the slot's tag.
#pragma once

#include "engine/base/Ref.h"

class CoachItem;
class MenuCoach;

class CaochMoveInfo : public eng::Ref {
public:
    // Autoreleased, all three empty.
    static CaochMoveInfo* create() { return eng::createAutoreleased<CaochMoveInfo>(); }
    bool init() { return true; }

    CoachItem* getSlotItem() const { return m_pSlotItem; }
    void setSlotItem(CoachItem* item) { m_pSlotItem = item; }
    MenuCoach* getListItem() const { return m_pListItem; }
    void setListItem(MenuCoach* item) { m_pListItem = item; }
    int getSlotTag() const { return m_nSlotTag; }
    void setSlotTag(int tag) { m_nSlotTag = tag; }

private:
    // Neither item is retained: the page holds the card and the list menu the item.
    CoachItem* m_pSlotItem = nullptr;
    MenuCoach* m_pListItem = nullptr;
    int m_nSlotTag = 0;
};

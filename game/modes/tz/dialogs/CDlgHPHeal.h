// The Challenge's waiting dialog for stamina: what the next hand needs, the stamina bar that burns while
// it is short, the points that come back each minute, and the two ways on: buy potions or leave the table.
#pragma once

#include "game/modes/tz/core/TZRecords.h"
#include "game/ui/BaseLayer.h"

class CGameScene;
class CProcess;

namespace GameTZ {

class CDlgHPHeal : public BaseLayer {
public:
    enum { kTagBar = 3000, kTagFlame = 3001, kTagNeeded = 3002, kTagPerMinute = 3003 };
    enum { kTagCancel = 3010, kTagOK = 3011 };
    // The dialog's tag on the table.
    static constexpr int kTableTag = 3004;

    // Copies both records; null (and nothing left behind) when a record is missing or the dialog cannot be
    // built.
    static CDlgHPHeal* create(const tagLEVEL_INFO* level, const tagROOM_INFO* room);
    bool init(const tagLEVEL_INFO* level, const tagROOM_INFO* room);
    // What the table does when a hand needs more stamina than it has: the dialog opens over it with the
    // current stamina. Null when a record is missing or the dialog cannot be built.
    static CDlgHPHeal* Show(CTopLayer* table, const tagLEVEL_INFO* level, const tagROOM_INFO* room,
                            int stamina);
    // The one open on the table, for the stamina that comes back while it waits.
    static CDlgHPHeal* Find(CTopLayer* table);

    // The bar shows the stamina; the flame burns while it is below what a hand needs. The dialog stays
    // open: the player closes it or buys.
    void UpdateCurHP(int stamina);
    // Buy: the table's potion list; the dialog closes when the table went ahead.
    void OnBtnOK(eng::Ref* sender);
    // Leave: the table's leave button, then the dialog closes.
    void OnBtnCancel(eng::Ref* sender);
    // The back key leaves like the leave button.
    bool baseKeyBackClicked() override;
    // Claims every touch that reaches it: a tap beside the dialog does not close it.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    CProcess* GetBar() const;
    const tagLEVEL_INFO& GetLevel() const { return m_level; }

    using BaseLayer::init;

private:
    CGameScene* Table() const;

    tagLEVEL_INFO m_level{};
    tagROOM_INFO m_room{};
};

}  // namespace GameTZ

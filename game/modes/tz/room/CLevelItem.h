// The card of one Challenge level in the room's list: its back while locked, a jump while it can be
// unlocked, a flip to its face once open, a mark while a challenge on it runs and a ring on the default
// level.
#pragma once

#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace GameTZ {

class CLevelItem : public MyMenuItemSprite {
public:
    // Children: the playing mark, the selection ring; the jump's action.
    enum { kTagPlaying = 3000, kTagSelect = 3001, kTagJump = 3003 };
    static constexpr float kJumpHeight = 40, kJumpSeconds = 0.7f;
    static constexpr float kFlipSeconds = 0.1f;
    static constexpr float kPulseScale = 1.1f, kPulseSeconds = 0.5f;
    static constexpr float kRingTurnSeconds = 2.0f;

    // The level's back as its normal and disabled pictures; null without a record.
    static CLevelItem* create(const tagLEVEL_INFO* level);

    // Locked items are disabled; an unlockable one jumps; an open one shows its face, flipping to it when
    // it was unlockable before.
    void SetLevelLockStatus(enLEVEL_LOCK_STATUS status);
    enLEVEL_LOCK_STATUS GetLevelLockStatus() const { return m_eLock; }
    // Idle removes the playing mark; a challenge in progress shows it, pulsing while a hand runs.
    void SetLevelGameStatus(enLEVEL_GAME_STATUS status);
    // The face: at once, or by a flip while the back still shows.
    void ShowLevelItem(bool animated);
    // The face replaces the back.
    void UnlockAction();
    // Jumps in place until StopJump, always landing before it stops.
    void Jump();
    void StopJump();
    void JumpStopCheck();
    // The level's number and the word under it, centred on a picture of the item.
    void AddTitle(eng::Node* image);

    void setNormalImage(eng::Node* image) override;
    void setSelectedImage(eng::Node* image) override;
    void setDisabledImage(eng::Node* image) override;
    // The selection ring, turning, on the default level; nothing else changes.
    void setSelected(bool selected) override;
    // An empty disabled name gives no disabled picture.
    virtual bool Init(const char* normalFrame, const char* disabledFrame);

    const tagLEVEL_INFO& GetLevelInfo() const { return m_tLevel; }
    bool IsBackShown() const { return m_bBackShown; }
    bool IsJumping() const { return getActionByTag(kTagJump) != nullptr; }

    using MyMenuItemSprite::init;

private:
    tagLEVEL_INFO m_tLevel{};
    bool m_bStopJump = false;
    bool m_bBackShown = true;
    enLEVEL_LOCK_STATUS m_eLock = LEVEL_LOCKED;
};

}  // namespace GameTZ

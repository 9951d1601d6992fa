// The own player's bar along the bottom of the table: the stamina bar that burns when low, the coach's
// luck meter and talent buttons with their tips, the floating changes of stamina and luck, the queue of
// talent-trigger animations, and the two one-time tutorial tips. The modes derive their bars from it.
#pragma once

#include <deque>

#include "game/rules/CoachInfo.h"
#include "game/session/SessionTypes.h"
#include "game/table/GameRecords.h"
#include "game/ui/CMenuLayer.h"

class BaseScene;
class CMenuCoachRP;
class CSprNumber;
class CProcess;
class CTopLayer;

class CLayerPlayerInfo : public CMenuLayer {
public:
    // Children of the layer: 2000, 2001, 3005, 3006; menu items: 2003, 2004 + talent id; on the
    // scene's layer stack: 3018.
    enum {
        kTagHP = 2000,
        kTagHPFire = 2001,
        kTagArrow = 2002,
        kTagCoach = 2003,
        kTagTalent0 = 2004,
        kTagCoachTip = 3005,
        kTagTalentTip = 3006,
        kTagGuide = 3018,
    };
    // Over everything of the table but its stacked layers.
    static constexpr int kSceneZ = 110001;
    static constexpr int kDiffZ = 21;
    // Bits of the user's trigger status: each tutorial shows once.
    static constexpr int kTalentGuideBit = 0x400;
    static constexpr int kLuckGuideBit = 0x800;
    // The left part of the bar that shows the modes' own tip while touched, in design points.
    static constexpr float kTipWidth = 570;
    // The modes' counters: the first caption's design x (times the horizontal scale) and the number's
    // scale.
    static constexpr float kCounterX = 280, kCounterScale = 0.88f;

    // The scene is not retained; the animations and tutorials are shown on it.
    static CLayerPlayerInfo* create(enGAME_TYPE type, BaseScene* scene);
    CLayerPlayerInfo(enGAME_TYPE type, BaseScene* scene);
    ~CLayerPlayerInfo() override;
    bool init() override;

    // The modes override these; the order is theirs.
    virtual void SetFlashHP(int hp);
    // A mode whose play spends no stamina shows no stamina bar (offline play).
    void SetHPShown(bool shown);
    virtual void ShowTip() {}
    virtual void HideTip() {}
    virtual void CreateHP(int value, int max);
    virtual void CreateCoachInfo(const tagCOACH_INFO* coach, int rp, int maxRp);
    virtual void UpdateHP(int value, bool animated);
    virtual void UpdateRP(int value, bool animated);
    virtual void CreateHPDiffAni(int diff, int value);
    virtual void CreateRPDiffAni(int diff, int value);
    virtual void OnTriggerTalent(const tagTRIGGER_TALENT* trigger, int voice);
    virtual void handlerTriggerTalent(const tagTRIGGER_TALENT* trigger, int voice, int handNumber);
    virtual void CreateTalentAni(const tagTRIGGER_TALENT* trigger, int handNumber);
    virtual void SetTalentFlash(int talentId, bool flash);
    virtual void TalentAniHide(eng::Node* banner);
    virtual void moveCenterEnd(eng::Node* particles);
    virtual void moveLeftEnd(eng::Node* particles);
    virtual void OnBtnCoachDown(eng::Ref* item);
    virtual void OnBtnCoachUp(eng::Ref* item);
    virtual void OnBtnTalentDown(eng::Ref* item);
    virtual void OnBtnTalentUp(eng::Ref* item);

    // Forwarded by the table scene: always claimed.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    eng::Point GetCoachPos();
    eng::Point GetHPPos();
    eng::Point GetTalentPos(int talentId);
    // At every hand start: animations of the hand before no longer change the meter.
    void UpdateGameID() { ++m_nHandNumber; }
    int GetGameID() const { return m_nHandNumber; }

    int GetFlashHP() const { return m_nFlashHP; }
    enGAME_TYPE GetGameType() const { return m_eGameType; }
    const tagCOACH_INFO& GetCoachInfo() const { return m_coach; }
    std::size_t GetTriggerCount() const { return m_triggers.size(); }
    CProcess* GetHPBar() const;
    CMenuCoachRP* GetCoachBtn();

    using CMenuLayer::init;

protected:
    struct TriggerEntry {
        int voice;
        tagTRIGGER_TALENT trigger;  // at most 10 effects
        int handNumber;
    };

    static bool IsLargeTalent(int talentId);
    // A mode's counter at half the bar's height: the caption picture at design x times the horizontal
    // scale and the number (the rank-score digits and "+") at numberX, both anchored on their left middle.
    // Null, with the caption alone, when the digits are missing.
    CSprNumber* AddCounter(const char* caption, float designX, float numberX, int tag, const char* shown);
    // Where the animations and tutorials go: the scene, or the bar itself without one.
    eng::Node* Stage();
    void AddToStage(eng::Node* node);
    void ShowGuide(int side, bool talentTip, const eng::Point& arrow);
    void CoolDown(int talentId);
    void HandleHead();
    eng::Node* MakeDiff(const char* title, const char* digits, int diff, const eng::Point& at);

    BaseScene* m_pScene;
    enGAME_TYPE m_eGameType;
    int m_nFlashHP = 0;
    bool m_bHPShown = true;
    tagCOACH_INFO m_coach;
    std::deque<TriggerEntry> m_triggers;
    int m_nHandNumber = 1;
};

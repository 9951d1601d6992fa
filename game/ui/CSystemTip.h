// The broadcast banner: a clipped strip in which one chat notice scrolls from right to left,
// writing the text's place back into the notice every frame so that the next banner continues.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/scene/ClippingNode.h"

class CMfChatInfo;

class CSystemTip : public eng::ClippingNode {
public:
    enum { kTagText = 2000, kTagBackground = 2001 };

    static CSystemTip* create();
    ~CSystemTip() override;
    bool init() override;

    virtual void OnMoveEnd();
    // endAction (a member of target) runs when the text has left the banner. The notice stays
    // owned by the session's chat queue; the banner only keeps it while it scrolls.
    virtual void SetTipInfo(CMfChatInfo* notice, eng::Ref* target, eng::SEL_CallFunc endAction);
    void update(float dt) override;

    CMfChatInfo* getNotice() const { return m_pNotice; }
    // Seconds of the scroll that SetTipInfo started (0 when it ended at once).
    float getScrollSeconds() const { return m_fSeconds; }

private:
    void finish();

    CMfChatInfo* m_pNotice = nullptr;  // retained while shown
    eng::Ref* m_pTarget = nullptr;
    eng::SEL_CallFunc m_pfnEnd = nullptr;
    float m_fSeconds = 0;
};

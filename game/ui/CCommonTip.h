// A tip board that slides in from the right, holds, rises while fading and removes itself; the
// modal form blocks touches below priority -500 behind a dark backdrop.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/scene/Layer.h"

class CCommonTip : public eng::Layer {
public:
    enum { kTagBoard = 2000, kTagContent = 2001 };
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kRiseSeconds = 0.6f;

    // done (a member of target) runs after the tip has removed itself; either may be null.
    static CCommonTip* create(float holdSeconds, bool modal, eng::Ref* target, eng::SEL_CallFunc done);
    virtual bool init(float holdSeconds, bool modal, eng::Ref* target, eng::SEL_CallFunc done);
    virtual void OnMoveEnd();
    virtual void SetTipInfo(const char* text);
    virtual void SetTipInfo(eng::Node* content);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void registerWithTouchDispatcher() override;

    using eng::Layer::init;

private:
    void finish();

    eng::Ref* m_pTarget = nullptr;
    eng::SEL_CallFunc m_pfnDone = nullptr;
};

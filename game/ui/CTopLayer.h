// The base of every scene, panel and dialog: a stack of layers opened over it with touch
// priorities, z-orders, one shared mask, entrance and exit animations, the back key, the
// must-answer and information dialogs and the waiting overlay.
#pragma once

#include <vector>

#include "engine/base/Callbacks.h"
#include "engine/scene/Layer.h"
#include "game/ui/CMenuLayer.h"
#include "game/ui/UnexpectionLayer.h"

// Dialog actions run on the layer that opened the dialog with (sender, 0) for a button and
// (null, 1) for a dismissal by touch; close actions run on the opener after the exit animation.
typedef eng::SEL_CallFuncOU SEL_DialogHandler;

// Stacking rule: the n-th stacked layer gets touch priority (opener's - n * 128 - 1) and z-order
// n * 128 + 100001; only the top of each stack hears the back key. Closing takes the layer off
// its opener's stack at once and removes it when its exit animation has run.
//
// A layer is closed through its opener, so CloseLayer and the back key act only when the parent
// is a CTopLayer; under a parent of any other kind they refuse.
class CTopLayer : public CMenuLayer, public UnexpectionListener {
public:
    CTopLayer();
    ~CTopLayer() override;

    // Subclasses initialise through init(bool): BaseLayer with false, BaseScene with true.
    using CMenuLayer::init;
    virtual bool init(bool isRoot);
    virtual void SetCloseListener(eng::Ref* target, eng::SEL_CallFunc closeAction);
    virtual void RemoveTopLayerFromParent(CTopLayer* child);
    virtual void LockLayer(bool locked);
    virtual void AddTopLayer(CTopLayer* layer, int entrance, eng::SEL_CallFunc closeAction, bool mask);
    virtual void AddTopLayerDelay(CTopLayer* layer, int entrance, float delay, eng::SEL_CallFunc closeAction,
                                  bool mask);
    virtual void ReplaceThisTopLayer(CTopLayer* layer, int entrance, eng::SEL_CallFunc closeAction,
                                     bool mask);
    virtual CTopLayer* GetCurTopLayer();
    // Answers how many layers refused to close (locked ones, unless forced).
    virtual int CloseAllLayer(bool force);
    virtual void CloseLayerByTag(int tag);
    // False when locked, already closing, or under a parent that is not a CTopLayer.
    virtual bool CloseLayer();
    // The exit animation's length for this layer's entrance kind, plus 0.05 s.
    virtual float CalcActionTime();
    virtual void UpdateColorLayer();
    virtual void setColorLayerVisible(bool visible);
    virtual bool IsColorLayerVisible();
    // Whether the back key may close this layer.
    virtual bool baseKeyBackClicked() = 0;
    // The cancel action of dialogs whose cancel needs no work.
    virtual void onBaseCancel(eng::Ref* sender, unsigned int how);

    virtual void showInfoDialog(eng::Node* content);
    virtual void showMustDialog(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                                bool cancellable);
    // An empty picture name keeps the dialog's default button picture.
    virtual void showMustDialogEx(eng::Node* content, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                                  bool cancellable, const char* okNormal, const char* okPressed,
                                  const char* cancelNormal, const char* cancelPressed);
    // printf-style with a fixed format: text from outside goes in as an argument of "%s".
    // Output whose GBK form passes 999 bytes is cut there, between characters.
    virtual void showInfoDialog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void showMustDialog(const char* text, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                                bool cancellable);
    virtual void showMustDialogEx(const char* text, SEL_DialogHandler ok, SEL_DialogHandler cancel,
                                  bool cancellable, const char* okNormal, const char* okPressed,
                                  const char* cancelNormal, const char* cancelPressed);
    // Blocks input at once, shows the overlay after delay and times out after timeout seconds,
    // both from now; a null text keeps the overlay's current caption.
    virtual void showWaitingProcess(float delay, float timeout, const char* text);
    // With recursive, the stacked layers' overlays stop first (top-most last).
    virtual void hideWaitingProcess(bool recursive);
    void waitingTimeout() override {}

    void registerWithTouchDispatcher() override;
    void keyBackClicked() override;

    // State for the stack's users and tests.
    bool isClosing() const { return m_bClosing; }
    bool isLocked() const { return m_bLocked; }
    bool isRoot() const { return m_bIsRoot; }
    int getEntranceKind() const { return m_nEntrance; }
    bool wantsMask() const { return m_bWantsMask; }
    const std::vector<CTopLayer*>& getStack() const { return m_vLayers; }
    UnexpectionLayer* getWaitingLayer() const;
    eng::LayerColor* getColorLayer() const { return m_pColorLayer; }

    // Entrance kinds.
    enum { kEntranceNone = 0, kEntrancePop = 1, kEntranceSlide = 2, kEntranceBounce = 3 };

protected:
    // The opener when it is a CTopLayer; null for no parent or a parent of another kind.
    CTopLayer* opener() const;
    void runEntrance(float delay);
    void switchBackKey(CTopLayer* layer, bool on);

    eng::LayerColor* m_pColorLayer = nullptr;
    eng::Ref* m_pCloseTarget = nullptr;
    eng::SEL_CallFunc m_pfnCloseAction = nullptr;
    bool m_bWantsMask = true;
    int m_nEntrance = 0;
    bool m_bClosing = false;
    bool m_bLocked = false;
    bool m_bIsRoot = false;
    std::vector<CTopLayer*> m_vLayers;  // retained, the top last
};

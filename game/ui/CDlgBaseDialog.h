// The framed pop-up dialog: frame picture by kind, optional centre view, optional title, close
// button; a touch that begins outside the frame closes it.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/ui/BaseLayer.h"

class RectLayer;

// Frame kinds: 0 "layer_0.png", 1 "layer_1.png", any other "layer_2.png". The centre view is a
// nine-slice panel for kinds 0 and 1 and a thin-lined rectangle above 1; both are placed by their
// lower-left corner, the content area's origin.
class CDlgBaseDialog : public BaseLayer {
public:
    CDlgBaseDialog() = default;

    // titleFrame may be null. False only when the layer base fails.
    virtual bool init(int frameKind, bool centreView, const char* titleFrame);
    virtual eng::Node* GetCenterViewBg();
    virtual eng::Point GetViewPosition();
    virtual void SetViewPosition(eng::Point position);
    virtual eng::Size GetViewSize();
    virtual void SetViewSize(eng::Size size);
    // A null sender (a close by code) plays no sound.
    virtual void OnBtnClose(eng::Ref* sender);

    // Claims every touch; one that begins outside the frame closes the dialog.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    eng::Sprite* GetFrame() const { return m_pFrame; }
    int GetFrameKind() const { return m_nFrameKind; }

    using BaseLayer::init;

    // Colour of the rectangle view's fill and outline.
    static const eng::Color4B kRectColor;

protected:
    RectLayer* makeRectView(const eng::Size& size);
    void centreOnFrame(RectLayer* view);

    eng::Sprite* m_pFrame = nullptr;
    RectLayer* m_pRectView = nullptr;   // kinds above 1
    eng::Node* m_pPanelView = nullptr;  // kinds 0 and 1
    int m_nFrameKind = 0;
};
